// Lays a stage record out on a grid.
#include "board/solver/BoardGrid.h"

#include <algorithm>

#include "stage/BoardLimits.h"

// Turns the record's separate index lists into one row-by-row array of cells, applying the lists
// in turn so that a later one overrides an earlier one. The size is clamped first and the array is
// sized from it; a negative dimension becomes 0 and gives an empty grid.
BoardGrid::BoardGrid(const Stage& stage)
    : size(std::clamp(stage.mapSize.x, 0, kMaxMapColumns),
           std::clamp(stage.mapSize.y, 0, kMaxMapRows)),
      cells(static_cast<size_t>(size.x) * static_cast<size_t>(size.y)) {
    // Writes all four fields, so nothing of an earlier kind survives: a cell listed as power 2 and
    // then as an obstacle ends with num -1.
    auto put = [this](CellIndex c, TileInfo kind, int32_t num = -1,
                      SwapDirection arrow = SwapDirection::NONE, CellIndex exit = {}) {
        if (GridCell* g = Cell(c)) {
            g->kind = kind;
            g->num = num;
            g->arrow = arrow;
            g->exitIndex = exit;
        }
    };
    // The position in the list is the pair number, so power k belongs to building k.
    for (size_t k = 0; k < stage.powersIndex.size(); ++k)
        put(stage.powersIndex[k], TileInfo::POWER, static_cast<int32_t>(k));
    for (size_t k = 0; k < stage.buildingIndex.size(); ++k)
        put(stage.buildingIndex[k], TileInfo::BUILDING, static_cast<int32_t>(k));
    for (CellIndex c : stage.obstacleIndex)
        put(c, TileInfo::OBSTACLE);
    for (CellIndex c : stage.emptyIndex)
        put(c, TileInfo::EMPTY);
    for (const DirectionChanger& d : stage.directionChangerIndex)
        put(d.index, TileInfo::DIRECTION_CHANGER, -1, d.direction);
    for (const Teleport& t : stage.teleportIndex)
        put(t.index, TileInfo::TELEPORT, -1, SwapDirection::NONE, t.exitIndex);
    // A coin sits on a cell without changing its kind.
    for (CellIndex c : stage.coinIndex)
        if (GridCell* g = Cell(c)) g->coin = true;
}

// Cells holding a coin are counted too, since their kind stays DEFAULT.
int32_t BoardGrid::DefaultCellCount() const {
    return static_cast<int32_t>(std::count_if(
        cells.begin(), cells.end(), [](const GridCell& g) { return g.kind == TileInfo::DEFAULT; }));
}
