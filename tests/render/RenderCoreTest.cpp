// The renderer's GL-free half: camera framing over the aspects a phone has, ribbons, effects,
// and what the scene walk makes of glow, symbols, line order and trails.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/gl/Particles.h"
#include "platform/gl/RenderView.h"
#include "platform/gl/Ribbon.h"
#include "platform/gl/SceneCollector.h"
#include "scenes/GameTemplates.h"
#include "scenes/SceneSettings.h"
#include "scenes/models/Models.h"

namespace {
// Tests the steps that lead from a scene to what would be drawn, by reading the numbers and lists
// they produce. The camera tests turn world points into pixels through a RenderView, while the
// ribbon and particle tests call their functions directly without a world. The scene tests build
// objects in a World, advance it with Frame, and let a SceneCollector fill a DrawList of meshes
// and ribbons. Their order matters: positions and parameters are set first, Frame then moves time
// on, and Collect reads the result.
struct Aspect {
    int w, h;
};

// GoogleTest makes a new fixture for each test, so no objects pass from one test to the next.
class RenderCore : public ::testing::Test {
  protected:
    void TearDown() override { world.Clear(); }
    // The camera belongs to an object in `world`; a caller that wants it gone earlier destroys
    // that object.
    Camera* MakeCamera(Vec3 pos, float size, Vec3 euler) {
        SceneObject* o = world.CreateObject("Main Camera");
        auto* cam = o->AddComponent<Camera>();
        o->SetEulerAngles(euler);
        o->SetPosition(pos);
        cam->orthographicSize = size;
        return cam;
    }
    World world;
};
} // namespace

// Every cell of the board (and the top of a tall house on it) stays on screen from 9:21 to 3:4
// for the camera table's framings.
TEST_F(RenderCore, BoardStaysFramedFromTallToSquarishScreens) {
    auto load = LoadGameSceneSettings(std::string(GRIDGLOW_ASSETS) + "/scenes/game.json");
    ASSERT_TRUE(load.Ok()) << load.Error();
    const GameSceneSettings& s = load.Value();
    // 900 x 2100 is the tallest shape, 9:21, and 1536 x 2048 the squarest, 3:4. The last entry
    // repeats 3:4 with far fewer pixels.
    const Aspect aspects[] = {{900, 2100}, {1080, 1920}, {1080, 2340}, {1536, 2048}, {600, 800}};
    const std::pair<int, int> boards[] = {{4, 5}, {5, 7}, {7, 12}, {10, 20}, {8, 14}, {10, 10}};
    for (auto [cols, rows] : boards) {
        // The table is indexed by the counts themselves, not by count minus one: a 4 x 5 board
        // reads setting 4 and its entry 5.
        const CameraSetting& cs = s.cameraSetting[static_cast<size_t>(cols)];
        Camera* cam = MakeCamera(cs.cameraPos[static_cast<size_t>(rows)],
                                 cs.cameraSize[static_cast<size_t>(rows)], s.cameraRotation);
        for (Aspect a : aspects) {
            RenderView v = MakeRenderView(cam, a.w, a.h);
            // Cell centres start at 0, and one unit is added on either side. With a spacing of 2,
            // four columns would span -1 to 7.
            for (float x : {-1.0f, (cols - 1) * s.cellSpacing + 1.0f})
                for (float z : {-1.0f, (rows - 1) * s.cellSpacing + 1.0f})
                    for (float y : {0.0f, 2.4f}) {
                        Vec3 p = v.ToPixels({x, y, z});
                        EXPECT_TRUE(p.x >= 0 && p.x <= a.w && p.y >= 0 && p.y <= a.h)
                            << cols << "x" << rows << " board corner (" << x << "," << y << "," << z
                            << ") leaves a " << a.w << "x" << a.h << " screen at " << p.x << ","
                            << p.y;
                    }
        }
        // The next board makes its own camera under the same name, so this one is removed first.
        SceneObject::Destroy(cam->gameObject);
    }
}

TEST_F(RenderCore, ScreenRightIsWorldPlusX) {
    // The camera stands over x = 4, pitched 55 degrees, so the two points at x = 2 and x = 6 lie
    // on either side of it. A mirrored projection would swap them.
    Camera* cam = MakeCamera({4, 49, -30}, 8, {55, 0, 0});
    RenderView v = MakeRenderView(cam, 540, 960);
    EXPECT_GT(v.ToPixels({6, 0, 0}).x, v.ToPixels({2, 0, 0}).x);
    EXPECT_GT(v.ToPixels({4, 0, 6}).y, v.ToPixels({4, 0, 0}).y)
        << "rows further along +z draw higher";
}

TEST(Ribbon, BandHasTheLineWidthAndRoundJoints) {
    // Points about 55 degrees downwards and towards +z, close to the tilted camera in the test
    // above.
    const Vec3 forward = glm::normalize(Vec3(0, -0.82f, 0.57f));
    struct Case {
        int corners;
        size_t vertices;
    };
    // Two segments: 4 vertices each; with corners, three discs of 1 + (4 + 2c) vertices.
    for (Case c : {Case{0, 8}, Case{10, 8 + 3 * (1 + 24)}, Case{2, 8 + 3 * (1 + 8)}}) {
        RibbonMesh mesh;
        // An L-shaped path, 4 units along x and then 6 along z, with width 1 throughout. The
        // expected counts come to 8 vertices without corners, 35 for two and 83 for ten. The final
        // `true` is what the glow check below relies on.
        AppendRibbon(mesh, {{{0, 1, 0}, 1.0f}, {{4, 1, 0}, 1.0f}, {{4, 1, 6}, 1.0f}}, forward,
                     c.corners, Color(1, 0, 0), true);
        EXPECT_EQ(mesh.vertices.size(), c.vertices) << c.corners;
        for (auto& v : mesh.vertices) {
            EXPECT_EQ(v.glow, 1.0f);
            // Every vertex lies within half the width of the path.
            auto toSegment = [&](Vec3 a, Vec3 b) {
                // The clamp keeps the nearest point on the segment. A vertex at (4.3, 1, 0) gives
                // t = 1.075 on the first segment, which becomes 1, and so a distance of 0.3.
                // Without the clamp it would measure 0, and a joint reaching too far past the end
                // would go unnoticed.
                float t =
                    std::clamp(glm::dot(v.pos - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
                return glm::length(v.pos - (a + (b - a) * t));
            };
            // A vertex of one arm may be far from the other, so the nearer segment counts.
            float off = std::min(toSegment({0, 1, 0}, {4, 1, 0}), toSegment({4, 1, 0}, {4, 1, 6}));
            EXPECT_LE(off, 0.5f + 1e-4f);
        }
    }
    RibbonMesh none;
    // A band needs two points to have a direction.
    AppendRibbon(none, {{{0, 1, 0}, 1.0f}}, forward, 10, Color(), false);
    EXPECT_TRUE(none.vertices.empty()) << "one point draws nothing";
}

// Every effect of the templates shows through its lifetime and ends with it.
TEST(Particles, EffectsAreDeterministicAndEnd) {
    for (const EffectTemplate& t :
         {kConnectEffect, kLakeEffect, kWalkDustEffect, kConfettiEffect, kNewHouseEffect}) {
        const std::string_view name = NameOf(t.kind, kEffectNames);
        EffectContext ctx;
        // With the seed fixed, the same kind, context and age must give the same sprites. The age
        // is passed in, so a moment can be asked for without playing the ones before it: an effect
        // of 2 seconds would be sampled at 0.8 and then at 2.01.
        ctx.seed = 42;
        ctx.lifetime = t.lifetime;
        std::vector<Sprite> a, b, late;
        const float life = t.lifetime;
        ASSERT_GE(life, t.duration) << name << " ends before it stops emitting";
        EmitEffect(t.kind, ctx, life * 0.4f, a);
        EmitEffect(t.kind, ctx, life * 0.4f, b);
        EXPECT_FALSE(a.empty()) << name << " shows nothing mid-way";
        // Sizes must match before both lists are read with one index.
        ASSERT_EQ(a.size(), b.size()) << name;
        for (size_t i = 0; i < a.size(); ++i)
            EXPECT_EQ(a[i].pos, b[i].pos) << name;
        EmitEffect(t.kind, ctx, life + 0.01f, late);
        EXPECT_TRUE(late.empty()) << name << " outlives its lifetime";
    }
    std::vector<Sprite> unknown;
    EmitEffect(EffectKind::None, {}, 0.1f, unknown);
    EXPECT_TRUE(unknown.empty());
}

// A lit glow slot is flagged and full colour, an unlit one dimmed; a colour-table material
// brings its symbol's badge along.
TEST_F(RenderCore, GlowSlotsAndBadgesFollowTheMaterials) {
    struct Case {
        const char* mesh;
        int colourSlot, glowSlot;
    };
    for (Case c : {Case{"power", 0, 1}, Case{"house_cottage", 1, 2}, Case{"house_dome", 1, 2}}) {
        for (bool lit : {false, true}) {
            // Each combination gets its own world, so the draw list holds this piece and its badge
            // without leftovers from the previous round.
            World w;
            SceneObject* o = w.CreateObject("Piece");
            auto* r = o->AddComponent<MeshRenderer>();
            r->model = FindModel(c.mesh);
            auto colour = NewMaterial("Color3", {0.9f, 0.4f, 0.1f});
            colour->badge = &BadgeModel(3);
            // The three plain materials go in first because the next call replaces just the colour
            // slot. The glow slot keeps its own material, and both candidates for it have a red of
            // 1.
            r->SetMaterials({NewMaterial("a", Color::White()), NewMaterial("b", Color::White()),
                             NewMaterial("c", {1, 0.9f, 0.5f})});
            r->SetMaterial(c.colourSlot, colour);
            // The keyword on the glow slot's material is the sole difference between the lit and
            // unlit rounds.
            if (lit) r->GetMaterial(c.glowSlot)->EnableKeyword(MaterialKeyword::EMISSION);
            SceneCollector collector;
            DrawList list;
            collector.Collect(w, 540, 960, list);
            const MeshInstance* piece = nullptr;
            const MeshInstance* badge = nullptr;
            // Whatever is not the piece's own model is taken for the badge, and the check on its
            // model below confirms it. The pointers refer into `list.meshes`, so the list must not
            // be collected again while they are in use.
            for (auto& m : list.meshes)
                (m.model == FindModel(c.mesh) ? piece : badge) = &m;
            ASSERT_NE(piece, nullptr);
            ASSERT_NE(badge, nullptr) << c.mesh << " shows no symbol";
            EXPECT_EQ(badge->model, &BadgeModel(3));
            EXPECT_FLOAT_EQ(badge->color[0].r, 0.9f) << "the badge's rim takes the piece's colour";
            EXPECT_EQ(piece->flags[c.glowSlot], lit ? 1.0f : 0.0f);
            // The material's red is 1, so the collected value is the dimming factor itself: 1 when
            // lit, kUnlitGlowFactor when not.
            float g = piece->color[c.glowSlot].r;
            EXPECT_NEAR(g, lit ? 1.0f : kUnlitGlowFactor, 1e-5f) << c.mesh;
            w.Clear();
        }
    }
}

TEST_F(RenderCore, LinesDrawInSortingOrderAndTrailsFade) {
    auto line = [&](const char* name, int order, Color col) {
        auto* lr = world.CreateObject(name)->AddComponent<LineRenderer>();
        lr->sortingLayer = SortingLayer::TrailLayer;
        lr->sortingOrder = order;
        lr->widthMultiplier = 1;
        lr->points = {{0, 1, 0}, {4, 1, 0}};
        lr->SetMaterial(0, NewMaterial(name, col));
    };
    // Created in the reverse of the expected drawing order, so a collector that merely kept
    // creation order would fail.
    line("Later", 5, {0, 0, 1});
    line("Earlier", 2, {1, 0, 0});
    SceneObject* runner = world.CreateObject("Runner");
    auto* trail = runner->AddComponent<TrailRenderer>();
    trail->SetMaterial(0, NewMaterial("Trail", {0, 1, 0}));

    SceneCollector collector;
    DrawList list;
    // The runner moves from x = 0 to 2.7 in ten steps, and each position is set before Frame so
    // that the trail has a path to follow. The same list is passed every time; the three runs
    // expected below also show that earlier contents do not pile up in it.
    for (int f = 0; f < 10; ++f) {
        runner->SetPosition({0.3f * f, 2.2f, 0});
        world.Frame(1.0 / 60);
        collector.Collect(world, 540, 960, list);
    }
    // Drawing order: the trail (order 0), then the red line (2), then the blue one (5).
    ASSERT_FALSE(list.ribbons.vertices.empty());
    std::vector<Vec4> runs;
    // Neighbouring vertices of one colour are folded into a single run. Alpha is dropped in the
    // comparison, so a trail that fades along its length still counts as one; a trail drawn in
    // pieces between the lines would give more than three.
    for (auto& v : list.ribbons.vertices)
        if (runs.empty() || Vec3(runs.back()) != Vec3(v.color)) runs.push_back(v.color);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(Vec3(runs[0]), Vec3(0, 1, 0));
    EXPECT_EQ(Vec3(runs[1]), Vec3(1, 0, 0));
    EXPECT_EQ(Vec3(runs[2]), Vec3(0, 0, 1));
    EXPECT_TRUE(list.animating);

    // Standing still, the trail is gone once its time has passed and the picture rests.
    for (int f = 0; f < 40; ++f) {
        world.Frame(1.0 / 60);
        collector.Collect(world, 540, 960, list);
    }
    // The two lines are pure red and pure blue, so a green above 0.5 can come from the trail
    // alone.
    size_t green = 0;
    for (auto& v : list.ribbons.vertices)
        green += v.color.g > 0.5f ? 1 : 0;
    EXPECT_EQ(green, 0u);
    EXPECT_FALSE(list.animating);
    // At rest, the collector reports -1 along with the cleared animating flag.
    EXPECT_EQ(collector.NextWakeIn(), -1);
}

// The stride advances with the frames, not with drawing: collecting the same frame twice gives
// the same pose. It blends in while the parameter is on, out when it is off, and a model that
// was hidden comes back standing.
TEST_F(RenderCore, WalkCycleAdvancesPerFrameNotPerDraw) {
    SceneObject* o = world.CreateObject("Runner");
    auto* body = o->AddComponent<SkinnedMeshRenderer>();
    body->model = FindModel("runner");
    body->SetMaterials({NewMaterial("a", Color::White()), NewMaterial("b", Color::White()),
                        NewMaterial("c", Color::White())});
    auto* anim = o->AddComponent<Animator>();
    // The name must match the one given to SetBool below, since this parameter switches the walk
    // on and off.
    anim->walkParameter = "IsMoving";
    SceneCollector collector;
    DrawList list, again;
    // The pose is the list of world matrices in drawing order, so a changed number or order of
    // meshes would also make two poses differ.
    auto pose = [](const DrawList& l) {
        std::vector<Mat4> out;
        for (auto& m : l.meshes)
            out.push_back(m.world);
        return out;
    };

    anim->SetBool("IsMoving", true);
    for (int f = 0; f < 3; ++f)
        world.Frame(1.0 / 60);
    // Three frames of 1/60 s are 0.05 s and give half the amount, so a full blend takes 0.1 s, or
    // six frames.
    EXPECT_NEAR(anim->WalkAmount(), 0.5f, 1e-4f) << "half blended in after 0.05 s";
    collector.Collect(world, 540, 960, list);
    collector.Collect(world, 540, 960, again);
    EXPECT_EQ(pose(list), pose(again)) << "drawing twice moved the legs";
    EXPECT_TRUE(list.animating);
    world.Frame(1.0 / 60);
    // Only `again` is refilled; `list` keeps the pose from before the frame for the comparison.
    collector.Collect(world, 540, 960, again);
    EXPECT_NE(pose(list), pose(again)) << "a frame passed and the legs stood still";

    anim->SetBool("IsMoving", false);
    // Four walking frames had brought the amount to about 0.67. Six frames with the parameter off
    // must bring both amount and phase to exactly zero, not merely near it.
    for (int f = 0; f < 6; ++f)
        world.Frame(1.0 / 60);
    EXPECT_EQ(anim->WalkAmount(), 0.0f);
    EXPECT_EQ(anim->WalkPhase(), 0.0f);
    collector.Collect(world, 540, 960, list);
    EXPECT_FALSE(list.animating);

    anim->SetBool("IsMoving", true);
    for (int f = 0; f < 6; ++f)
        world.Frame(1.0 / 60);
    // The walk was fully blended in when the object was hidden. One frame has to pass while it is
    // inactive, because switching it off and on between two frames would not show the case tested
    // here.
    o->SetActive(false);
    world.Frame(1.0 / 60);
    o->SetActive(true);
    world.Frame(1.0 / 60);
    // The single frame since it reappeared adds 1/60 s of a 0.1 s blend, which is 1/6. Had the old
    // amount survived the hiding, it would still be 1.
    EXPECT_NEAR(anim->WalkAmount(), 1.0f / 6, 1e-4f) << "back from hiding it starts standing";
}
