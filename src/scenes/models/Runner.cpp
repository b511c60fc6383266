// The runner: a small round-headed figure facing +z, in parts so that its legs and arms swing
// while it walks. Slot 0 skin, slot 1 trousers and shoes, slot 2 the pair's colour (which also
// glows while the runner is selected). The template scales it by 3 about a root 2.2 above the
// floor, so the feet (at y = -0.64) come down just above the cell.
#include "scenes/models/ModelKit.h"
#include "scenes/models/Models.h"

namespace {
constexpr int kSkin = 0, kOutfit = 1, kColour = 2;
} // namespace

ModelInfo BuildRunnerModel() {
    ModelInfo m;
    m.name = "runner";
    m.badgeSlot = kColour;
    m.badgeAnchor = {0, 0.42f, 0};
    m.badgeSize = 0.27f; // in the runner's own units: it is scaled with the figure

    ModelKit k;
    // Body: torso, collar, head with eyes and a cap in the pair's colour.
    k.Slot(kColour);
    k.Cylinder({0, -0.4f, 0}, 0.17f, 0.27f, 8, 0.82f);
    k.Slot(kColour, {0.8f, 0.8f, 0.8f});
    k.Cylinder({0, -0.42f, 0}, 0.175f, 0.05f, 8);
    k.Slot(kSkin);
    k.Gem({0, -0.01f, 0}, {0.16f, 0.15f, 0.16f});
    k.Slot(kColour, {1.1f, 1.1f, 1.1f});
    k.Gem({0, 0.05f, -0.01f}, {0.165f, 0.11f, 0.165f});
    k.Box({0, 0.03f, 0.13f}, {0.2f, 0.03f, 0.1f}); // peak
    k.Slot(kOutfit, {0.25f, 0.25f, 0.25f});
    k.Box({-0.055f, -0.03f, 0.148f}, {0.035f, 0.05f, 0.02f});
    k.Box({0.055f, -0.03f, 0.148f}, {0.035f, 0.05f, 0.02f});
    k.Slot(kSkin, {1.0f, 0.75f, 0.75f});
    k.Box({0, -0.09f, 0.152f}, {0.06f, 0.02f, 0.015f});
    m.parts.push_back({k.Take(), {0, 0, 0}, RigMotion::Bob});

    for (int side : {-1, 1}) {
        float x = 0.07f * static_cast<float>(side);
        k.Slot(kOutfit);
        k.Cylinder({x, -0.6f, 0}, 0.058f, 0.2f, 6);
        k.Slot(kOutfit, {0.55f, 0.55f, 0.55f});
        k.Box({x, -0.615f, 0.03f}, {0.09f, 0.05f, 0.15f});
        m.parts.push_back(
            {k.Take(), {x, -0.4f, 0}, side < 0 ? RigMotion::LegLeft : RigMotion::LegRight});
    }
    for (int side : {-1, 1}) {
        float x = 0.19f * static_cast<float>(side);
        k.Slot(kColour, {0.88f, 0.88f, 0.88f});
        k.Cylinder({x, -0.36f, 0}, 0.05f, 0.2f, 6, 0.9f);
        k.Slot(kSkin);
        k.Gem({x, -0.38f, 0}, {0.055f, 0.055f, 0.055f}, 0);
        m.parts.push_back(
            {k.Take(), {x, -0.17f, 0}, side < 0 ? RigMotion::ArmLeft : RigMotion::ArmRight});
    }
    return m;
}
