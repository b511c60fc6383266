// The starter stage list generator: seeded random layouts, each kept only when the solver finds
// every pair solvable in enough swipes, with no arrow trap, along a gentle difficulty curve.
#pragma once

#include "stage/StageData.h"

#include <cstdint>

struct GenerateOptions {
    uint32_t seed = 1;
    int32_t lastStage = 40; // records 0 to lastStage
    int colorMaterialCount = 8;
    int attempts = 6000; // random layouts tried per record
};

StageData GenerateStageList(const GenerateOptions& options);
