// Pointer actions queued per physics step.
#include "platform/app/headless/PointerScript.h"

#include "platform/Input.h"
#include "platform/World.h"

// Turns scripted presses, moves and releases into closures that the world's pre-step hook runs one
// per physics step, oldest first. The hook holds the only lasting reference to the queue. Once the
// hook is replaced or destroyed the weak pointer here expires, and further actions are dropped.
PointerScript::PointerScript(World& w) : world(w) {
    auto owned = std::make_shared<Queue>();
    queue = owned;
    world.beforePhysicsStep = [owned] {
        if (owned->empty()) return;
        // Taken off the queue before it runs, so an action may queue more.
        auto action = std::move(owned->front());
        owned->pop_front();
        action();
    };
}

PointerScript::~PointerScript() {
    if (Attached()) world.beforePhysicsStep = nullptr;
}

size_t PointerScript::Pending() const {
    auto q = queue.lock();
    return q ? q->size() : 0;
}

void PointerScript::Enqueue(Callback<void()> action) {
    if (auto q = queue.lock()) q->push_back(std::move(action));
}

void PointerScript::Press(Vec2 pos) {
    Enqueue([pos] { Input::PointerDown(pos); });
    held = true;
    last = pos;
}

void PointerScript::Drag(const std::vector<Vec2>& points) {
    for (size_t i = 0; i < points.size(); ++i) {
        Vec2 p = points[i];
        if (i == 0 && !held) {
            Press(p);
            continue;
        }
        Enqueue([p] { Input::PointerMove(p); });
        last = p;
    }
}

void PointerScript::Release() {
    Vec2 p = last;
    Enqueue([p] { Input::PointerUp(p); });
    held = false;
}

// With the default 6 steps this queues 8 actions: the press at from, six moves, the release.
void PointerScript::Swipe(Vec2 from, Vec2 delta, int steps) {
    if (steps < 1) steps = 1;
    std::vector<Vec2> points{from};
    for (int i = 1; i <= steps; ++i)
        points.push_back(from + delta * (static_cast<float>(i) / steps));
    if (held) Release();
    Drag(points);
    Release();
}

void PointerScript::FingerSwipe(Vec2 direction) {
    Swipe({Screen::width / 2.0f, Screen::height / 2.0f}, direction * kSwipeLength);
}
