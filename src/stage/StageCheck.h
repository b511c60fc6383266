// The load check of the stage list: every rule a record must keep to be played, each broken one
// reported with its record and field, plus warnings from the solver (unsolvable pairs, endless
// arrow cycles).
#pragma once

#include "base/Result.h"
#include "stage/BoardLimits.h"
#include "stage/Stage.h"
#include "stage/StageData.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

struct StageCheckReport {
    std::vector<std::string> errors;   // broken rules: the record cannot be played
    std::vector<std::string> warnings; // playable, but a designer should look
    std::set<int32_t> unplayable;      // numbers of the records with errors
    bool Clean() const { return errors.empty() && warnings.empty(); }
};

// The rules of one record on its own; each line begins "Stage N: ".
std::vector<std::string> CheckStageRecord(const Stage& stage, int colorMaterialCount);
// The solver's findings on one record that passed CheckStageRecord.
std::vector<std::string> CheckStageSolvable(const Stage& stage);
// Every record, plus the rules of the list as a whole. Records with errors are not solved.
StageCheckReport CheckStageList(const StageData& data, int colorMaterialCount);

// A stage list that was read and parsed, with what its load check found.
struct CheckedStageList {
    StageData data;         // every record, the broken ones too (the editor mends them)
    StageCheckReport check; // what the load check found
};

// Loads the stage list asset, checks it and writes every problem to the error log; a list that
// cannot be read or parsed is refused with the reason. The board must treat the numbers in
// check.unplayable as missing records. A baked list is read as LoadBakedStageList reads it
// (stage/StageBake.h).
Result<CheckedStageList> LoadStageList(const std::string& path, int colorMaterialCount);
