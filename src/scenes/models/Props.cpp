// Everything on the board that is not a house or the runner: the cell's floor tile, the power
// station and its spark, the three obstacles, the arrow, the teleport portal, coin, key, the
// pointer over the target building, and the backdrop.
#include <cmath>

#include "scenes/models/ModelKit.h"
#include "scenes/models/Models.h"

namespace {
const Vec3 kBrown{1.35f, 0.82f, 0.55f}; // turns the obstacles' grey-green main slot into bark

ModelInfo One(const char* name, ModelKit& k) {
    ModelInfo m;
    m.name = name;
    m.parts.push_back({k.Take()});
    return m;
}

ModelInfo Cell() {
    ModelKit k;
    k.Slot(0);
    k.Slab({0, -0.55f, 0}, 1.88f, 1.88f, 0.55f, 0.24f, 0.07f); // top face at y = 0
    return One("cell", k);
}

// Slot 0 the pair's colour, slot 1 the glow that lights while the pair is selected.
ModelInfo Power() {
    ModelKit k;
    const float base = -0.2f;
    k.Slot(0, {0.6f, 0.6f, 0.6f});
    k.Cylinder({0, base, 0}, 0.82f, 0.14f, 12);
    k.Slot(0);
    k.Cylinder({0, base + 0.14f, 0}, 0.72f, 0.14f, 12, 0.94f);
    k.Slot(1);
    k.Cylinder({0, base + 0.28f, 0}, 0.6f, 0.05f, 12);
    k.Slot(0, {1.15f, 1.15f, 1.15f});
    k.Cylinder({0, base + 0.3f, 0}, 0.42f, 0.05f, 12);
    // Two pylons at the back corners with glowing caps.
    for (float x : {-0.55f, 0.55f}) {
        k.Slot(0, {0.8f, 0.8f, 0.8f});
        k.Cylinder({x, base + 0.14f, 0.45f}, 0.09f, 0.55f, 6, 0.7f);
        k.Slot(1);
        k.Gem({x, base + 0.76f, 0.45f}, {0.12f, 0.12f, 0.12f}, 0);
    }
    ModelInfo m = One("power", k);
    m.glowSlot = 1;
    m.badgeSlot = 0;
    m.badgeAnchor = {0, 0.25f, -0.85f};
    m.badgeSize = 0.7f;
    return m;
}

// Shown while the station is lit: a ring of sparks floating around the pad.
ModelInfo PowerSpark() {
    ModelKit k;
    k.Slot(0);
    k.PushTranslate({0, 0.22f, 0});
    k.PushRotate(-90, {1, 0, 0});
    k.Annulus(0.86f, 0.94f, 0, 32);
    for (int i = 0; i < 6; ++i) {
        float a = glm::radians(60.0f * static_cast<float>(i) + 30.0f);
        k.PushTranslate({0.9f * std::cos(a), 0.9f * std::sin(a), 0});
        k.Flat(StarOutline(4, 0.16f, 0.05f), 0.01f);
        k.Pop();
    }
    k.Pop();
    k.Pop();
    ModelInfo m = One("power_spark", k);
    m.selfLit = true;
    return m;
}

ModelInfo Rock() {
    ModelKit k;
    k.Slot(0, {1.05f, 1.05f, 1.1f});
    k.Gem({0, 0.12f, 0.05f}, {0.62f, 0.48f, 0.55f});
    k.Slot(0, {0.85f, 0.85f, 0.9f});
    k.Gem({0.42f, -0.02f, -0.32f}, {0.32f, 0.28f, 0.3f}, 0);
    k.Slot(0, {1.2f, 1.2f, 1.25f});
    k.Gem({-0.45f, -0.06f, -0.22f}, {0.26f, 0.2f, 0.24f}, 0);
    k.Slot(1);
    k.Gem({-0.08f, 0.5f, 0.08f}, {0.36f, 0.13f, 0.32f}, 0);
    return One("rock", k);
}

ModelInfo Tree() {
    ModelKit k;
    k.Slot(0, kBrown);
    k.Cylinder({0, -0.2f, 0}, 0.14f, 0.75f, 6, 0.8f);
    k.Slot(1);
    k.Gem({0, 0.95f, 0}, {0.58f, 0.55f, 0.58f});
    k.Slot(1, {0.85f, 0.85f, 0.85f});
    k.Gem({0.3f, 0.68f, -0.22f}, {0.38f, 0.36f, 0.38f}, 0);
    k.Slot(1, {1.12f, 1.12f, 1.12f});
    k.Gem({-0.32f, 0.74f, 0.1f}, {0.36f, 0.34f, 0.36f}, 0);
    return One("tree", k);
}

ModelInfo Pine() {
    ModelKit k;
    k.Slot(0, kBrown);
    k.Cylinder({0, -0.2f, 0}, 0.12f, 0.45f, 6);
    const float tiers[3][3] = {{0.15f, 0.66f, 0.7f}, {0.58f, 0.5f, 0.62f}, {0.98f, 0.34f, 0.56f}};
    for (int i = 0; i < 3; ++i) {
        float t = 1.0f + 0.08f * static_cast<float>(i);
        k.Slot(1, {t, t, t});
        k.Cone({0, tiers[i][0], 0}, tiers[i][1], tiers[i][2], 8);
    }
    return One("pine", k);
}

ModelInfo Arrow() {
    ModelKit k;
    k.Slot(0, {0.42f, 0.52f, 0.72f});
    k.Cylinder({0, -0.15f, 0}, 0.78f, 0.1f, 16);
    k.Slot(0);
    k.PushTranslate({0, -0.05f, 0});
    k.PushRotate(-90, {1, 0, 0});
    k.Extrude({{-0.55f, -0.13f},
               {0.08f, -0.13f},
               {0.08f, -0.38f},
               {0.6f, 0},
               {0.08f, 0.38f},
               {0.08f, 0.13f},
               {-0.55f, 0.13f}},
              0, 0.08f);
    k.Pop();
    k.Pop();
    return One("arrow", k);
}

// Built in its own xy plane: the template turns it flat and spins it about the vertical.
ModelInfo Teleport() {
    ModelKit k;
    const int segs = 16;
    auto ring = RegularPolygon(segs, 0.8f);
    auto inner = RegularPolygon(segs, 0.58f);
    k.Slot(0);
    for (int i = 0; i < segs; ++i) {
        int j = (i + 1) % segs;
        k.Extrude({inner[static_cast<size_t>(i)], ring[static_cast<size_t>(i)],
                   ring[static_cast<size_t>(j)], inner[static_cast<size_t>(j)]},
                  -0.08f, 0.08f);
    }
    k.Slot(0, {0.35f, 0.3f, 0.45f});
    k.Flat(RegularPolygon(segs, 0.6f), 0.02f);
    k.Flat(RegularPolygon(segs, 0.6f), -0.02f);
    // Three swirl blades, so the spin shows.
    k.Slot(0, {1.5f, 1.45f, 1.4f});
    for (int b = 0; b < 3; ++b) {
        k.PushRotate(120.0f * static_cast<float>(b), {0, 0, 1});
        std::vector<Vec2> blade;
        for (int i = 0; i <= 6; ++i) {
            float t = static_cast<float>(i) / 6;
            float a = glm::radians(100.0f * t), r = 0.1f + 0.42f * t;
            blade.push_back({r * std::cos(a), r * std::sin(a)});
        }
        for (int i = 6; i >= 0; --i) {
            float t = static_cast<float>(i) / 6;
            float a = glm::radians(100.0f * t - 25.0f), r = 0.1f + 0.42f * t;
            blade.push_back({r * std::cos(a) * 0.98f, r * std::sin(a) * 0.98f});
        }
        k.Flat(blade, 0.04f);
        k.PushRotate(180, {0, 1, 0});
        k.Flat(blade, 0.04f);
        k.Pop();
        k.Pop();
    }
    return One("teleport", k);
}

// Stands upright in its xy plane; the pick-up spins it about the vertical.
ModelInfo Coin() {
    ModelKit k;
    k.PushRotate(90, {1, 0, 0});
    k.Slot(0, {0.85f, 0.75f, 0.5f});
    k.Cylinder({0, -0.07f, 0}, 0.48f, 0.14f, 16);
    k.Slot(0, {1.1f, 1.05f, 0.9f});
    k.Cylinder({0, -0.09f, 0}, 0.34f, 0.18f, 16);
    k.Pop();
    k.Slot(0, {1.25f, 1.2f, 1.0f});
    k.Extrude(StarOutline(5, 0.22f, 0.09f), 0.085f, 0.1f);
    k.Extrude(StarOutline(5, 0.22f, 0.09f), -0.1f, -0.085f);
    return One("coin", k);
}

ModelInfo Key() {
    ModelKit k;
    k.Slot(0);
    const int segs = 12;
    auto outer = RegularPolygon(segs, 0.26f), inner = RegularPolygon(segs, 0.13f);
    for (int i = 0; i < segs; ++i) {
        int j = (i + 1) % segs;
        std::vector<Vec2> q{inner[static_cast<size_t>(i)], outer[static_cast<size_t>(i)],
                            outer[static_cast<size_t>(j)], inner[static_cast<size_t>(j)]};
        for (auto& p : q)
            p.y += 0.3f;
        k.Extrude(q, -0.06f, 0.06f);
    }
    k.Box({0, -0.12f, 0}, {0.1f, 0.62f, 0.1f});
    k.Slot(0, {0.9f, 0.85f, 0.7f});
    k.Box({0.1f, -0.36f, 0}, {0.14f, 0.08f, 0.1f});
    k.Box({0.08f, -0.2f, 0}, {0.1f, 0.07f, 0.1f});
    return One("key", k);
}

// A map pin pointing down at the building.
ModelInfo Pointer() {
    ModelKit k;
    k.Slot(0);
    k.PushTranslate({0, 0.2f, 0});
    k.Loft(RegularPolygon(8, 0.3f), {{0, 0.05f, 0.05f}, {0.55f, 1, 1}}, false, false);
    k.Gem({0, 0.72f, 0}, {0.34f, 0.34f, 0.34f});
    k.Slot(0, {0.35f, 0.38f, 0.5f});
    k.Gem({0, 0.72f, -0.2f}, {0.14f, 0.14f, 0.14f}, 0);
    k.Pop();
    ModelInfo m = One("pointer", k);
    m.selfLit = true;
    return m;
}

ModelInfo Background() {
    ModelInfo m;
    m.name = "background";
    m.screenFill = true;
    return m;
}
} // namespace

std::vector<ModelRecipe> PropRecipes() {
    return {{"cell", Cell},   {"power", Power},       {"power_spark", PowerSpark},
            {"rock", Rock},   {"tree", Tree},         {"pine", Pine},
            {"arrow", Arrow}, {"teleport", Teleport}, {"coin", Coin},
            {"key", Key},     {"pointer", Pointer},   {"background", Background}};
}
