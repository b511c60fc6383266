// Edge latching: a press or release between two physics steps is seen by the next step.
#include "platform/Input.h"

namespace {
struct PointerState {
    bool rawHeld = false;
    Vec2 rawPos{0, 0};
    bool pressedSince = false;
    bool releasedSince = false;
    // Latched for the current step.
    bool down = false, held = false, up = false;
    Vec2 pos{0, 0};
};
PointerState& P() {
    static PointerState p;
    return p;
}
} // namespace

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && P().down;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && P().held;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && P().up;
}
Vec3 Input::mousePosition() {
    return {P().pos.x, P().pos.y, 0};
}

void Input::PointerDown(Vec2 pos) {
    auto& p = P();
    if (!p.rawHeld) p.pressedSince = true;
    p.rawHeld = true;
    p.rawPos = pos;
}

void Input::PointerMove(Vec2 pos) {
    P().rawPos = pos;
}

void Input::PointerUp(Vec2 pos) {
    auto& p = P();
    if (p.rawHeld) p.releasedSince = true;
    p.rawHeld = false;
    p.rawPos = pos;
}

void Input::BeginPhysicsStep() {
    auto& p = P();
    p.down = p.pressedSince;
    p.up = p.releasedSince;
    p.held = p.rawHeld;
    p.pos = p.rawPos;
    p.pressedSince = p.releasedSince = false;
}

void Input::Reset() {
    P() = PointerState{};
}
bool Input::RawHeld() {
    return P().rawHeld;
}
Vec2 Input::RawPosition() {
    return P().rawPos;
}
