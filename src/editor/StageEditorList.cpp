// The editor's traffic with the stage list: reading the grid back into a record, saving it as a
// new stage or in place of one, laying a stored stage out on a new grid, swap and remove.
#include "editor/StageEditor.h"

#include <algorithm>
#include <string>

#include "base/Log.h"
#include "pieces/Player.h"
#include "pieces/Tile.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/ui/Text.h"
#include "stage/StageListEdit.h"

// Turns the grid into a stage record and a stage record back into a grid. Saving and replacing
// both go through the same reading of the cells, which sorts them by kind into index lists; for
// powers and buildings the position in the list is the pair number. Loading walks those lists in
// the same sense, placing models and setting each named cell's kind, so that a later read finds
// the same layout. The map size, the colour count and the next stage number are shared editor
// state: loading overwrites the first two, while saving and removing update the last.
StagePtr StageEditor::ReadLayout(int32_t _stageNum, bool report) const {
    // Clamped because a negative count cast to size_t would ask for an enormous vector.
    const int32_t pairs = std::max(0, colorCount);
    std::vector<CellIndex> powers(static_cast<size_t>(pairs));
    std::vector<CellIndex> buildingCells(static_cast<size_t>(pairs));
    std::vector<CellIndex> obstacles, empties, coins;
    std::vector<DirectionChanger> arrows;
    std::vector<Teleport> teleports;
    for (const Tile* cell : Cells()) {
        switch (cell->tileInfo) {
        case TileInfo::POWER:
        case TileInfo::BUILDING: {
            // A pair number outside 0..colorCount - 1 has no entry to fill.
            if (cell->num < 0 || cell->num >= pairs) {
                if (report) Log::Error("Check Color Num!!");
                break;
            }
            auto& cells = cell->tileInfo == TileInfo::POWER ? powers : buildingCells;
            // The pair number is the slot, so of two powers with the same number the later one in
            // child order is kept. A pair with no such cell keeps the default index.
            cells[size_t(cell->num)] = cell->index;
            break;
        }
        case TileInfo::OBSTACLE:
            obstacles.push_back(cell->index);
            break;
        case TileInfo::DIRECTION_CHANGER:
            arrows.emplace_back(cell->directionChanger, cell->index);
            break;
        case TileInfo::EMPTY:
            empties.push_back(cell->index);
            break;
        case TileInfo::TELEPORT:
            teleports.emplace_back(cell->index, cell->teleportExitIndex);
            break;
        case TileInfo::DEFAULT:
            break;
        }
        // Stands outside the switch because a coin is a flag beside the kind: it is recorded for a
        // cell of any kind, even one whose pair number was just rejected.
        if (cell->hasCoin) coins.push_back(cell->index);
    }
    return std::make_shared<Stage>(_stageNum, mapSize, colorCount, std::move(powers),
                                   std::move(buildingCells), std::move(obstacles),
                                   std::move(empties), std::move(arrows), std::move(teleports),
                                   std::move(coins));
}

void StageEditor::SaveStageInfo() {
    if (!stageData) stageData = std::make_shared<StageData>();
    // The record is read under the current stageNum, and the number that comes back replaces it
    // before it is stored in the preferences.
    stageNum = SaveStageAsNext(*stageData, ReadLayout(stageNum));
    Prefs::SetInt("StageNum_Editor", stageNum);
}

// Needs a grid, since reading a bare root would hand the list a record with no cells in it. The
// editor's own stageNum is left alone.
void StageEditor::ChageStageData(int _stageNum) {
    if (!RootHasChildren()) {
        Log::Error("You don't have a map!!");
        return;
    }
    if (!stageData) stageData = std::make_shared<StageData>();
    stageData->ChangeStageInfo(ReadLayout(_stageNum));
}

// The record is looked up before anything changes, so an unknown number leaves the grid and the
// settings untouched. After that mapSize and colorCount are taken from the record, which
// ReadLayout needs in order to save the stage again with the same size and pairs.
void StageEditor::LoadStageData(int _stageNum) {
    if (hasStage) {
        Log::Info("Please, Delete Map !!");
        return;
    }
    StagePtr record = stageData ? stageData->GetStageInfo(_stageNum) : nullptr;
    if (!record) {
        Log::Error("Don't Have Stage Info!!");
        return;
    }
    mapSize = record->mapSize;
    FrameCamera();
    colorCount = record->colorCount;

    const int columns = mapSize.x, rows = mapSize.y;
    std::vector<Tile*> grid;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            SceneObject* cell = tile.Instantiate(gameObject);
            cell->localPosition = {tileSize * float(c), cell->localPosition.y, tileSize * float(r)};
            cell->name += " " + std::to_string(r * columns + c);
            Tile* t = cell->GetComponent<Tile>();
            if (t) t->index = {c, r};
            // Pushed even when the template has no Tile, because the lookup below counts on one
            // entry per cell in row order.
            grid.push_back(t);
        }
    }
    // A record that names a cell outside its own map (the load check reports it) is laid out
    // without that entry rather than reaching past the grid.
    auto cellAt = [&](CellIndex i) -> Tile* {
        // With 4 columns, cell (1, 2) is entry 2 * 4 + 1 = 9. The map test has to come first, as
        // an x of 4 would otherwise quietly land on the next row.
        Tile* t = InMap(mapSize, i) ? grid[size_t(i.y * columns + i.x)] : nullptr;
        if (!t)
            Log::Error("Stage " + std::to_string(_stageNum) + ": cell (" + std::to_string(i.x) +
                       ", " + std::to_string(i.y) + ") lies outside the map");
        return t;
    };

    for (size_t k = 0; k < record->powersIndex.size(); ++k) {
        Tile* T = cellAt(record->powersIndex[k]);
        if (!T) continue;
        const int32_t pair = static_cast<int32_t>(k);
        PlacePower(*T, pair);
        Player* runner = PlaceRunner(*T, pair);
        // The runner gets no line here; Player skips its line work when that pointer is null.
        if (runner) runner->PlayerInit(pair, T, nullptr, pair);
        T->InitTile(TileInfo::POWER, pair, pair, runner, SwapDirection::NONE, {0, 0});
    }
    for (size_t k = 0; k < record->buildingIndex.size(); ++k) {
        Tile* T = cellAt(record->buildingIndex[k]);
        if (!T) continue;
        const int32_t pair = static_cast<int32_t>(k);
        int model = pair < openBuildingCount ? pair : Random::Range(0, openBuildingCount);
        PlaceBuilding(*T, pair, model);
        T->InitTile(TileInfo::BUILDING, pair, pair, nullptr, SwapDirection::NONE, {0, 0});
    }
    for (CellIndex i : record->obstacleIndex) {
        if (Tile* T = cellAt(i)) {
            PlaceObstacle(*T);
            T->InitTile(TileInfo::OBSTACLE, -1, -1, nullptr, SwapDirection::NONE, {0, 0});
        }
    }
    for (CellIndex i : record->emptyIndex) {
        if (Tile* T = cellAt(i)) {
            // A missing cell stays in the grid as an object and is merely not drawn, so it keeps
            // its place in the child order and ReadLayout can record it again.
            if (auto* r = T->gameObject->GetComponent<Renderer>()) r->enabled = false;
            T->InitTile(TileInfo::EMPTY, -1, -1, nullptr, SwapDirection::NONE, {0, 0});
        }
    }
    for (const DirectionChanger& d : record->directionChangerIndex) {
        if (Tile* T = cellAt(d.index)) {
            PlaceArrow(*T, d.direction);
            T->InitTile(TileInfo::DIRECTION_CHANGER, -1, -1, nullptr, d.direction, {0, 0});
        }
    }
    for (const Teleport& tp : record->teleportIndex) {
        if (Tile* T = cellAt(tp.index)) {
            PlaceTeleport(*T);
            T->InitTile(TileInfo::TELEPORT, -1, -1, nullptr, SwapDirection::NONE, tp.exitIndex);
        }
    }
    for (CellIndex i : record->coinIndex) {
        if (Tile* T = cellAt(i)) {
            // InitTile is not called here, so the cell keeps the kind given to it above and the
            // coin lies on top of it.
            T->hasCoin = true;
            PlaceCoin(*T);
        }
    }
    FrameCamera();
    hasStage = true;
    Log::Info("Stage " + std::to_string(_stageNum) + " Load Success !!");
    if (stageText) stageText->text = "Level " + std::to_string(_stageNum);
}

void StageEditor::SwapStageData(int stageNum1, int stageNum2) {
    if (stageData) stageData->SwapStageInfo(stageNum1, stageNum2);
}

void StageEditor::RemoveStageData(int _stageNum) {
    if (!stageData) return;
    stageData->RemoveStage(_stageNum);
    // The next save number follows the shortened list.
    stageNum = stageData->GetTotalStageCount();
}
