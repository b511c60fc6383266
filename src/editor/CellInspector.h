// The designer's edits of single cells: a cell's kind, pair, arrow direction, teleport exit and
// coin flag set together with the matching models, with undo and redo of every edit.
#pragma once

#include <cstdint>
#include <vector>

#include "stage/Stage.h"

class StageEditor;
class Tile;

// What a designer sets on one cell.
struct CellState {
    TileInfo tileInfo = TileInfo::DEFAULT;
    int32_t num = -1; // pair number of a power or building
    SwapDirection directionChanger = SwapDirection::NONE;
    CellIndex teleportExitIndex;
    bool hasCoin = false;
    CellState() = default;
    CellState(TileInfo kind, int32_t pair = -1, SwapDirection direction = SwapDirection::NONE,
              CellIndex exit = {}, bool coin = false)
        : tileInfo(kind), num(pair), directionChanger(direction), teleportExitIndex(exit),
          hasCoin(coin) {}
    friend bool operator==(const CellState&, const CellState&) = default;
};

class CellInspector {
  public:
    explicit CellInspector(StageEditor& editor) : editor(editor) {}

    static CellState Read(const Tile& cell);
    // Sets the cell at index to state, replacing its models: the pair's power (with its runner)
    // or building in the pair's colour, a random obstacle model, the arrow turned to its
    // direction, the teleport marker, the coin. False when the grid has no such cell.
    bool Edit(CellIndex index, const CellState& state);
    bool Undo();
    bool Redo();
    bool CanUndo() const { return !done.empty(); }
    bool CanRedo() const { return !undone.empty(); }
    // Drops the history (the grid it was recorded on has been rebuilt).
    void Forget();

  private:
    void Apply(Tile& cell, const CellState& state);
    struct Step {
        CellIndex index;
        CellState before, after;
    };
    StageEditor& editor;
    std::vector<Step> done, undone;
};
