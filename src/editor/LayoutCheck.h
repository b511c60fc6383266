// The live check of the layout on the editor's grid: every pair's shortest solution as the
// cells its runner rests on, and each broken rule pinned to the cell that breaks it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stage/Stage.h"

class StageEditor;

struct PairPath {
    int32_t pair = 0;
    bool solvable = false;
    std::vector<SwapDirection> swipes;
    // The power, then every cell at which a move of the solution ends, in order.
    std::vector<CellIndex> cells;
};

struct CellMarker {
    CellIndex cell;
    std::string text;
};

struct LayoutFindings {
    std::vector<PairPath> paths;
    std::vector<CellMarker> markers;   // problems that have a cell
    std::vector<std::string> problems; // every problem, as a line (markers included)
    bool Clean() const { return problems.empty(); }
};

// Checks the grid as it would be saved now; colorMaterialCount is the number of colours the
// game can draw from.
LayoutFindings CheckLayout(const StageEditor& editor, int colorMaterialCount);
