// The seven houses a building cell can show. Slot 0 walls, slot 1 the pair's colour (roofs and
// trims), slot 2 the windows that light up when the pair connects. Fronts face -z, towards the
// camera; the footprint stays inside the cell (about 1.6 x 1.3) and the base sits on the floor.
#include <cmath>

#include "scenes/models/ModelKit.h"
#include "scenes/models/Models.h"

namespace {
// Finish also hands kGlow and kColour to the model as its glow and badge slots, so a part drawn in
// the wrong slot lights up or takes the pair's colour by mistake.
constexpr int kWall = 0, kColour = 1, kGlow = 2;
constexpr float kBase = -0.2f; // the template lifts buildings 0.2 above the cell's top
const Vec3 kPlinth{0.72f, 0.72f, 0.76f};
const Vec3 kDark{0.55f, 0.55f, 0.55f};
constexpr float kScale = 1.12f; // houses read better a little larger than they were laid out

// A window on a face looking along -z (front) or along +-x (side = +1/-1) at `c`.
void Window(ModelKit& k, Vec3 c, float w, float h, int side = 0) {
    // The thin axis follows the facing: z for a front window, x for a side one, where w runs along
    // z instead. The extra 0.08 leaves a border of 0.04 on each edge.
    Vec3 frame = side == 0 ? Vec3(w + 0.08f, h + 0.08f, 0.03f) : Vec3(0.03f, h + 0.08f, w + 0.08f);
    Vec3 pane = side == 0 ? Vec3(w, h, 0.05f) : Vec3(0.05f, h, w);
    k.Slot(kWall, {0.82f, 0.82f, 0.85f});
    k.Box(c, frame);
    k.Slot(kGlow);
    // The pane is pushed 0.015 outwards and is thicker than the frame, so its face lies 0.04 from
    // c against the frame's 0.015. The two surfaces never coincide and cannot flicker.
    k.Box(c + (side == 0 ? Vec3(0, 0, -0.015f) : Vec3(0.015f * static_cast<float>(side), 0, 0)),
          pane);
}

void Door(ModelKit& k, Vec3 c, float w, float h) {
    k.Slot(kColour, kDark);
    k.Box(c, {w, h, 0.05f});
    k.Slot(kWall, {0.95f, 0.85f, 0.4f});
    // The knob sits right of the middle and reaches 0.04 forward, past the door's face at 0.025.
    // Doors have no side parameter, so they only suit walls facing -z.
    k.Box(c + Vec3(w * 0.3f, 0, -0.03f), {0.04f, 0.04f, 0.02f});
}

// The symbol badge stands low on the front of the plinth, at this x: seen from above, the roof
// and walls in the pair's colour stay in view over the cell's middle.
ModelInfo Finish(const char* name, ModelKit& k, float badgeX) {
    ModelInfo m;
    m.name = name;
    // Taking the mesh ends the building, so each house calls Finish last.
    ModelMesh mesh = k.Take();
    for (auto& v : mesh.vertices)
        v.pos *= kScale;
    m.parts.push_back({std::move(mesh)});
    m.glowSlot = kGlow;
    m.badgeSlot = kColour;
    // The anchor needs the same factor as the vertices, or the badge would drift off the enlarged
    // plinth. The houses therefore pass badgeX in unscaled units: -0.22 becomes about -0.246.
    m.badgeAnchor = Vec3(badgeX, kBase + 0.3f, -0.8f) * kScale;
    m.badgeSize = 0.75f;
    return m;
}

ModelInfo Cottage() {
    ModelKit k;
    k.Slot(kWall, kPlinth);
    k.Slab({0, kBase, 0}, 1.5f, 1.2f, 0.12f, 0.1f, 0.03f);
    k.Slot(kWall);
    // Boxes are placed by their centre: 0.52 with height 0.8 spans 0.12 to 0.92 above kBase. The
    // walls thus start on top of the plinth, and the roof at 0.9 sinks in by 0.02, leaving no gap.
    k.Box({0, kBase + 0.52f, 0.02f}, {1.25f, 0.8f, 0.95f});
    k.Slot(kColour);
    k.Gable({0, kBase + 0.9f, 0.02f}, 1.5f, 1.2f, 0.62f);
    k.Slot(kWall, {0.85f, 0.55f, 0.48f});
    k.Box({0.38f, kBase + 1.38f, 0.22f}, {0.18f, 0.5f, 0.18f});
    Door(k, {0.3f, kBase + 0.37f, -0.47f}, 0.28f, 0.46f);
    Window(k, {-0.28f, kBase + 0.55f, -0.465f}, 0.3f, 0.26f);
    Window(k, {0.63f, kBase + 0.55f, 0.02f}, 0.3f, 0.24f, 1);
    Window(k, {-0.63f, kBase + 0.55f, 0.02f}, 0.3f, 0.24f, -1);
    return Finish("house_cottage", k, 0);
}

ModelInfo Tower() {
    ModelKit k;
    k.Slot(kWall, kPlinth);
    k.Slab({0, kBase, 0}, 1.4f, 1.2f, 0.12f, 0.15f, 0.03f);
    k.Slot(kWall, {0.92f, 0.92f, 0.95f});
    k.Box({0.35f, kBase + 0.32f, -0.1f}, {0.6f, 0.42f, 0.8f}); // annex
    k.Slot(kColour, {0.85f, 0.85f, 0.85f});
    k.Gable({0.35f, kBase + 0.53f, -0.1f}, 0.68f, 0.9f, 0.3f);
    k.Slot(kWall);
    k.Cylinder({-0.2f, kBase + 0.1f, 0.1f}, 0.45f, 1.55f, 8);
    k.Slot(kColour, {0.8f, 0.8f, 0.8f});
    // Cylinders are placed by their base. The shaft ends at 0.1 + 1.55 = 1.65, so this wider ring,
    // from 1.62 to 1.72, overlaps its top and carries the cone.
    k.Cylinder({-0.2f, kBase + 1.62f, 0.1f}, 0.52f, 0.1f, 8);
    k.Slot(kColour);
    k.Cone({-0.2f, kBase + 1.72f, 0.1f}, 0.55f, 0.72f, 8);
    Window(k, {-0.2f, kBase + 0.7f, -0.345f}, 0.2f, 0.28f);
    Window(k, {-0.2f, kBase + 1.2f, -0.345f}, 0.2f, 0.28f);
    Door(k, {0.4f, kBase + 0.3f, -0.52f}, 0.22f, 0.36f);
    // The badge goes under the round tower at x = -0.2, clear of the door at 0.4.
    return Finish("house_tower", k, -0.2f);
}

ModelInfo Barn() {
    ModelKit k;
    k.Slot(kWall, kPlinth);
    k.Slab({0, kBase, 0}, 1.6f, 1.25f, 0.1f, 0.08f, 0.03f);
    k.Slot(kColour);
    k.Box({0, kBase + 0.48f, 0}, {1.4f, 0.78f, 1.0f});
    // Gambrel roof: a five-point profile across z, extruded along x.
    k.Slot(kWall, {0.6f, 0.6f, 0.66f});
    // Translate comes before rotate so that the roof turns about its own origin on top of the
    // walls. Each push needs its own pop, or the parts that follow would be moved too.
    k.PushTranslate({0, kBase + 0.87f, 0});
    k.PushRotate(90, {0, 1, 0});
    // The quarter turn lays the profile's x along z and the extrusion along x. At 1.56 long over
    // walls of 1.4, the roof overhangs 0.08 at each end; its half-width of 0.6 against 0.5 gives
    // eaves of 0.1.
    k.Extrude({{-0.6f, 0}, {0.6f, 0}, {0.44f, 0.3f}, {0, 0.52f}, {-0.44f, 0.3f}}, -0.78f, 0.78f);
    k.Pop();
    k.Pop();
    // Big door with its white cross.
    k.Slot(kColour, kDark);
    k.Box({0, kBase + 0.35f, -0.51f}, {0.5f, 0.52f, 0.04f});
    k.Slot(kWall);
    k.Box({0, kBase + 0.35f, -0.535f}, {0.56f, 0.06f, 0.02f});
    // The diagonals lie 0.005 in front of the crossbar, which itself stands out from the door, so
    // no two layers share a front face.
    k.PushTranslate({0, kBase + 0.35f, -0.54f});
    k.PushRotate(45, {0, 0, 1});
    k.Box({0, 0, 0}, {0.66f, 0.05f, 0.02f});
    k.Box({0, 0, 0}, {0.05f, 0.66f, 0.02f});
    k.Pop();
    k.Pop();
    Window(k, {0, kBase + 0.98f, -0.4f}, 0.26f, 0.22f); // hay loft
    Window(k, {0.71f, kBase + 0.5f, 0}, 0.3f, 0.22f, 1);
    return Finish("house_barn", k, 0);
}

ModelInfo Villa() {
    ModelKit k;
    k.Slot(kWall, kPlinth);
    k.Slab({0, kBase, 0}, 1.6f, 1.3f, 0.1f, 0.12f, 0.03f);
    k.Slot(kWall);
    k.Box({-0.22f, kBase + 0.6f, 0.12f}, {1.0f, 1.0f, 0.85f});
    k.Box({0.45f, kBase + 0.38f, -0.12f}, {0.62f, 0.56f, 0.85f});
    k.Slot(kColour);
    // Each flat roof is 0.14 wider than its block, 0.07 a side, and dips 0.005 into the top of the
    // walls to close the seam.
    k.Box({-0.22f, kBase + 1.14f, 0.12f}, {1.14f, 0.09f, 0.98f});
    k.Box({0.45f, kBase + 0.7f, -0.12f}, {0.74f, 0.09f, 0.98f});
    k.Slot(kColour, {0.75f, 0.75f, 0.75f}); // balcony rail on the wing's roof
    k.Box({0.45f, kBase + 0.82f, -0.58f}, {0.7f, 0.14f, 0.04f});
    Window(k, {-0.47f, kBase + 0.85f, -0.31f}, 0.24f, 0.24f);
    Window(k, {0.03f, kBase + 0.85f, -0.31f}, 0.24f, 0.24f);
    Window(k, {-0.47f, kBase + 0.42f, -0.31f}, 0.24f, 0.24f);
    Door(k, {0.03f, kBase + 0.32f, -0.31f}, 0.26f, 0.42f);
    Window(k, {0.45f, kBase + 0.4f, -0.555f}, 0.34f, 0.24f);
    return Finish("house_villa", k, -0.22f);
}

ModelInfo Shop() {
    ModelKit k;
    k.Slot(kWall, kPlinth);
    k.Slab({0, kBase, 0}, 1.6f, 1.25f, 0.1f, 0.1f, 0.03f);
    k.Slot(kWall);
    k.Box({0, kBase + 0.52f, 0.05f}, {1.44f, 0.85f, 0.95f});
    k.Slot(kColour, {0.8f, 0.8f, 0.8f});
    k.Box({0, kBase + 0.99f, 0.05f}, {1.54f, 0.1f, 1.05f});
    k.Slot(kColour);
    k.Box({0, kBase + 1.2f, -0.38f}, {1.0f, 0.32f, 0.08f}); // sign board
    k.Slot(kWall, {1.1f, 1.1f, 1.1f});
    k.Box({0, kBase + 1.2f, -0.43f}, {0.7f, 0.08f, 0.02f});
    // Striped awning over the shop window.
    const int stripes = 6;
    for (int i = 0; i < stripes; ++i) {
        // Each stripe is 1.44 / 6 = 0.24 wide: the first runs from -0.72 to -0.48 and the last
        // ends at 0.72, matching the wall's width. Both edges use one formula, so neighbours meet
        // without cracks.
        float x0 = -0.72f + 1.44f * static_cast<float>(i) / stripes;
        float x1 = -0.72f + 1.44f * static_cast<float>(i + 1) / stripes;
        k.Slot(i % 2 == 0 ? kColour : kWall);
        float yTop = kBase + 0.86f, yLow = kBase + 0.7f, zIn = -0.43f, zOut = -0.72f;
        // Both faces list their corners in the same turning order, so the slope faces up and
        // forward and the hanging edge faces -z. Reversing one would turn it inwards.
        k.Face({{x0, yTop, zIn}, {x1, yTop, zIn}, {x1, yLow, zOut}, {x0, yLow, zOut}});
        k.Face({{x0, yLow, zOut},
                {x1, yLow, zOut},
                {x1, yLow - 0.08f, zOut},
                {x0, yLow - 0.08f, zOut}});
    }
    Window(k, {-0.22f, kBase + 0.42f, -0.43f}, 0.7f, 0.36f);
    Door(k, {0.47f, kBase + 0.37f, -0.445f}, 0.28f, 0.5f);
    return Finish("house_shop", k, 0);
}

ModelInfo Lighthouse() {
    ModelKit k;
    k.Slot(kWall, kPlinth);
    k.Cylinder({0, kBase, 0}, 0.72f, 0.18f, 10);
    // Bands alternate wall and colour up a tapering tower.
    const int bands = 4;
    const float y0 = kBase + 0.18f, height = 1.4f, r0 = 0.5f, r1 = 0.32f;
    for (int i = 0; i < bands; ++i) {
        float a = static_cast<float>(i) / bands, b = static_cast<float>(i + 1) / bands;
        float ra = r0 + (r1 - r0) * a, rb = r0 + (r1 - r0) * b;
        k.Slot(i % 2 == 0 ? kWall : kColour);
        // The last argument is the top radius as a share of the bottom one. Band 0 goes from 0.5
        // to 0.455, a ratio of 0.91, and band 1 starts at 0.455, so the tower tapers without
        // steps.
        k.Cylinder({0, y0 + height * a, 0}, ra, height / bands, 8, rb / ra);
    }
    float top = y0 + height;
    k.Slot(kWall, {0.6f, 0.6f, 0.65f});
    k.Cylinder({0, top, 0}, 0.45f, 0.07f, 8);
    k.Slot(kGlow);
    k.Cylinder({0, top + 0.07f, 0}, 0.26f, 0.3f, 8); // lamp room
    k.Slot(kColour);
    k.Cone({0, top + 0.37f, 0}, 0.34f, 0.3f, 8);
    Window(k, {0, y0 + 0.75f, -0.43f}, 0.12f, 0.18f);
    Door(k, {0, kBase + 0.4f, -0.5f}, 0.22f, 0.34f);
    return Finish("house_lighthouse", k, 0.0f);
}

ModelInfo Dome() {
    ModelKit k;
    k.Slot(kWall, kPlinth);
    k.Cylinder({0, kBase, 0}, 0.8f, 0.12f, 12);
    k.Slot(kWall);
    k.Cylinder({0, kBase + 0.12f, 0}, 0.7f, 0.55f, 12);
    k.Slot(kColour);
    std::vector<ModelKit::Ring> rings;
    for (int i = 0; i <= 4; ++i) {
        float t = glm::radians(90.0f * static_cast<float>(i) / 4);
        // The rings follow a quarter circle: at 45 degrees the height is 0.62 x 0.707 = 0.438 and
        // the scale 0.707. At 90 degrees rounding can put the cosine just below zero, which would
        // turn the top ring inside out, hence the clamp.
        float s = std::max(std::cos(t), 0.0f);
        rings.push_back({0.62f * std::sin(t), s, s});
    }
    // 0.67 is the top of the drum, 0.12 + 0.55. The dome's radius of 0.74 leaves a small eave over
    // the wall's 0.7.
    k.PushTranslate({0, kBase + 0.67f, 0});
    k.Loft(RegularPolygon(12, 0.74f, 90.0f + 15.0f), rings, true, false);
    k.Pop();
    k.Slot(kGlow);
    k.Gem({0, kBase + 1.38f, 0}, {0.11f, 0.11f, 0.11f}, 0);
    k.Slot(kWall, {0.7f, 0.7f, 0.75f});
    k.Cylinder({0, kBase + 1.26f, 0}, 0.05f, 0.08f, 6);
    // The wall curves back away from the middle, so these windows sit at z = -0.6 rather than at
    // the door's -0.68: at x = 0.38 that is 0.71 from the axis, just outside the radius of 0.7.
    Window(k, {-0.38f, kBase + 0.42f, -0.6f}, 0.2f, 0.2f);
    Window(k, {0.38f, kBase + 0.42f, -0.6f}, 0.2f, 0.2f);
    Door(k, {0, kBase + 0.36f, -0.68f}, 0.24f, 0.4f);
    return Finish("house_dome", k, 0);
}
} // namespace

// The builders are passed as functions, not called here. Each name is written again in its
// builder's call to Finish, and the two must stay equal.
std::vector<ModelRecipe> BuildingRecipes() {
    return {{"house_cottage", Cottage}, {"house_tower", Tower}, {"house_barn", Barn},
            {"house_villa", Villa},     {"house_shop", Shop},   {"house_lighthouse", Lighthouse},
            {"house_dome", Dome}};
}
