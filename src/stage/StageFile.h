// The stage list asset on disk: {"version": 1, "stages": [record, ...]} in list order, written one
// record to a block so that a diff shows which stage changed. Nothing here throws.
#pragma once

#include "base/Result.h"
#include "stage/StageData.h"

#include <string>
#include <string_view>

inline constexpr int kStageFileVersion = 1;

// Parses the text of a stage list into its records, in file order. A text that is not JSON, of
// another version, or with a missing or mistyped field is refused with the path of the first
// fault ("stages[3].powersIndex[1][0]: expected an integer"); a load leads it with the file.
// A baked list (stage/StageBake.h) is read as the records it holds.
Result<StageData> ParseStageList(std::string_view text);
Result<StageData> LoadStageFile(const std::string& path);
// The file's bytes, or "cannot read PATH" with the reason a plain read cannot give.
Result<std::string> ReadStageFileBytes(const std::string& path);

// The text of a stage list, in list order.
std::string FormatStageList(const StageData& data);
Result<void> SaveStageFile(const std::string& path, const StageData& data);
