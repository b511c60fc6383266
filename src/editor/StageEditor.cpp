// The editor's grid and the random layout of a new stage, and the model placement that loading
// and the cell inspector share. Saving, loading and the list operations are in
// StageEditorList.cpp.
#include "editor/StageEditor.h"

#include <algorithm>
#include <string>

#include "base/Log.h"
#include "pieces/Player.h"
#include "pieces/Tile.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

namespace {
// Runners stand this high over their power cell, facing the player (half a turn).
constexpr float kRunnerHeight = 2.2f;
constexpr float kRunnerYaw = 180.0f;

// Leaves the template's own material in place when there is no model, no renderer, or no entry for
// k in the table. A pair number of -1 is therefore harmless here.
void SetSlot(SceneObject* model, int slot, const std::vector<MaterialPtr>& table, int32_t k) {
    if (!model || k < 0 || k >= static_cast<int32_t>(table.size())) return;
    if (auto* r = model->GetComponent<Renderer>()) r->SetMaterial(slot, table[size_t(k)]);
}

void DestroyChildren(SceneObject* obj) {
    // Runs from the last child down, so that destroying one cannot shift the indexes still to be
    // visited.
    for (int i = obj->ChildCount() - 1; i >= 0; --i)
        SceneObject::Destroy(obj->GetChild(i));
}
} // namespace

void StageEditor::Awake() {
    // The editor never acts during play.
    if (Application::isPlaying) gameObject->SetActive(false);
}

// Works out from the scene whether a layout is already there: one cell with something placed under
// it is enough, while a grid of bare cells counts as no stage.
void StageEditor::Start() {
    stageNum = stageData ? stageData->GetTotalStageCount() : 0;
    hasStage = false;
    for (Tile* cell : Cells())
        hasStage = hasStage || cell->gameObject->ChildCount() > 0;
}

bool StageEditor::RootHasChildren() const {
    return gameObject->ChildCount() > 0;
}

// Relies on the child order of the root: cells come first and runners are added after them, so the
// walk stops at the first child tagged "Player". A cell added behind a runner would be missed by
// saving, clearing and lookup alike.
std::vector<Tile*> StageEditor::Cells() const {
    std::vector<Tile*> out;
    for (int i = 0; i < gameObject->ChildCount(); ++i) {
        SceneObject* child = gameObject->GetChild(i);
        if (child->tag == "Player") break;
        if (Tile* t = child->GetComponent<Tile>()) out.push_back(t);
    }
    return out;
}

// Searches by the stored index rather than by child position, and rebuilds the cell list on each
// call. If two cells carried the same index, the first in child order would win.
Tile* StageEditor::CellAt(CellIndex index) const {
    for (Tile* t : Cells())
        if (t->index == index) return t;
    return nullptr;
}

// The map size itself is the key: a grid of 5 columns and 7 rows reads entry 7 of
// cameraSetting[5]. When the tables do not reach that far, the camera stays as it was.
void StageEditor::FrameCamera() const {
    const int columns = mapSize.x, rows = mapSize.y;
    if (!Camera::main || columns < 0 || rows < 0 ||
        columns >= static_cast<int>(cameraSetting.size()))
        return;
    const CameraSetting& cs = cameraSetting[size_t(columns)];
    if (rows >= static_cast<int>(cs.cameraPos.size()) ||
        rows >= static_cast<int>(cs.cameraSize.size()))
        return;
    Camera::main->gameObject->SetPosition(cs.cameraPos[size_t(rows)]);
    Camera::main->orthographicSize = cs.cameraSize[size_t(rows)];
}

// Builds the cells row by row, so a cell's child position equals r * mapSize.x + c, which
// CreateStage relies on. With 4 columns and a tileSize of 2, column 1 of row 2 becomes "Tile9" at
// local (2, 0, 4).
void StageEditor::CreateTile() {
    if (RootHasChildren()) {
        Log::Error("You have already a map!!");
        return;
    }
    Log::Info("맵 생성 시작");
    for (int r = 0; r < mapSize.y; ++r) {
        for (int c = 0; c < mapSize.x; ++c) {
            SceneObject* cell = tile.Instantiate(gameObject);
            cell->localPosition = {tileSize * float(c), 0, tileSize * float(r)};
            cell->name = "Tile" + std::to_string(r * mapSize.x + c);
            if (Tile* t = cell->GetComponent<Tile>()) t->index = {c, r};
        }
    }
    Log::Info("맵 생성 끝");
    FrameCamera();
}

void StageEditor::ClearTile() {
    if (!RootHasChildren()) {
        Log::Error("You don't have a map!!");
        return;
    }
    // Runners are children of the same root as the cells, so they go with the grid.
    DestroyChildren(gameObject);
    hasStage = false;
}

// Draws 2 x colorCount different plain cells; the first half takes the powers and runners, the
// second half the buildings. With 3 colours, pair 1 gets its power on the second cell drawn and
// its building on the fifth. Each refusal comes before anything is placed, so a refused call
// leaves the grid as it was.
void StageEditor::CreateStage() {
    // A negative count has no pairs to place and would make the record's arrays meaningless.
    if (colorCount <= 0) {
        Log::Error("Color Count is 0");
        hasStage = false;
        return;
    }
    if (hasStage) {
        Log::Error("Already has Stage");
        return;
    }
    if (!RootHasChildren()) {
        Log::Error("You don't have a map!!");
        return;
    }
    // The draw below only ends once it has found 2 x colorCount plain cells among the grid's
    // positions, so a grid with fewer is refused before drawing.
    const int positions = mapSize.x * mapSize.y;
    // Takes a child position, not a grid index. The bounds check matters when mapSize was edited
    // after the grid was built, because there may then be fewer children than positions.
    auto plainAt = [&](int pos) -> Tile* {
        if (pos < 0 || pos >= gameObject->ChildCount()) return nullptr;
        Tile* t = gameObject->GetChild(pos)->GetComponent<Tile>();
        return t && t->tileInfo == TileInfo::DEFAULT ? t : nullptr;
    };
    int plain = 0;
    for (int pos = 0; pos < positions; ++pos)
        plain += plainAt(pos) ? 1 : 0;
    const int needed = 2 * colorCount;
    if (plain < needed) {
        Log::Error("Not enough plain cells for " + std::to_string(colorCount) + " colours: " +
                   std::to_string(needed) + " needed, " + std::to_string(plain) + " on the grid");
        return;
    }

    stageNum = stageData ? stageData->GetTotalStageCount() : 0;
    std::vector<int> accepted;
    while (static_cast<int>(accepted.size()) < needed) {
        int pos = Random::Range(0, positions);
        // A repeated or occupied position is simply drawn again. The test for repeats is needed
        // because nothing is placed until the draw is over, so a cell already accepted still looks
        // plain.
        if (std::find(accepted.begin(), accepted.end(), pos) == accepted.end() && plainAt(pos))
            accepted.push_back(pos);
    }
    for (int k = 0; k < colorCount; ++k) {
        Tile& cell = *gameObject->GetChild(accepted[size_t(k)])->GetComponent<Tile>();
        PlacePower(cell, k);
        Player* runner = PlaceRunner(cell, k);
        cell.InitTile(TileInfo::POWER, k, k, runner, SwapDirection::NONE, {0, 0});
    }
    for (int k = 0; k < colorCount; ++k) {
        // The runners placed above were added behind the cells, so the drawn child positions still
        // name the same cells.
        Tile& cell = *gameObject->GetChild(accepted[size_t(colorCount + k)])->GetComponent<Tile>();
        int model = k <= openBuildingCount ? k : Random::Range(0, openBuildingCount + 1);
        PlaceBuilding(cell, k, model);
        cell.InitTile(TileInfo::BUILDING, k, k, nullptr, SwapDirection::NONE, {0, 0});
    }
    hasStage = true;
    Log::Info("Stage Create Complete!");
}

void StageEditor::ClearTower_Power() {
    if (!hasStage) {
        Log::Error("Dosn't have Stage");
        return;
    }
    // Runners hang under the root and not under their cells, so emptying the cells would leave
    // them standing; they are found by tag instead.
    for (int i = gameObject->ChildCount() - 1; i >= 0; --i)
        if (gameObject->GetChild(i)->tag == "Player") SceneObject::Destroy(gameObject->GetChild(i));
    // Missing cells keep their kind, and every cell keeps its coin flag.
    for (Tile* cell : Cells()) {
        if (cell->tileInfo != TileInfo::EMPTY)
            cell->InitTile(TileInfo::DEFAULT, -1, -1, nullptr, SwapDirection::NONE, {0, 0});
        DestroyChildren(cell->gameObject);
    }
    hasStage = false;
}

SceneObject* StageEditor::PlacePower(Tile& cell, int32_t k) {
    SceneObject* model = power.Instantiate(cell.gameObject);
    SetSlot(model, 0, colors, k);
    return model;
}

// The runner is parented to the grid root and takes only x and z from its cell. That keeps it out
// of the cell's children and behind the cells in the root's order, where Cells stops. The result
// is null when the template has no Player component.
Player* StageEditor::PlaceRunner(Tile& cell, int32_t k) {
    const Vec3 at = cell.gameObject->Position();
    SceneObject* obj = playerPrefab.Instantiate({at.x, kRunnerHeight, at.z},
                                                QuatFromEuler({0, kRunnerYaw, 0}), gameObject);
    Player* runner = obj->GetComponent<Player>();
    if (runner) runner->colorNum = k;
    // The body colour sits in slot 2, the slot from which Player later fetches the material it
    // makes glow.
    if (auto* body = obj->GetComponentInChildren<SkinnedMeshRenderer>(true))
        if (k >= 0 && k < static_cast<int32_t>(playerColors.size()))
            body->SetMaterial(2, playerColors[size_t(k)]);
    return runner;
}

SceneObject* StageEditor::PlaceBuilding(Tile& cell, int32_t k, int modelIndex) {
    // The scene must hold openBuildingCount + 1 models; a shorter list falls back to its last.
    if (buildings.empty()) return nullptr;
    modelIndex = std::clamp(modelIndex, 0, static_cast<int>(buildings.size()) - 1);
    SceneObject* model = buildings[size_t(modelIndex)].Instantiate(cell.gameObject);
    SetSlot(model, 1, colors, k);
    return model;
}

// The model is picked at random and is not part of the record, so one stored stage can show
// different obstacles each time it is loaded.
SceneObject* StageEditor::PlaceObstacle(Tile& cell) {
    if (ObastalcPrefabs.empty()) return nullptr;
    int m = Random::Range(0, static_cast<int>(ObastalcPrefabs.size()));
    return ObastalcPrefabs[size_t(m)].Instantiate(cell.gameObject);
}

SceneObject* StageEditor::PlaceArrow(Tile& cell, SwapDirection direction) {
    SceneObject* model = directionChangerPrefab.Instantiate(cell.gameObject);
    // A quarter turn per direction value, offset by half a turn: value 1 gives -90 degrees and
    // value 2 gives 0.
    model->SetEulerAngles({0, static_cast<float>(direction) * 90.0f - 180.0f, 0});
    return model;
}

SceneObject* StageEditor::PlaceTeleport(Tile& cell) {
    return teleportPrefab.Instantiate(cell.gameObject);
}

SceneObject* StageEditor::PlaceCoin(Tile& cell) {
    return coinPrefab.Instantiate(cell.gameObject);
}
