// Where a runner stops when it slides one way: the one search that the game's board, the solver
// and the tools all use, so they can never disagree.
#pragma once

#include "stage/Stage.h"

#include <cstdint>
#include <optional>

// What the search needs to know of a cell: its kind and, for powers and buildings, its pair.
struct CellView {
    TileInfo kind = TileInfo::DEFAULT;
    int32_t num = -1;
};

// The runner slides from `from` in `dir` and stops on the last plain cell before anything that
// blocks it (the map edge, a power, another pair's building, an obstacle, a missing cell), or on
// the first arrow, teleport or own building in its way. None when it cannot move at all: a
// direction other than the four, the map edge right next to it, or a blocker right next to it.
// `cellAt(CellIndex) -> CellView` is only asked about cells inside the map.
template <class CellAt>
std::optional<CellIndex> SlideStop(MapSize size, CellIndex from, SwapDirection dir,
                                   int32_t runnerNum, CellAt&& cellAt) {
    if (dir != SwapDirection::UP && dir != SwapDirection::RIGHT && dir != SwapDirection::DOWN &&
        dir != SwapDirection::LEFT)
        return std::nullopt;
    const CellIndex step = StepOf(dir);
    CellIndex c{from.x + step.x, from.y + step.y};
    if (!InMap(size, c)) return std::nullopt;
    std::optional<CellIndex> last;
    while (true) {
        const CellView v = cellAt(c);
        switch (v.kind) {
        case TileInfo::BUILDING:
            if (v.num == runnerNum) return c;
            return last;
        case TileInfo::DIRECTION_CHANGER:
        case TileInfo::TELEPORT:
            return c;
        case TileInfo::DEFAULT:
            break;
        default:
            return last;
        }
        last = c;
        const CellIndex next{c.x + step.x, c.y + step.y};
        if (!InMap(size, next)) return last;
        c = next;
    }
}
