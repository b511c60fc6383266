// An image: a built-in shape or named art, tinted by its colour, optionally cut by a fill.
#pragma once

#include <string>

#include "platform/ui/Graphic.h"

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
  public:
    // Built-in shapes drawn from the interface atlas, and the icons baked into it (named as the
    // atlas names them, "IconBack"); any other name is art the renderer looks up as a texture.
    static constexpr const char* kWhite = "";        // a flat rectangle
    static constexpr const char* kCircle = "Circle"; // a disc (an ellipse in a non-square rect)
    static constexpr const char* kRoundedRect = "RoundedRect";

    std::string sprite = kWhite;
    float cornerRadius = 24; // canvas units, for RoundedRect (clamped to half the short side)

    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from the bottom, 1 from
    // the top. Radial360: the start, 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true; // Radial360 only
    float fillAmount = 1;      // 0..1, Filled only
};
