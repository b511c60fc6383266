// A text label laid out in its rectangle with the interface font, with an optional drop shadow.
#pragma once

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiRect.h"

class Text : public Graphic {
  public:
    std::string text;               // UTF-8
    std::string fontStyle = "Bold"; // a face of the atlas: "Book" or "Bold"
    float fontSize = 40;            // ems, in canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1;

    // The drop shadow is drawn under the glyphs, moved by shadowOffset (canvas units); its
    // alpha is multiplied by the text's.
    bool shadow = false;
    Color shadowColor{0, 0, 0, 0.5f};
    Vec2 shadowOffset{2, -2};

    // The layout in this object's own rectangle, with the shared atlas's face (empty when the
    // atlas is not loaded).
    TextLayoutResult Layout(const Rect& localRect) const;
    TextLayoutResult Layout() const;
    // The size the text needs at the rectangle's width (or unwrapped).
    Vec2 PreferredSize() const;
};
