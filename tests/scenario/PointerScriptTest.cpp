// Scripted pointer input: its hook in the world, and scripts that outlive their world or are
// replaced by a newer one.
#include <gtest/gtest.h>

#include <memory>

#include "platform/Input.h"
#include "platform/World.h"
#include "platform/app/headless/PointerScript.h"

namespace {
TEST(PointerScript, ActionsRunOnePerPhysicsStep) {
    World world;
    PointerScript script(world);
    script.Swipe({10, 10}, {100, 0}, 3);
    EXPECT_EQ(script.Pending(), 5u) << "press, three moves, release";
    world.Frame(0.02);
    EXPECT_EQ(script.Pending(), 4u);
    EXPECT_TRUE(Input::GetMouseButton());
    world.Frame(0.1);
    EXPECT_TRUE(script.Idle());
    EXPECT_FALSE(Input::GetMouseButton());
}

// Test fixtures rebuild the game while their script is kept; the old world's hook must not be
// written to once that world is gone, nor input queued for it.
TEST(PointerScript, AScriptThatOutlivesItsWorldQueuesNothing) {
    auto world = std::make_unique<World>();
    auto script = std::make_unique<PointerScript>(*world);
    script->Press({1, 1});
    world.reset();
    EXPECT_FALSE(script->Attached());
    EXPECT_TRUE(script->Idle()) << "the queued press went with its world";
    script->Swipe({1, 1}, {100, 0});
    EXPECT_TRUE(script->Idle());
    script.reset(); // leaves the freed world alone (the sanitizers' build checks it)
}

TEST(PointerScript, AReplacedScriptLeavesTheNewOnesHookInPlace) {
    World world;
    auto old = std::make_unique<PointerScript>(world);
    PointerScript current(world);
    EXPECT_FALSE(old->Attached());
    EXPECT_TRUE(current.Attached());
    old.reset();
    current.Press({3, 4});
    world.Frame(0.02);
    EXPECT_TRUE(current.Idle()) << "the newer script's press ran";
    EXPECT_TRUE(Input::GetMouseButton());
    current.Release();
    world.Frame(0.02);
}
} // namespace
