// A stage record laid out as a grid of cell kinds, pair numbers, arrow directions and teleport
// exits: the board as the solver and the tools see it.
#pragma once

#include "board/solver/SlideSearch.h"
#include "stage/Stage.h"

#include <cstdint>
#include <optional>
#include <vector>

struct GridCell {
    TileInfo kind = TileInfo::DEFAULT;
    int32_t num = -1;                          // pair number of a power or building
    SwapDirection arrow = SwapDirection::NONE; // direction of an arrow cell
    CellIndex exitIndex;                       // exit of a teleport cell
    bool coin = false;                         // a coin lies here (the kind is unchanged)
};

class BoardGrid {
  public:
    // Fills the cells in the order the board is built (powers, buildings, obstacles, missing
    // cells, arrows, teleports), so a cell named twice ends as the game would leave it. Indexes
    // outside the map are skipped, and the size is held to the largest board (kMaxMapColumns x
    // kMaxMapRows).
    explicit BoardGrid(const Stage& stage);

    MapSize Size() const { return size; }
    bool Contains(CellIndex c) const { return InMap(size, c); }
    // c must lie inside the map.
    const GridCell& At(CellIndex c) const { return cells[Offset(c)]; }
    CellView View(CellIndex c) const { return {At(c).kind, At(c).num}; }
    // Where runner `runnerNum` stops sliding from `from` in `dir`; none when it cannot move.
    std::optional<CellIndex> Slide(CellIndex from, SwapDirection dir, int32_t runnerNum) const {
        return SlideStop(size, from, dir, runnerNum, [this](CellIndex c) { return View(c); });
    }
    int32_t DefaultCellCount() const;

  private:
    size_t Offset(CellIndex c) const {
        return static_cast<size_t>(c.y) * static_cast<size_t>(size.x) + static_cast<size_t>(c.x);
    }
    GridCell* Cell(CellIndex c) { return Contains(c) ? &cells[Offset(c)] : nullptr; }

    MapSize size;
    std::vector<GridCell> cells;
};
