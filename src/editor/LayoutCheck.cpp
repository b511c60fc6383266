// The live layout check: pair numbers, teleport exits, the record rules and the solver.
#include "editor/LayoutCheck.h"

#include <map>

#include "board/solver/Solver.h"
#include "editor/StageEditor.h"
#include "pieces/Tile.h"
#include "stage/StageCheck.h"

namespace {
std::string CellText(CellIndex c) {
    return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
}
} // namespace

// Works in two stages: faults that can be told from the cells and the record, then the solver's
// verdict. Any fault in the first stage ends the check with no paths, since the solver relies on
// valid indexes.
LayoutFindings CheckLayout(const StageEditor& editor, int colorMaterialCount) {
    LayoutFindings f;
    auto mark = [&](CellIndex c, std::string text) {
        // The text is copied into the problem line before it is moved into the marker; the other
        // way round the line would be empty.
        f.problems.push_back("cell " + CellText(c) + ": " + text);
        f.markers.push_back({c, std::move(text)});
    };

    // What reading the layout would drop or overwrite: pair numbers out of range and a pair's
    // second power or building.
    const int32_t pairs = editor.colorCount;
    std::map<std::pair<TileInfo, int32_t>, int> seen;
    for (const Tile* cell : editor.Cells()) {
        const bool pairCell =
            cell->tileInfo == TileInfo::POWER || cell->tileInfo == TileInfo::BUILDING;
        const char* what = cell->tileInfo == TileInfo::POWER ? "power" : "building";
        // An out-of-range number is reported here and not counted in seen. With colorCount 2, pair
        // 2 gets "pairs run from 0 to 1".
        if (pairCell && (cell->num < 0 || cell->num >= pairs)) {
            // The count is read before it goes up: 0 for the first power of a pair, which passes,
            // then 1 and 2 for the next ones, which are both marked.
            mark(cell->index, std::string(what) + " of pair " + std::to_string(cell->num) +
                                  ", but pairs run from 0 to " + std::to_string(pairs - 1));
        } else if (pairCell && seen[{cell->tileInfo, cell->num}]++ > 0) {
            mark(cell->index,
                 std::string("a second ") + what + " of pair " + std::to_string(cell->num));
        }
        if (cell->tileInfo == TileInfo::TELEPORT && !InMap(editor.mapSize, cell->teleportExitIndex))
            mark(cell->index,
                 "teleport exit " + CellText(cell->teleportExitIndex) + " is off the grid");
    }
    // A missing piece has no cell to mark, so it goes into the problem list alone.
    for (int32_t k = 0; k < pairs; ++k) {
        if (!seen.count({TileInfo::POWER, k}))
            f.problems.push_back("pair " + std::to_string(k) + " has no power");
        if (!seen.count({TileInfo::BUILDING, k}))
            f.problems.push_back("pair " + std::to_string(k) + " has no building");
    }

    const StagePtr record = editor.ReadLayout(editor.stageNum, false);
    std::vector<std::string> rules = CheckStageRecord(*record, colorMaterialCount);
    // The record's own rules: the solver needs them kept.
    if (!rules.empty() || !f.problems.empty()) {
        // The rules name the record ("Stage N: "); here it is the grid being edited.
        for (std::string& r : rules) {
            // Tests for the prefix at the very start of the text, so "Stage 4: too small" becomes
            // "too small", while a rule without it is kept whole.
            const size_t colon = r.rfind("Stage ", 0) == 0 ? r.find(": ") : std::string::npos;
            f.problems.push_back(colon == std::string::npos ? r : r.substr(colon + 2));
        }
        return f;
    }
    const BoardGrid grid(*record);
    const StageSolution solution = SolveStage(*record);
    for (const PairSolution& p : solution.pairs) {
        const CellIndex power = record->powersIndex[size_t(p.pair)];
        // The solver hands back swipes, not cells, so they are replayed from the power to collect
        // the stops. If RIGHT from (0, 0) lands on an arrow at (3, 0) that forces the runner to
        // (3, 2), the path is (0, 0), (3, 0), (3, 2). An unsolved pair has no swipes, and its path
        // is the power's cell alone.
        PairPath path{p.pair, p.solvable, p.swipes, {power}};
        CellIndex at = power;
        for (SwapDirection d : p.swipes) {
            SwipeOutcome o = ApplySwipe(grid, at, d, p.pair);
            path.cells.insert(path.cells.end(), o.stops.begin(), o.stops.end());
            at = o.cell;
        }
        f.paths.push_back(std::move(path));
        if (!p.solvable)
            mark(power, "pair " + std::to_string(p.pair) + " cannot reach its building");
        // Tested apart from solvable, because a pair that can reach its building may also have a
        // swipe that ends in a cycle.
        if (p.trapped)
            mark(p.trapCell, "arrows send pair " + std::to_string(p.pair) + " round for ever");
    }
    return f;
}
