// The authoring scene's objects: camera, grid root with the editor, and the level label.
#include "editor/AuthoringScene.h"

#include "editor/StageEditor.h"
#include "pieces/Tile.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/ui/Text.h"
#include "scenes/GameTemplates.h"
#include "scenes/models/Models.h"

namespace {
// The editor's cell: a floor tile with the cell behaviour and no children, so that a bare cell
// is told from one that holds a model by its child count alone.
Prefab CellTemplate(const GameSceneSettings& s) {
    Color floor = s.floorColor;
    return Prefab("Tile", [floor](SceneObject& root) {
        root.tag = "Tile";
        auto* r = root.AddComponent<MeshRenderer>();
        r->model = FindModel("cell");
        r->SetMaterials({NewMaterial("Floor", floor)});
        root.AddComponent<Tile>();
    });
}
} // namespace

StageEditor* BuildAuthoringScene(World& world, const AuthoringSceneContent& content) {
    Application::isPlaying = false;
    const GameSceneSettings& s = content.settings;

    SceneObject* camObj = world.CreateObject("Main Camera");
    auto* cam = camObj->AddComponent<Camera>();
    camObj->SetEulerAngles(s.cameraRotation);
    camObj->SetPosition({9, 45, -20});
    cam->orthographicSize = 20;
    if (!s.BG_Color.empty()) cam->backgroundColor = s.BG_Color[0];

    SceneObject* label = world.CreateObject("StageText");
    auto* text = label->AddComponent<Text>();

    const ObjectPrefab p = MakeObjectPrefab(s);
    world.BeginConstruction();
    SceneObject* root = world.CreateObject("Grid");
    auto* editor = root->AddComponent<StageEditor>();
    editor->tile = CellTemplate(s);
    editor->power = p.power;
    editor->buildings = p.building;
    editor->playerPrefab = p.player;
    editor->ObastalcPrefabs = p.obstacle;
    editor->directionChangerPrefab = p.directionChanger;
    editor->teleportPrefab = p.teleport;
    editor->coinPrefab = p.coin;
    editor->tileSize = s.cellSpacing;
    editor->openBuildingCount = content.openBuildingCount;
    editor->colors = p.colors;
    editor->playerColors = p.playerColors;
    editor->cameraSetting = s.cameraSetting;
    editor->stageData = content.stages ? content.stages : std::make_shared<StageData>();
    editor->stageText = text;
    world.EndConstruction();
    return editor;
}
