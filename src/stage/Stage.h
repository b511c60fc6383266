// The stage record and the two enumerations every cell and every move uses.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A grid cell (x column, y row); a map size uses the same pair for columns and rows.
struct CellIndex {
    int32_t x = 0;
    int32_t y = 0;
    constexpr CellIndex() = default;
    constexpr CellIndex(int32_t _x, int32_t _y) : x(_x), y(_y) {}
    friend constexpr bool operator==(CellIndex a, CellIndex b) = default;
};
using MapSize = CellIndex;

enum class TileInfo : int32_t {
    DEFAULT = 0,
    POWER = 1,
    BUILDING = 2,
    OBSTACLE = 3,
    DIRECTION_CHANGER = 4,
    EMPTY = 5,
    TELEPORT = 6,
};

enum class SwapDirection : int32_t {
    NONE = 0,
    UP = 1,    // row + 1
    RIGHT = 2, // column + 1
    DOWN = 3,  // row - 1
    LEFT = 4,  // column - 1
};

struct DirectionChanger {
    SwapDirection direction = SwapDirection::NONE;
    CellIndex index;
    DirectionChanger() = default;
    DirectionChanger(SwapDirection _direction, CellIndex _index)
        : direction(_direction), index(_index) {}
    friend bool operator==(const DirectionChanger&, const DirectionChanger&) = default;
};

struct Teleport {
    CellIndex index;
    CellIndex exitIndex;
    Teleport() = default;
    Teleport(CellIndex _index, CellIndex _exitIndex) : index(_index), exitIndex(_exitIndex) {}
    friend bool operator==(const Teleport&, const Teleport&) = default;
};

// One stage. Shared by reference (the stage list and the editor hold the same object).
class Stage {
  public:
    int32_t stageNumber = 0;
    MapSize mapSize;
    int32_t colorCount = 0;
    std::vector<CellIndex> powersIndex;
    std::vector<CellIndex> buildingIndex;
    std::vector<CellIndex> obstacleIndex;
    std::vector<CellIndex> emptyIndex;
    std::vector<DirectionChanger> directionChangerIndex;
    std::vector<Teleport> teleportIndex;
    std::vector<CellIndex> coinIndex;

    Stage() = default;
    // The lists are moved in, never copied.
    Stage(int32_t _stageNum, MapSize _mapSize, int32_t _colorCount,
          std::vector<CellIndex> _powerIndex, std::vector<CellIndex> _buildingIndex,
          std::vector<CellIndex> _obstacleIndex, std::vector<CellIndex> _emptyIndex,
          std::vector<DirectionChanger> _directionChangerIndex,
          std::vector<Teleport> _teleportIndex, std::vector<CellIndex> _coinIndex)
        : stageNumber(_stageNum), mapSize(_mapSize), colorCount(_colorCount),
          powersIndex(std::move(_powerIndex)), buildingIndex(std::move(_buildingIndex)),
          obstacleIndex(std::move(_obstacleIndex)), emptyIndex(std::move(_emptyIndex)),
          directionChangerIndex(std::move(_directionChangerIndex)),
          teleportIndex(std::move(_teleportIndex)), coinIndex(std::move(_coinIndex)) {}

    friend bool operator==(const Stage&, const Stage&) = default;
};
using StagePtr = std::shared_ptr<Stage>;

// Grid step of a direction: UP is row + 1, RIGHT column + 1, DOWN row - 1, LEFT column - 1.
constexpr CellIndex StepOf(SwapDirection d) {
    switch (d) {
    case SwapDirection::UP:
        return {0, 1};
    case SwapDirection::RIGHT:
        return {1, 0};
    case SwapDirection::DOWN:
        return {0, -1};
    case SwapDirection::LEFT:
        return {-1, 0};
    default:
        return {0, 0};
    }
}

// UP and DOWN, RIGHT and LEFT; NONE has no opposite.
constexpr SwapDirection Opposite(SwapDirection d) {
    int v = static_cast<int>(d);
    if (v < 1 || v > 4) return SwapDirection::NONE;
    int o = v + 2;
    if (o > 4) o %= 4;
    return static_cast<SwapDirection>(o);
}

// Runner heading (yaw about +y, degrees) of a direction: (value - 1) x 90.
constexpr float HeadingOf(SwapDirection d) {
    return (static_cast<int>(d) - 1) * 90.0f;
}

constexpr bool InMap(MapSize size, CellIndex c) {
    return c.x >= 0 && c.y >= 0 && c.x < size.x && c.y < size.y;
}

std::string_view ToString(TileInfo t);
std::string_view ToString(SwapDirection d);
std::optional<TileInfo> ParseTileInfo(std::string_view name);
std::optional<SwapDirection> ParseSwapDirection(std::string_view name);
