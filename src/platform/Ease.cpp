// The standard easing formulas (t in [0, 1]) and keyframed curve evaluation.
#include "platform/Ease.h"

#include <algorithm>
#include <cmath>

namespace {
// Turns progress into an eased value, by a named formula in EaseValue or by a designer's keys in
// Curve::Evaluate. EaseValue does not clamp t, while a curve holds its end values outside its
// keys.
constexpr float kPi = 3.14159265358979f;
// Sets how far the Back curves overshoot: OutBack at 0.5 is already about 1.09 before it settles
// at 1.
constexpr float kBack = 1.70158f;

// Four parabolas that meet at 1. The first rises from 0 to 1 at t = 1 / 2.75; the later ones dip
// to 0.75, 0.9375 and 0.984375.
float OutBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
} // namespace

float EaseValue(Ease e, float t) {
    switch (e) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
        return std::sin(t * kPi / 2);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic:
        return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InBack:
        return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
        float u = t - 1;
        return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
        // The larger factor deepens the pull in each half: at t = 0.25 the value is about -0.1.
        const float c = kBack * 1.525f;
        return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c + 1) * 2 * t - c)) / 2
                        : (std::pow(2 * t - 2, 2.0f) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
    }
    case Ease::InBounce:
        return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    case Ease::InCirc:
        // Rounding can push t just past 1; the max keeps the root from becoming NaN.
        return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
    case Ease::OutCirc:
        return std::sqrt(std::max(0.0f, 1 - (t - 1) * (t - 1)));
    case Ease::InOutCirc:
        return t < 0.5f ? (1 - std::sqrt(std::max(0.0f, 1 - 4 * t * t))) / 2
                        : (std::sqrt(std::max(0.0f, 1 - std::pow(-2 * t + 2, 2.0f))) + 1) / 2;
    }
    return t;
}

// Keys must be in ascending time order, since the search takes the first segment that ends at or
// after t. An empty curve returns t unchanged.
float Curve::Evaluate(float t) const {
    if (keys.empty()) return t;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const CurveKey& a = keys[i];
        const CurveKey& b = keys[i + 1];
        if (t > b.time) continue;
        float dt = b.time - a.time;
        // Guards the division below; with ordered keys t is already past a.time, so dt is
        // positive.
        if (dt <= 0) return b.value;
        float s = (t - a.time) / dt;
        float s2 = s * s, s3 = s2 * s;
        float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s;
        float h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
        // Tangents are slopes per unit of time, so dt scales them to the segment: at s = 0.5, an
        // out tangent of 1 over dt = 2 adds 0.125 * 2 * 1 = 0.25.
        return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
    }
    return keys.back().value;
}

Curve Curve::Linear() {
    // Tangents of 1 keep the line straight; zeros would ease in and out.
    return Curve{{{0, 0, 1, 1}, {1, 1, 1, 1}}};
}
