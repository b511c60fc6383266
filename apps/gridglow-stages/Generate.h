// The stage list generator: seeded random layouts, each kept only when the solver finds every
// pair solvable within the recipe's swipes, with no arrow trap, the one nearest the recipe's
// difficulty chosen, and each group of ten put in its saw-tooth order. Records in a kept list
// (hand-made stages) are placed as written instead.
#pragma once

#include "stage/StageData.h"

#include <cstdint>

struct GenerateOptions {
    uint32_t seed = 1;
    int32_t lastStage = 200; // records 0 to lastStage
    int colorMaterialCount = 8;
    int attempts = 6000;             // random layouts tried per record
    const StageData* kept = nullptr; // hand-made records, placed by their numbers as written
};

StageData GenerateStageList(const GenerateOptions& options);
