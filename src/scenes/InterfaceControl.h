// One control of the interface as a finger meets it: found by the name a script taps, whether it
// is shown, where its centre lies on screen and whether a tap there would reach it. The runner's
// taps, the snapshot and the tests all ask here.
#pragma once

#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/ui/UiRect.h"

class Button;
class RectNode;
class SceneObject;

struct InterfaceControl {
    SceneObject* object = nullptr;
    Button* button = nullptr;
    RectNode* rect = nullptr;
    bool shown = false; // active, and nothing above it scaled to nothing
    bool interactable = false;
    Rect box; // on screen, in pixels (origin bottom left)

    // The control a script names: an interface field's name, "lobby" for the lobby's
    // touch-to-start area, or a control of the ad network's card ("adClose"). Nothing is found
    // without a live interface.
    static InterfaceControl Find(const std::string& name);
    // The names a script may tap, in the order the snapshot lists them.
    static const std::vector<std::string>& Names();
    // Active in the scene and not scaled to nothing by itself or anything above it.
    static bool Shown(const SceneObject* o);

    bool Found() const { return button && rect; }
    Vec2 Centre() const { return box.Center(); }
    // Why a tap at its centre would not reach it ("hidden", "not interactable", "covered"), or
    // nullptr when it would.
    const char* Refusal() const;
    bool Tappable() const { return Found() && !Refusal(); }
};
