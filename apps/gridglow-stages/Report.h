// What `list` and `solve` print, as text for a designer or as JSON for scripts (the curve chart
// is drawn from `list --json`).
#pragma once

#include "stage/StageCheck.h"

#include <string>
#include <vector>

// One line per record: its contents, each pair's shortest swipes and the model player's average.
void PrintList(const std::string& file, const CheckedStageList& load, bool json);
// Each pair's shortest swipes and any arrow trap; true when every pair is solvable untrapped.
bool PrintSolve(const std::string& file, const CheckedStageList& load,
                const std::vector<const Stage*>& stages, bool json);
