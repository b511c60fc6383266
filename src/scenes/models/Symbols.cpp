// Shape badges: each colour number has its own symbol, so colour is never the only cue. A badge
// is a dark disc with a rim in the piece's colour and a white symbol, built facing +z (the
// renderer turns it to face the camera).
#include <cmath>

#include "scenes/models/ModelKit.h"
#include "scenes/models/Models.h"

namespace {
const char* const kNames[] = {"circle", "triangle", "square",  "diamond",
                              "star",   "cross",    "hexagon", "heart"};

std::vector<Vec2> Shape(int s) {
    switch (s) {
    case 0:
        return RegularPolygon(20, 0.25f);
    case 1: {
        auto t = RegularPolygon(3, 0.32f, 90);
        for (auto& p : t)
            p.y -= 0.04f;
        return t;
    }
    case 2:
        return RegularPolygon(4, 0.3f, 45);
    case 3: {
        auto d = RegularPolygon(4, 0.32f, 90);
        for (auto& p : d)
            p.x *= 0.72f;
        return d;
    }
    case 4:
        return StarOutline(5, 0.32f, 0.135f);
    case 5: {
        const float a = 0.085f, b = 0.29f;
        return {{a, a},   {a, b},   {-a, b}, {-a, a}, {-b, a}, {-b, -a},
                {-a, -a}, {-a, -b}, {a, -b}, {a, -a}, {b, -a}, {b, a}};
    }
    case 6:
        return RegularPolygon(6, 0.28f, 90);
    default: {
        std::vector<Vec2> h;
        for (int i = 0; i < 32; ++i) {
            float t = 6.2831853f * static_cast<float>(i) / 32;
            float x = 16 * std::pow(std::sin(t), 3.0f);
            float y =
                13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
            h.push_back({x * 0.0175f, y * 0.0175f + 0.03f});
        }
        // Traced clockwise: flip to counter-clockwise.
        return {h.rbegin(), h.rend()};
    }
    }
}
} // namespace

const char* SymbolName(int symbol) {
    int n = SymbolCount();
    return kNames[((symbol % n) + n) % n];
}

int SymbolCount() {
    return static_cast<int>(sizeof(kNames) / sizeof(kNames[0]));
}

ModelInfo BuildBadgeModel(int s) {
    ModelKit k;
    k.Slot(0);
    k.Annulus(0.43f, 0.5f, 0, 28);
    k.Slot(1);
    k.Flat(RegularPolygon(28, 0.44f), 0);
    k.Slot(2);
    k.Flat(Shape(s), 0.01f);
    ModelInfo m;
    m.name = std::string("badge_") + kNames[s];
    m.parts.push_back({k.Take()});
    m.selfLit = true;
    return m;
}
