// Scripted pointer input for headless runs: one action per physics step, fed through the same
// polling a finger uses. Tests and the scenario runner drive the game with it.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "base/Callback.h"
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

    bool Idle() const { return Pending() == 0; }
    size_t Pending() const;
    // False once the world is gone or a newer script took its hook; actions are then dropped.
    bool Attached() const { return !queue.expired(); }

  private:
    using Queue = std::deque<Callback<void()>>;
    void Enqueue(Callback<void()> action);
    World& world; // touched only while attached, when the hook (and so the world) still exists
    // The hook in the world owns the queue and the script only watches it, so a script that
    // outlives its world, or whose hook a newer script replaced, reaches nothing that is gone.
    std::weak_ptr<Queue> queue;
    bool held = false; // as it will be once the queued actions have run
    Vec2 last{0, 0};
};
