// A rectangle of the interface, placed inside its parent's rectangle by anchors, pivot, anchored
// position and size delta; the scene object's local scale and z rotation apply about the pivot.
#pragma once

#include <array>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/UiRect.h"

class Canvas;

class RectNode : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0}; // pivot offset from the anchors' reference point
    Vec2 sizeDelta{100, 100};    // size beyond the anchors' span (the size when they meet)
    // Set on a node directly under a full-screen one: its rectangle is the root canvas's safe
    // area, whatever its anchors, position and scale say, so everything under it stays clear of the
    // system's insets.
    bool fitSafeArea = false;

    // The rectangle relative to the pivot, inside a parent rectangle.
    Rect LocalRect(const Rect& parentRect) const;
    // From this node's space to the parent's (pivot placement, rotation, scale).
    glm::mat3 LocalToParent(const Rect& parentRect) const;

    // The same, with the parent taken from the scene: the nearest RectNode or root Canvas above
    // (objects without either pass their parent's space through); with neither, the screen.
    Rect rect() const;
    Vec2 Size() const { return rect().size; }
    glm::mat3 LocalToScreen() const;
    std::array<Vec2, 4> ScreenCorners() const; // bottom-left, top-left, top-right, bottom-right
    Rect ScreenRect() const;                   // bounding box of the corners, in pixels
    bool ContainsScreenPoint(Vec2 p) const;
    Canvas* RootCanvas() const;
};
