// Walking interface trees: the space each object lays out in, and a visit of every active
// object under the root canvases in draw order, carrying the groups' alpha and switches.
#pragma once

#include <vector>

#include "base/Callback.h"
#include "platform/ui/UiRect.h"

class Canvas;
class SceneObject;
class World;

// An object's rectangle in its own units and the transform from them to screen pixels.
struct UiSpace {
    Rect rect;
    glm::mat3 toScreen{1.0f};
    bool Contains(Vec2 screenPoint) const; // false for a rectangle squashed to nothing
};

// The whole screen, in pixels: the space of a tree without a canvas.
UiSpace ScreenSpace();
// A RectNode places itself in its parent's space; any other object shares its parent's.
UiSpace ChildSpace(const SceneObject* obj, const UiSpace& parent);
// Any object's space, found by walking up to its root canvas (or to the screen).
UiSpace SpaceOf(const SceneObject* obj);
// The canvas at the top of the object's tree, or nullptr.
Canvas* RootCanvasOf(const SceneObject* obj);

struct UiVisit {
    SceneObject* object = nullptr;
    UiSpace space;
    const Canvas* canvas = nullptr;
    float groupAlpha = 1;       // product of the enabled canvas groups down to this object
    bool interactable = true;   // every such group is interactable
    bool blocksRaycasts = true; // every such group blocks raycasts
};

// Active, enabled canvases with no canvas above them, by sorting order (ties: scene order).
std::vector<Canvas*> RootCanvases(const World& world);
// Every active object of every root canvas, parents before children, canvas after canvas.
void VisitUi(const World& world, const Callback<void(const UiVisit&)>& fn);
