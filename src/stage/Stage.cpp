// Names of the cell kinds and directions, as stored in the stage list file.
#include "stage/Stage.h"

#include <array>

namespace {
// Turns cell kinds and directions into names and back through two tables whose positions are the
// enum values: TELEPORT is 6, so its name stands at index 6. Reordering a table or its enum alone
// would change what a stored name means.
constexpr std::array<std::string_view, 7> kTileNames = {
    "DEFAULT", "POWER", "BUILDING", "OBSTACLE", "DIRECTION_CHANGER", "EMPTY", "TELEPORT"};
constexpr std::array<std::string_view, 5> kDirectionNames = {"NONE", "UP", "RIGHT", "DOWN", "LEFT"};
} // namespace

std::string_view ToString(TileInfo t) {
    // A negative value turns into a huge size_t, so this one bound catches it too.
    auto i = static_cast<size_t>(t);
    return i < kTileNames.size() ? kTileNames[i] : "?";
}

std::string_view ToString(SwapDirection d) {
    auto i = static_cast<size_t>(d);
    return i < kDirectionNames.size() ? kDirectionNames[i] : "?";
}

std::optional<TileInfo> ParseTileInfo(std::string_view name) {
    for (size_t i = 0; i < kTileNames.size(); ++i)
        if (kTileNames[i] == name) return static_cast<TileInfo>(i);
    return std::nullopt;
}

std::optional<SwapDirection> ParseSwapDirection(std::string_view name) {
    for (size_t i = 0; i < kDirectionNames.size(); ++i)
        if (kDirectionNames[i] == name) return static_cast<SwapDirection>(i);
    return std::nullopt;
}
