// Canvas scaling.
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/Input.h"

float Canvas::ScaleFactorFor(Vec2 screen, Vec2 ref, ScreenMatchMode mode, float match) {
    // A side of zero or less gives 1, which keeps the divisions and logarithms below defined and
    // lets callers divide by the result.
    if (screen.x <= 0 || screen.y <= 0 || ref.x <= 0 || ref.y <= 0) return 1;
    float sx = screen.x / ref.x, sy = screen.y / ref.y;
    switch (mode) {
    case ScreenMatchMode::Expand:
        // An area of 1080 x 2400 against 1080 x 1920 gives sx 1 and sy 1.25: Expand takes 1,
        // Shrink 1.25.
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

namespace {
// Insets larger than the screen leave an empty safe area, never a negative one.
ScreenInsets ClampedInsets() {
    ScreenInsets in = Screen::safeArea;
    float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    in.left = std::clamp(in.left, 0.0f, w);
    // The left inset is served first and the right one gets what remains: on a width of 1000,
    // insets of 700 and 500 become 700 and 300.
    in.right = std::clamp(in.right, 0.0f, w - in.left);
    in.bottom = std::clamp(in.bottom, 0.0f, h);
    in.top = std::clamp(in.top, 0.0f, h - in.bottom);
    return in;
}
} // namespace

float Canvas::ScaleFactor() const {
    ScreenInsets in = ClampedInsets();
    return ScaleFactorFor({static_cast<float>(Screen::width) - in.left - in.right,
                           static_cast<float>(Screen::height) - in.top - in.bottom},
                          referenceResolution, screenMatchMode, matchWidthOrHeight);
}

Rect Canvas::LocalRect() const {
    // The factor comes from the safe area but divides the whole screen, so the rectangle also
    // covers the strips under the insets.
    Vec2 size =
        Vec2(static_cast<float>(Screen::width), static_cast<float>(Screen::height)) / ScaleFactor();
    return {-size * 0.5f, size};
}

Rect Canvas::SafeRect() const {
    ScreenInsets in = ClampedInsets();
    float s = ScaleFactor();
    Rect r = LocalRect();
    // Insets are in pixels, hence the division. Only the left and bottom ones move the corner; the
    // size loses both sides.
    r.min += Vec2(in.left, in.bottom) / s;
    r.size -= Vec2(in.left + in.right, in.bottom + in.top) / s;
    return r;
}

glm::mat3 Canvas::LocalToScreen() const {
    Vec2 half(Screen::width * 0.5f, Screen::height * 0.5f);
    float s = ScaleFactor();
    // The scale applies first, then the shift, so the canvas origin lands on the centre of the
    // screen, not of the safe area.
    return Translate2(half) * Scale2({s, s});
}
