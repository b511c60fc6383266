// Each world's engine context: two worlds in one process share no clock, pointer, preferences,
// random draws, listeners, log sinks or single instances; the current world follows lifetimes.
#include <gtest/gtest.h>

#include <optional>

#include "base/Log.h"
#include "platform/EngineContext.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/services/Device.h"
#include "platform/services/Haptics.h"

namespace {

int Draw() {
    return Random::Range(0, 1 << 30);
}

// A single instance registered the way the game's are.
class Marker : public Component {
  public:
    static inline InstanceSlot<Marker> instance;
    void Awake() override { instance = this; }
};

TEST(EngineContext, TwoWorldsSeeOnlyTheirOwnState) {
    World a;
    World b;
    EXPECT_EQ(&World::Current(), &b) << "a new world is current";

    a.MakeCurrent();
    a.Frame(0.5);
    a.Frame(0.5);
    Input::PointerDown({10, 20});
    Input::BeginPhysicsStep();
    Prefs::SetInt("Coin", 5);
    Device::isHandheld = true;
    Random::Seed(3);
    const int firstOfSeed3 = Draw();
    auto* markerA = a.CreateObject("Marker")->AddComponent<Marker>();
    EXPECT_EQ(Marker::instance, markerA);
    int pulsesInA = 0;
    Haptics::AddListener([&](HapticPattern) { ++pulsesInA; });

    b.MakeCurrent();
    EXPECT_EQ(Time::time, 0.0);
    EXPECT_EQ(Time::frameCount, 0);
    EXPECT_FALSE(Input::RawHeld());
    EXPECT_FALSE(Input::GetMouseButtonDown());
    EXPECT_FALSE(Prefs::HasKey("Coin"));
    EXPECT_FALSE(Device::isHandheld);
    EXPECT_EQ(Marker::instance, nullptr);
    auto* markerB = b.CreateObject("Marker")->AddComponent<Marker>();
    Random::Seed(3);
    Haptics::Play(HapticPattern::Success);
    EXPECT_EQ(pulsesInA, 0) << "a's listeners hear only a";

    // A draw in a must not move b's sequence on.
    a.MakeCurrent();
    EXPECT_NEAR(Time::time, 1.0, 1e-9);
    EXPECT_TRUE(Input::GetMouseButtonDown());
    EXPECT_EQ(Prefs::GetInt("Coin"), 5);
    EXPECT_EQ(Marker::instance, markerA);
    Draw();
    Haptics::Play(HapticPattern::Success);
    EXPECT_EQ(pulsesInA, 1);

    b.MakeCurrent();
    EXPECT_EQ(Draw(), firstOfSeed3);
    EXPECT_EQ(Marker::instance, markerB);
}

TEST(EngineContext, ANewWorldStartsFreshButWithTheScreenReportedBeforeAnyWorld) {
    {
        World used;
        Time::timeScale = 0.5;
        Application::targetFrameRate = 30;
        Prefs::SetString("PREF_IDCU", "abc");
        Screen::width = 300;
        used.Frame(1);
    }
    ASSERT_FALSE(World::HasCurrent());
    const int processWidth = Screen::width;
    Screen::width = 640; // a window made before the game's world
    World fresh;
    EXPECT_EQ(Time::realtimeSinceStartup, 0.0);
    EXPECT_EQ(Time::timeScale, 1.0);
    EXPECT_EQ(Application::targetFrameRate, -1);
    EXPECT_FALSE(Prefs::HasKey("PREF_IDCU"));
    EXPECT_EQ(Screen::width, 640);
    EngineContext::Process().screen.width = processWidth;
}

TEST(EngineContext, LogSinksHearTheirOwnWorldAndProcessSinksHearEvery) {
    LogCapture everything; // no world yet: the process's sink
    std::optional<World> a;
    a.emplace();
    LogCapture inA;
    World b;
    LogCapture inB;
    Log::Info("from b");
    a->MakeCurrent();
    Log::Info("from a");

    EXPECT_TRUE(inA.Contains("from a"));
    EXPECT_FALSE(inA.Contains("from b"));
    EXPECT_TRUE(inB.Contains("from b"));
    EXPECT_FALSE(inB.Contains("from a"));
    EXPECT_TRUE(everything.Contains("from a"));
    EXPECT_TRUE(everything.Contains("from b"));

    // Once a world goes, the newest one left is current and the log writes to its sinks.
    a.reset();
    EXPECT_EQ(&World::Current(), &b);
    Log::Info("after a");
    EXPECT_TRUE(inB.Contains("after a"));
    EXPECT_FALSE(inA.Contains("after a"));
}

// A component being destroyed reaches its own world's state, even while another is current.
class ClockProbe : public Component {
  public:
    double* seen = nullptr;
    void OnDestroy() override { *seen = Time::time; }
};

TEST(EngineContext, AWorldDestroyedWhileAnotherIsCurrentTearsDownInItsOwnContext) {
    double seen = -1;
    World other;
    {
        World dying;
        dying.CreateObject("probe")->AddComponent<ClockProbe>()->seen = &seen;
        dying.Frame(0.25);
        other.Frame(2); // advancing a world makes it current
        EXPECT_EQ(&World::Current(), &other);
    }
    EXPECT_NEAR(seen, 0.25, 1e-9);
    EXPECT_EQ(&World::Current(), &other);
    EXPECT_NEAR(Time::time, 2.0, 1e-9);
}

} // namespace
