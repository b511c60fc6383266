// The root of an interface tree: it scales a reference resolution to the screen's safe area (the
// screen less the system's insets), and its sorting order places it among the other canvases
// (higher draws later, on top).
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/UiRect.h"

enum class ScreenMatchMode {
    MatchWidthOrHeight, // blend of width and height matching, by matchWidthOrHeight
    Expand,             // the whole reference area stays on screen (the default)
    Shrink,             // the reference area covers the screen
};

class Canvas : public Component {
  public:
    Vec2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0; // 0 matches the width, 1 the height
    int sortingOrder = 0;

    // Screen pixels per canvas unit, for the current Screen size and safe area.
    float ScaleFactor() const;
    static float ScaleFactorFor(Vec2 screen, Vec2 reference, ScreenMatchMode mode, float match);
    // The canvas in its own units: centred on its origin, as large as the screen.
    Rect LocalRect() const;
    // The part of LocalRect inside the screen's safe-area insets.
    Rect SafeRect() const;
    glm::mat3 LocalToScreen() const;
};
