// The plan of the stage list: what each record should hold, and the order in which a group of ten
// is played. Records 10g+1 to 10g+10 form group g; the tenth is a key stage.
#pragma once

#include "stage/Stage.h"

#include <cstdint>
#include <optional>
#include <vector>

// The things a board can hold beside its pairs, each first shown alone on a stage that teaches it.
enum class Mechanic { OBSTACLE, MISSING, COIN, ARROW, TELEPORT };

struct Recipe {
    MapSize size;
    int32_t pairs = 1;
    int32_t obstacles = 0;
    int32_t missing = 0;
    int32_t arrows = 0;
    int32_t teleports = 0;
    int32_t coins = 0;           // coins on cells the shortest solutions cross...
    int32_t coinsOffPath = 0;    // ...and coins off them, on cells some other swipe crosses
    int32_t minSwipes = 2;       // every pair's shortest solution needs at least this many
    int32_t maxSwipes = 3;       // and at most this many
    double targetDifficulty = 1; // the model player's expected swipes to aim for
    bool keyStage = false;
    std::optional<Mechanic> teaches; // the stage shows this mechanic alone and its solution uses it
};

inline constexpr int32_t kGroupSize = 10;

// The recipe of record n; `rank` (0 to 8) is its planned place by difficulty within its group
// (ignored for key and teaching stages).
Recipe RecipeFor(int32_t n, int32_t rank);
// Whether record n is pinned in place (record 0, the key stages and the teaching stages).
bool Pinned(int32_t n);
// The saw-tooth: for the nine stages of a group other than its key stage, given their
// difficulties (pinned ones included), the order in which to play them. Two rising teeth, each
// peak followed by a rest (the second peak's rest is the key stage).
std::vector<size_t> SawToothOrder(const std::vector<double>& difficulty,
                                  const std::vector<bool>& pinned);
