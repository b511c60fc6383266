// Cell edits and their history.
#include "editor/CellInspector.h"

#include "editor/StageEditor.h"
#include "pieces/Player.h"
#include "pieces/Tile.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"

// Takes the same five values that Edit compares and keeps for undo, so a value added to CellState
// must be read here too, or undo would lose it.
CellState CellInspector::Read(const Tile& cell) {
    return {cell.tileInfo, cell.num, cell.directionChanger, cell.teleportExitIndex, cell.hasCoin};
}

// Records the state before and after as one step and drops the undone steps, since they led on
// from a state that no longer holds. A state equal to the current one succeeds without touching
// models or history, so an obstacle keeps the model it has.
bool CellInspector::Edit(CellIndex index, const CellState& state) {
    Tile* cell = editor.CellAt(index);
    if (!cell) return false;
    const CellState before = Read(*cell);
    if (before == state) return true;
    Apply(*cell, state);
    done.push_back({index, before, state});
    undone.clear();
    return true;
}

// Moves the last step from done to undone, and Redo moves it back, so steps replay in order. Apply
// builds new models, so an obstacle brought back may look different.
bool CellInspector::Undo() {
    if (done.empty()) return false;
    Step s = done.back();
    done.pop_back();
    if (Tile* cell = editor.CellAt(s.index)) Apply(*cell, s.before);
    undone.push_back(s);
    return true;
}

bool CellInspector::Redo() {
    if (undone.empty()) return false;
    Step s = undone.back();
    undone.pop_back();
    if (Tile* cell = editor.CellAt(s.index)) Apply(*cell, s.after);
    done.push_back(s);
    return true;
}

void CellInspector::Forget() {
    done.clear();
    undone.clear();
}

void CellInspector::Apply(Tile& cell, const CellState& state) {
    // The cell's runner (a power's) goes with its power; every model under the cell is replaced.
    if (cell.player && cell.player->gameObject && cell.player->gameObject->IsAlive())
        SceneObject::Destroy(cell.player->gameObject);
    // Counting down keeps the remaining indexes right even if a child leaves the list at once.
    // This must come before the new models are placed, or they would be destroyed too.
    for (int i = cell.gameObject->ChildCount() - 1; i >= 0; --i)
        SceneObject::Destroy(cell.gameObject->GetChild(i));
    if (auto* r = cell.gameObject->GetComponent<Renderer>())
        r->enabled = state.tileInfo != TileInfo::EMPTY;

    const SwapDirection none = SwapDirection::NONE;
    const int32_t k = state.num;
    switch (state.tileInfo) {
    case TileInfo::POWER: {
        editor.PlacePower(cell, k);
        Player* runner = editor.PlaceRunner(cell, k);
        cell.InitTile(TileInfo::POWER, k, k, runner, none, {0, 0});
        break;
    }
    case TileInfo::BUILDING: {
        const int open = editor.openBuildingCount;
        // With openBuildingCount 1, pairs 0 and 1 pass their own number, while pair 2 passes one
        // drawn from Range(0, 2).
        editor.PlaceBuilding(cell, k, k <= open ? k : Random::Range(0, open + 1));
        cell.InitTile(TileInfo::BUILDING, k, k, nullptr, none, {0, 0});
        break;
    }
    case TileInfo::OBSTACLE:
        editor.PlaceObstacle(cell);
        cell.InitTile(TileInfo::OBSTACLE, -1, -1, nullptr, none, {0, 0});
        break;
    case TileInfo::DIRECTION_CHANGER:
        editor.PlaceArrow(cell, state.directionChanger);
        cell.InitTile(TileInfo::DIRECTION_CHANGER, -1, -1, nullptr, state.directionChanger, {0, 0});
        break;
    case TileInfo::TELEPORT:
        editor.PlaceTeleport(cell);
        cell.InitTile(TileInfo::TELEPORT, -1, -1, nullptr, none, state.teleportExitIndex);
        break;
    case TileInfo::EMPTY:
    case TileInfo::DEFAULT:
        cell.InitTile(state.tileInfo, -1, -1, nullptr, none, {0, 0});
        break;
    }
    cell.hasCoin = state.hasCoin;
    if (state.hasCoin) editor.PlaceCoin(cell);
}
