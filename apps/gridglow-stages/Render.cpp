// Draws a stage record as text: one character per cell, a coin mark beside it.
#include "Render.h"

#include "board/solver/BoardGrid.h"
#include "stage/BoardLimits.h"

#include <cstdio>

namespace {

// A direction outside the four named cases is drawn as +, so an arrow cell without a direction
// still shows in the map.
char ArrowChar(SwapDirection d) {
    switch (d) {
    case SwapDirection::UP:
        return '^';
    case SwapDirection::RIGHT:
        return '>';
    case SwapDirection::DOWN:
        return 'v';
    case SwapDirection::LEFT:
        return '<';
    default:
        return '+';
    }
}

std::string CellText(CellIndex c) {
    return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
}

} // namespace

// The separator depends on whether anything has been written yet, so the text neither starts nor
// ends with a space.
std::string SwipesText(const std::vector<SwapDirection>& swipes) {
    std::string out;
    for (SwapDirection d : swipes)
        out += (out.empty() ? "" : " ") + std::string(ToString(d));
    return out.empty() ? "-" : out;
}

std::string RenderStage(const Stage& stage) {
    const BoardGrid grid(stage);
    const MapSize size = grid.Size();
    // Teleports are drawn by their position in the record's list.
    auto teleportNumber = [&](CellIndex c) {
        // The first entry at the cell wins when two share it. A cell with no entry gives -1, which
        // the map draws as T.
        for (size_t i = 0; i < stage.teleportIndex.size(); ++i)
            if (stage.teleportIndex[i].index == c) return static_cast<int>(i);
        return -1;
    };
    std::string out = "Stage " + std::to_string(stage.stageNumber) + "  (" +
                      std::to_string(stage.mapSize.x) + " x " + std::to_string(stage.mapSize.y) +
                      ", " + std::to_string(stage.colorCount) + " pairs)\n";
    // Text prints from the top down, so the rows run from the highest y to 0. The row label is
    // four characters wide, matched by the four spaces that start the column numbers.
    for (int32_t y = size.y - 1; y >= 0; --y) {
        char label[16];
        std::snprintf(label, sizeof label, "%3d ", y);
        out += label;
        for (int32_t x = 0; x < size.x; ++x) {
            const GridCell& g = grid.At({x, y});
            char ch = '.';
            switch (g.kind) {
            case TileInfo::POWER:
                // The pair number picks the letter: pair 2 is c for its power and C for its
                // building. From 26 on the letters run out and both show a question mark.
                ch = static_cast<char>(g.num < 26 ? 'a' + g.num : '?');
                break;
            case TileInfo::BUILDING:
                ch = static_cast<char>(g.num < 26 ? 'A' + g.num : '?');
                break;
            case TileInfo::OBSTACLE:
                ch = '#';
                break;
            case TileInfo::EMPTY:
                ch = ' ';
                break;
            case TileInfo::DIRECTION_CHANGER:
                ch = ArrowChar(g.arrow);
                break;
            case TileInfo::TELEPORT: {
                const int t = teleportNumber({x, y});
                // A cell has room for one digit, so the eleventh teleport and later ones show as
                // T; the lines under the legend still give their cells.
                ch = t >= 0 && t < 10 ? static_cast<char>('0' + t) : 'T';
                break;
            }
            default:
                break;
            }
            // Each cell is three characters wide (space, symbol, coin mark), the same as a column
            // label. For x = 5 the symbol and the last digit of its label both land at offset 4 +
            // 15 + 1 = 20. Change both widths together.
            out += ' ';
            out += ch;
            out += g.coin ? '$' : ' ';
        }
        out += '\n';
    }
    out += "    ";
    for (int32_t x = 0; x < size.x; ++x) {
        char label[16];
        std::snprintf(label, sizeof label, "%2d ", x);
        out += label;
    }
    out += "\n\nLegend: a-h power of pair 0-7, A-H its building, # obstacle, blank missing cell,\n"
           "        ^ > v < arrow, + arrow with no direction, 0-9 teleport, $ coin, . plain\n";
    for (size_t i = 0; i < stage.teleportIndex.size(); ++i)
        out += "Teleport " + std::to_string(i) + " at " + CellText(stage.teleportIndex[i].index) +
               " comes out at " + CellText(stage.teleportIndex[i].exitIndex) + "\n";
    // This goes by the stage number alone, as the keys are not drawn in the map.
    if (IsKeyStageNumber(stage.stageNumber))
        out += "Key stage: three keys are placed on plain cells at random.\n";
    return out;
}
