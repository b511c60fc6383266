// The design numbers of boards and stage numbering that the rules, the game and the tools share,
// each written once.
#pragma once

#include <cstdint>

// A board has at most this many columns and rows; the game scene lays out that many cells.
inline constexpr int32_t kMaxMapColumns = 10;
inline constexpr int32_t kMaxMapRows = 20;
// After the last record the game carries on from this one.
inline constexpr int32_t kWrapStageNumber = 31;
// Every tenth stage is a key stage: keys lie on the board instead of coins counting.
inline constexpr int32_t kKeyStagePeriod = 10;
// Keys placed on a key stage, each on its own plain cell.
inline constexpr int32_t kKeysPerKeyStage = 3;

constexpr bool IsKeyStageNumber(int32_t stageNumber) {
    return stageNumber % kKeyStagePeriod == 0;
}
