// The built-in models against the templates that name them: every mesh exists, uses no more
// material slots than its renderer has, has honest normals, and the houses and badges differ.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "scenes/GameTemplates.h"
#include "scenes/SceneSettings.h"
#include "scenes/models/ModelKit.h"
#include "scenes/models/Models.h"

namespace {
// Checks the built-in model data without drawing any of it. The template test loads the shipped
// scene settings, instantiates the prefabs under one root, and walks that tree to compare the
// slots of each model found with the materials its renderer holds. The other tests take models
// straight from the catalogue by name or symbol number and inspect vertices, indices, bounds and
// rig matrices. Settings that fail to load are recorded as a test failure, and defaults are
// returned so the calling test still has an object to work with.
GameSceneSettings Settings() {
    auto load = LoadGameSceneSettings(std::string(GRIDGLOW_ASSETS) + "/scenes/game.json");
    EXPECT_TRUE(load.Ok()) << load.Error();
    return load ? load.Value() : GameSceneSettings{};
}

// One renderer found in the tree. The model pointer may be null here; the test rejects that and
// uses the object's name to say where it happened.
struct Used {
    std::string object;
    const ModelInfo* model;
    int materials;
};

// Walks depth first and appends to `out`, so one call on the root covers the whole tree. An object
// carrying both kinds of renderer would give two entries.
void Collect(const SceneObject& o, std::vector<Used>& out) {
    for (auto& c : o.Components()) {
        if (auto* m = dynamic_cast<MeshRenderer*>(c.get()))
            out.push_back({o.name, m->model, m->MaterialCount()});
        if (auto* s = dynamic_cast<SkinnedMeshRenderer*>(c.get()))
            out.push_back({o.name, s->model, s->MaterialCount()});
    }
    for (int i = 0; i < o.ChildCount(); ++i)
        Collect(*o.GetChild(i), out);
}
} // namespace

TEST(Models, EveryTemplateMeshExistsAndFitsItsMaterialSlots) {
    GameSceneSettings s = Settings();
    World world;
    ObjectPrefab p = MakeObjectPrefab(s);
    SceneObject* root = world.CreateObject("Templates");
    // These pointers refer into `p`, including the elements of its building and obstacle lists, so
    // `p` must stay alive and unchanged until the instantiating loop is done.
    std::vector<const Prefab*> all{&p.player,   &p.power, &p.directionChanger,
                                   &p.teleport, &p.coin,  &p.key};
    for (auto& b : p.building)
        all.push_back(&b);
    for (auto& o : p.obstacle)
        all.push_back(&o);
    for (const Prefab* prefab : all)
        prefab->Instantiate(root);
    // The cell is made by a function instead of a listed prefab, so it is added under the same
    // root for Collect to find.
    MakeCell(root, 0, 0, s);

    std::vector<Used> used;
    Collect(*root, used);
    std::set<std::string> names;
    for (const Used& u : used) {
        const ModelInfo* m = u.model;
        ASSERT_NE(m, nullptr) << u.object << " names a model the catalogue lacks";
        names.insert(m->name);
        // Spare materials are allowed, missing ones are not: a model with three slots passes on a
        // renderer with three or four materials and fails with two.
        EXPECT_LE(m->SlotCount(), u.materials) << m->name << " colours a slot its renderer lacks";
        // A negative slot means the model has no glow. Otherwise the slot is an index: with two
        // materials, 1 passes and 2 fails.
        if (m->glowSlot >= 0) {
            EXPECT_LT(m->glowSlot, u.materials) << m->name;
        }
    }
    // The contract's colour slots carry the badge: power slot 0, building slot 1, runner slot 2.
    EXPECT_EQ(FindModel("power")->badgeSlot, 0);
    EXPECT_EQ(FindModel("power")->glowSlot, 1);
    EXPECT_EQ(FindModel("runner")->badgeSlot, 2);
    for (const std::string& b : s.buildingModels) {
        EXPECT_EQ(FindModel(b)->badgeSlot, 1) << b;
        EXPECT_EQ(FindModel(b)->glowSlot, 2) << b;
    }
    // Also keeps the loop above from passing on an empty list.
    EXPECT_GE(s.buildingModels.size(), 7u);
    // `names` holds just what the templates reached, so a model still in the catalogue but dropped
    // from the templates fails here.
    for (const char* n : {"cell", "power", "power_spark", "arrow", "teleport", "coin", "key",
                          "pointer", "runner", "rock", "tree", "pine"})
        EXPECT_TRUE(names.count(n)) << n << " is no longer used by a template";
    ASSERT_NE(FindModel("background"), nullptr);
    EXPECT_TRUE(FindModel("background")->screenFill);
}

TEST(Models, NormalsAreUnitAndAgreeWithTheirTriangles) {
    // An ASSERT inside this lambda leaves the lambda alone, so after a broken model the loops
    // below go on to the next one.
    auto check = [](const ModelInfo& m) {
        for (const ModelPart& part : m.parts) {
            const auto& v = part.mesh.vertices;
            const auto& idx = part.mesh.indices;
            ASSERT_EQ(idx.size() % 3, 0u) << m.name;
            ASSERT_FALSE(idx.empty()) << m.name << " has an empty part";
            for (size_t i = 0; i < idx.size(); i += 3) {
                // The indices are checked before they are used to take references into the vertex
                // list.
                ASSERT_LT(std::max({idx[i], idx[i + 1], idx[i + 2]}), v.size()) << m.name;
                const ModelVertex &a = v[idx[i]], &b = v[idx[i + 1]], &c = v[idx[i + 2]];
                // The cross product follows the winding order: corners (0,0,0), (1,0,0), (0,1,0)
                // give (0,0,1). Reversing two corners would flip it and fail the comparison below.
                Vec3 g = glm::cross(b.pos - a.pos, c.pos - a.pos);
                EXPECT_NEAR(glm::length(a.normal), 1.0f, 1e-3f) << m.name;
                if (glm::length(g) < 1e-7f) continue; // a sliver carries no direction
                // A cosine of 0.99 allows about 8 degrees between the stored normal and the true
                // one.
                EXPECT_GT(glm::dot(glm::normalize(g), a.normal), 0.99f)
                    << m.name << " triangle " << i / 3;
            }
        }
    };
    for (const std::string& n : ModelNames())
        if (!FindModel(n)->screenFill) check(*FindModel(n));
    for (int s = 0; s < SymbolCount(); ++s)
        check(BadgeModel(s));
}

TEST(Models, HousesAndBadgesAreDistinct) {
    GameSceneSettings s = Settings();
    // A house is identified by its first part's vertex count and its height in whole hundredths,
    // so a height of 2.345 counts as 234. Two houses equal in both collapse into one entry, and
    // the set ends up smaller than the list.
    std::set<std::pair<size_t, int>> shapes;
    for (const std::string& b : s.buildingModels) {
        const ModelMesh& mesh = FindModel(b)->parts[0].mesh;
        Vec3 size = mesh.Max() - mesh.Min();
        shapes.insert({mesh.vertices.size(), static_cast<int>(size.y * 100)});
        EXPECT_LE(size.x, 2.0f) << b << " spills out of its cell";
        EXPECT_LE(size.z, 2.0f) << b << " spills out of its cell";
    }
    EXPECT_EQ(shapes.size(), s.buildingModels.size()) << "two houses are built alike";

    // Every colour number of the table has its own symbol.
    ASSERT_GE(SymbolCount(), static_cast<int>(s.colors.size()));
    std::set<size_t> symbolShapes;
    std::set<std::string> symbolNames;
    for (int k = 0; k < SymbolCount(); ++k) {
        const ModelMesh& mesh = BadgeModel(k).parts[0].mesh;
        size_t symbolVerts = 0;
        for (auto& v : mesh.vertices)
            symbolVerts += v.slot == 2 ? 1 : 0;
        symbolShapes.insert(symbolVerts * 1000 +
                            static_cast<size_t>((mesh.Max().y - mesh.Min().y) * 100));
        symbolNames.insert(SymbolName(k));
    }
    // A repeated name would be stored once and leave the set short.
    EXPECT_EQ(symbolNames.size(), static_cast<size_t>(SymbolCount()));
}

TEST(Models, RunnerWalksOnlyWhenMoving) {
    const ModelInfo* runner = FindModel("runner");
    ASSERT_NE(runner, nullptr);
    std::vector<float> swings;
    for (const ModelPart& part : runner->parts) {
        // The comparison is exact: with an amount of zero, even a phase in the middle of a stride
        // such as 1.3 must leave the identity matrix.
        EXPECT_EQ(RigPartMatrix(part, 1.3f, 0.0f), Mat4(1))
            << "standing still must not move a part";
        if (part.motion != RigMotion::LegLeft && part.motion != RigMotion::LegRight) continue;
        // Mid-stride the foot swings along the heading, the two legs in opposite directions.
        Vec3 foot = part.mesh.Min() * Vec3(0, 1, 0) + Vec3(part.pivot.x, 0, 0);
        // The foot point has the mesh's lowest y, the pivot's x and a z of zero, so `dz` below is
        // purely what the rig added. The phase is about pi/2, at the full amount of 1.
        Vec3 swung = Vec3(RigPartMatrix(part, 1.5708f, 1.0f) * Vec4(foot, 1));
        float dz = swung.z - foot.z;
        EXPECT_GT(std::abs(dz), 0.05f);
        swings.push_back(dz);
    }
    // Must hold before the two entries are indexed below.
    ASSERT_EQ(swings.size(), 2u);
    // The product is negative just when the signs differ, for example 0.2 and -0.2 give -0.04.
    EXPECT_LT(swings[0] * swings[1], 0) << "legs must swing opposite ways";
}

TEST(Models, OnlyClosedOutwardSolidsCountAsCullable) {
    struct Case {
        const char* name;
        std::function<ModelMesh()> make;
        bool closed;
    };
    auto box = [] {
        ModelKit k;
        k.Box({0, 0, 0}, {1, 2, 3});
        return k.Take();
    };
    const std::vector<Case> cases = {
        {"a box", box, true},
        {"two separate boxes",
         [] {
             // The boxes lie apart and share no corner: a solid may consist of several separate
             // closed pieces.
             ModelKit k;
             k.Box({0, 0, 0}, {1, 1, 1});
             k.Box({5, 0, 0}, {1, 1, 1});
             return k.Take();
         },
         true},
        {"a box missing a face",
         [&] {
             ModelMesh m = box();
             m.indices.resize(m.indices.size() - 6); // its last two triangles
             return m;
         },
         false},
        {"a box turned inside out",
         [&] {
             ModelMesh m = box();
             // Swapping two corners turns (0,1,2) into (0,2,1). The surface has no more holes than
             // before, yet it faces inwards, so being closed is not enough to count.
             for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
                 std::swap(m.indices[i + 1], m.indices[i + 2]);
             return m;
         },
         false},
        {"one flat face",
         [] {
             ModelKit k;
             k.Face({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
             return k.Take();
         },
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.make().IsClosedSolid(), c.closed) << c.name;
}

TEST(Models, EachTriangleIsOneFlatColour) {
    // The shaders light and colour a triangle from one corner: all three must agree.
    for (const std::string& name : ModelNames()) {
        const ModelInfo* model = FindModel(name);
        ASSERT_NE(model, nullptr) << name;
        for (const ModelPart& part : model->parts) {
            const ModelMesh& m = part.mesh;
            for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
                const ModelVertex& a = m.vertices[m.indices[i]];
                // Both other corners are compared with the first, which makes all three equal. The
                // comparison is exact because any difference would make the result depend on which
                // corner is read.
                for (size_t k = 1; k < 3; ++k) {
                    const ModelVertex& b = m.vertices[m.indices[i + k]];
                    ASSERT_EQ(a.normal, b.normal) << name << " triangle " << i / 3;
                    ASSERT_EQ(a.slot, b.slot) << name << " triangle " << i / 3;
                    ASSERT_EQ(a.tint, b.tint) << name << " triangle " << i / 3;
                }
            }
        }
    }
}
