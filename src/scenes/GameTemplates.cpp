// Template builders: runner, power station, buildings, obstacles, arrow, teleport marker,
// coin and key, and the board cell. Meshes are named; the renderer builds the models.
#include "scenes/GameTemplates.h"

#include "pieces/Building.h"
#include "pieces/PieceTags.h"
#include "pieces/Player.h"
#include "pieces/Tile.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "scenes/models/Models.h"

namespace {
// The index ties everything together: entry i gets colour i, the name prefix + i (such as
// "Color0") and badge i. Reordering the colours in the settings therefore also changes which badge
// goes with which colour.
std::vector<MaterialPtr> Materials(const std::vector<Color>& colors, const std::string& prefix) {
    std::vector<MaterialPtr> out;
    for (size_t i = 0; i < colors.size(); ++i) {
        out.push_back(NewMaterial(prefix + std::to_string(i), colors[i]));
        // Keeps a pointer to the model, not a copy, so the object BadgeModel refers to has to
        // outlive the material.
        out.back()->badge = &BadgeModel(static_cast<int>(i));
    }
    return out;
}

// The order of mats is the slot order, and other code addresses materials by slot number, so
// callers have to keep it stable.
MeshRenderer* Mesh(SceneObject& o, const std::string& mesh, std::vector<MaterialPtr> mats) {
    auto* r = o.AddComponent<MeshRenderer>();
    r->model = FindModel(mesh);
    r->SetMaterials(mats);
    return r;
}

// The arguments are captured by value because the builder can run after this function has
// returned. The tag, collider and Item sit together on the body child, not on the root.
Prefab PickUp(const std::string& kind, const std::string& mesh, Color color) {
    return Prefab(kind, [kind, mesh, color](SceneObject& root) {
        root.localPosition = {0, 1.2f, 0};
        SceneObject* body = root.CreateChild(kind + "Body");
        body->tag = kind;
        Mesh(*body, mesh, {NewMaterial(kind, color)});
        auto* col = body->AddComponent<Collider>();
        col->halfExtents = {0.5f, 0.5f, 0.5f};
        body->AddComponent<Item>();
    });
}
} // namespace

// Each call builds fresh material tables and templates. BuildGameScene calls it once for the
// showcase houses and once for the controller, so those two do not share tables.
ObjectPrefab MakeObjectPrefab(const GameSceneSettings& s) {
    ObjectPrefab p;
    p.colors = Materials(s.colors, "Color");
    p.playerColors = Materials(s.playerColors, "PlayerColor");
    p.lineColors = Materials(s.lineColors, "LineColor");
    p.BG_Color = s.BG_Color;
    // Taken out as locals so that the builder below holds its own copies and depends neither on p,
    // which is returned, nor on the reference s.
    auto lineMats = p.lineColors;
    float runnerScale = s.runnerScale;

    p.player = Prefab("Player", [lineMats, runnerScale](SceneObject& root) {
        root.tag = PieceTags::Player;
        root.localScale = Vec3(runnerScale);
        auto* col = root.AddComponent<Collider>();
        col->halfExtents = {0.15f, 0.3f, 0.15f};
        col->dynamic = true;
        auto* trail = root.AddComponent<TrailRenderer>();
        // The trail starts switched off; the template only prepares it and its sorting layer.
        trail->enabled = false;
        trail->sortingLayer = SortingLayer::TrailLayer;
        SceneObject* model = root.CreateChild("Model");
        auto* body = model->AddComponent<SkinnedMeshRenderer>();
        body->model = FindModel("runner");
        body->SetMaterials({NewMaterial("Skin", {1.0f, 0.86f, 0.72f}),
                            NewMaterial("Outfit", {0.2f, 0.22f, 0.3f}),
                            NewMaterial("Body", Color::White())});
        // Uses the constant from Player, so the animator and the component agree on the
        // parameter's name.
        model->AddComponent<Animator>()->walkParameter = Player::kMovingParameter;
        auto* player = root.AddComponent<Player>();
        player->renderer = body;
        player->playerModel = model;
        player->lineMaterial = lineMats;
        // The dust plays as soon as it is built, unlike the other effects here, which AddEffect
        // only sets up and which need a separate Play.
        player->walkParticle =
            Prefab("WalkDust", [](SceneObject& dust) { AddEffect(dust, kWalkDustEffect)->Play(); });
    });

    p.power = Prefab("Power", [](SceneObject& root) {
        root.tag = PieceTags::Power;
        root.localPosition = {0, 0.2f, 0};
        Mesh(root, "power",
             {NewMaterial("PowerColor", Color::White()),
              NewMaterial("PowerGlow", {1.0f, 0.95f, 0.6f})});
        SceneObject* spark = root.CreateChild("Spark");
        // Inactive in a new station, so the spark stays unseen until something activates it.
        spark->SetActive(false);
        Mesh(*spark, "power_spark", {NewMaterial("Spark", {1.0f, 1.0f, 0.8f})});
    });

    float moveRange = s.pointerMoveRange;
    // The position in buildingModels is the building's number. BuildGameScene relies on it when it
    // pairs gift g with building g + 1, so inserting a model in the middle shifts the gifts.
    for (size_t i = 0; i < s.buildingModels.size(); ++i) {
        std::string mesh = s.buildingModels[i];
        p.building.push_back(
            Prefab("Building" + std::to_string(i), [mesh, moveRange](SceneObject& root) {
                root.tag = PieceTags::Building;
                root.localPosition = {0, 0.2f, 0};
                // Slot order matters: the showcase replaces slot 1, the building's colour, and
                // turns on emission in slot 2, the window.
                Mesh(root, mesh,
                     {NewMaterial("Wall", {0.95f, 0.93f, 0.88f}),
                      NewMaterial("BuildingColor", Color::White()),
                      NewMaterial("Window", {1.0f, 0.9f, 0.55f})});
                SceneObject* pointer = root.CreateChild("Pointer");
                // The resting height is one unit below the move range, so a range of 3 puts the
                // pointer at 2.
                pointer->localPosition = {0, moveRange - 1.0f, 0};
                pointer->SetActive(false);
                // With its single material the pointer falls outside the showcase's recolouring,
                // which wants more than two slots.
                Mesh(*pointer, "pointer", {NewMaterial("Pointer", {1.0f, 1.0f, 1.0f})});
                auto* b = root.AddComponent<Building>();
                b->pointer = pointer;
                b->moveRange = moveRange;
                AddEffect(*root.CreateChild("Burst"), kConnectEffect);
            }));
    }

    for (size_t i = 0; i < s.obstacleModels.size(); ++i) {
        std::string mesh = s.obstacleModels[i];
        p.obstacle.push_back(Prefab("Obstacle" + std::to_string(i), [mesh](SceneObject& root) {
            root.tag = PieceTags::Obstacle;
            root.localPosition = {0, 0.2f, 0};
            Mesh(root, mesh,
                 {NewMaterial("ObstacleMain", {0.45f, 0.5f, 0.45f}),
                  NewMaterial("ObstacleDetail", {0.3f, 0.55f, 0.3f})});
            // Added to each obstacle whatever its mesh, and not played here.
            AddEffect(*root.CreateChild("Lake"), kLakeEffect);
        }));
    }

    p.directionChanger = Prefab("DirectionChanger", [](SceneObject& root) {
        root.tag = PieceTags::DirectionChanger;
        root.localPosition = {0, 0.15f, 0};
        Mesh(root, "arrow", {NewMaterial("Arrow", {1.0f, 1.0f, 1.0f})});
    });
    // Carries no tag, unlike the arrow above; the TeleportObj component is what marks it. The
    // quarter turn about x is part of the template.
    p.teleport = Prefab("Teleport", [](SceneObject& root) {
        root.localPosition = {0, 0.15f, 0};
        root.SetLocalEulerAngles({90, 0, 0});
        Mesh(root, "teleport", {NewMaterial("Teleport", {0.6f, 0.4f, 1.0f})});
        root.AddComponent<TeleportObj>();
    });
    // The tag text also serves as the template's name, the start of the body's name and the
    // material's name, so changing the tag changes all of them.
    p.coin = PickUp(std::string(PieceTags::Coin), "coin", {1.0f, 0.8f, 0.2f});
    p.key = PickUp(std::string(PieceTags::Key), "key", {1.0f, 0.9f, 0.4f});
    return p;
}

// Only configures the system and returns it; nothing is emitted until the caller plays it.
ParticleSystem* AddEffect(SceneObject& o, const EffectTemplate& t) {
    auto* ps = o.AddComponent<ParticleSystem>();
    ps->effect = t.kind;
    ps->duration = t.duration;
    ps->lifetime = t.lifetime;
    return ps;
}

SceneObject* MakeCell(SceneObject* maps, int i, int j, const GameSceneSettings& s) {
    SceneObject* cell = maps->CreateChild("Cell " + std::to_string(i) + "," + std::to_string(j));
    cell->tag = PieceTags::Tile;
    // Columns run along x and rows along z, relative to maps: with a spacing of 2, cell (3, 1)
    // lies at (6, 0, 2).
    cell->localPosition = {static_cast<float>(i) * s.cellSpacing, 0,
                           static_cast<float>(j) * s.cellSpacing};
    Mesh(*cell, "cell", {NewMaterial("Floor", s.floorColor)});
    auto* col = cell->AddComponent<Collider>();
    // Half the spacing on each side makes neighbouring colliders meet without a gap, so a point on
    // the board falls on some cell. The full height is 5.
    col->halfExtents = {s.cellSpacing * 0.5f, 2.5f, s.cellSpacing * 0.5f};
    auto* line = cell->AddComponent<LineRenderer>();
    line->sortingLayer = SortingLayer::TrailLayer;
    // Has to stay the first child: the snapshot skips child 0 when it looks for coins and keys.
    SceneObject* light = cell->CreateChild("Light");
    auto* tile = cell->AddComponent<Tile>();
    tile->index = {i, j};
    tile->spotLight = light;
    tile->selectedColors = s.selectedColors;
    return cell;
}
