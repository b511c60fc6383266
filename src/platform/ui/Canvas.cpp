// Canvas scaling.
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/Input.h"

float Canvas::ScaleFactorFor(Vec2 screen, Vec2 ref, ScreenMatchMode mode, float match) {
    if (screen.x <= 0 || screen.y <= 0 || ref.x <= 0 || ref.y <= 0) return 1;
    float sx = screen.x / ref.x, sy = screen.y / ref.y;
    switch (mode) {
    case ScreenMatchMode::Expand:
        return std::min(sx, sy);
    case ScreenMatchMode::Shrink:
        return std::max(sx, sy);
    case ScreenMatchMode::MatchWidthOrHeight:
        break;
    }
    // Blended in log space, so matching halfway between a 2x wide and a 2x tall screen gives 1.
    float m = std::clamp(match, 0.0f, 1.0f);
    return std::exp2(std::log2(sx) * (1 - m) + std::log2(sy) * m);
}

float Canvas::ScaleFactor() const {
    return ScaleFactorFor({static_cast<float>(Screen::width), static_cast<float>(Screen::height)},
                          referenceResolution, screenMatchMode, matchWidthOrHeight);
}

Rect Canvas::LocalRect() const {
    Vec2 size =
        Vec2(static_cast<float>(Screen::width), static_cast<float>(Screen::height)) / ScaleFactor();
    return {-size * 0.5f, size};
}

glm::mat3 Canvas::LocalToScreen() const {
    Vec2 half(Screen::width * 0.5f, Screen::height * 0.5f);
    float s = ScaleFactor();
    return Translate2(half) * Scale2({s, s});
}
