// Scripted pointer input for headless runs: one action per physics step, fed through the same
// polling a finger uses. Tests and the scenario runner drive the game with it.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "platform/Math.h"

class World;

class PointerScript {
  public:
    explicit PointerScript(World& world);
    ~PointerScript();
    PointerScript(const PointerScript&) = delete;
    PointerScript& operator=(const PointerScript&) = delete;

    // Each call queues actions; each action is applied just before one physics step.
    void Press(Vec2 pos);
    // Moves the held pointer through the points, one per step, pressing at the first if needed.
    void Drag(const std::vector<Vec2>& points);
    void Release();
    // A press at from, a drag by delta over `steps` steps, then a release.
    void Swipe(Vec2 from, Vec2 delta, int steps = 6);
    // A finger's swipe as scripts and tests play it: from the screen centre, kSwipeLength pixels
    // along the unit direction (well past the board's 100-pixel threshold), over six steps.
    void FingerSwipe(Vec2 direction);
    static constexpr float kSwipeLength = 150.0f;

    bool Idle() const { return actions.empty(); }
    size_t Pending() const { return actions.size(); }

  private:
    World& world;
    std::deque<std::function<void()>> actions;
    bool held = false; // as it will be once the queued actions have run
    Vec2 last{0, 0};
};
