// Easing: the standard named curves and designers' keyframed curves.
#pragma once

#include <vector>

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    InCirc,
    OutCirc,
    InOutCirc,
};

float EaseValue(Ease ease, float t);

// A keyframed curve with Hermite tangents, as a designer draws it.
struct CurveKey {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
    friend bool operator==(const CurveKey&, const CurveKey&) = default;
};

class Curve {
  public:
    std::vector<CurveKey> keys;
    float Evaluate(float t) const;
    bool Empty() const { return keys.empty(); }
    static Curve Linear();
    friend bool operator==(const Curve&, const Curve&) = default;
};
