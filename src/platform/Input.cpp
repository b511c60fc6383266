// Edge latching: a press or release between two physics steps is seen by the next step.
#include "platform/Input.h"

namespace {
InputState& P() {
    return CurrentState<InputState>();
}
} // namespace

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && P().down && !P().overlayCapture;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && P().held && !P().overlayCapture;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && P().up && !P().overlayCapture;
}
bool Input::LatchedDown() {
    return P().down;
}
bool Input::LatchedUp() {
    return P().up;
}
Vec3 Input::mousePosition() {
    return {P().pos.x, P().pos.y, 0};
}

void Input::PointerDown(Vec2 pos) {
    auto& p = P();
    // Only a change from up to down counts as a press; a repeated report while held adds none.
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
    // A tap that begins and ends between two steps gives down and up together with held false, so
    // it is not lost.
    p.down = p.pressedSince;
    p.up = p.releasedSince;
    p.held = p.rawHeld;
    p.pos = p.rawPos;
    // Clearing both marks makes an edge last one step: if two steps follow a press with no new
    // input, the second sees held without down.
    p.pressedSince = p.releasedSince = false;
}

bool Input::RawHeld() {
    return P().rawHeld;
}
Vec2 Input::RawPosition() {
    return P().rawPos;
}
