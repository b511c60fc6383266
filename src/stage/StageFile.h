// The stage list asset on disk: {"version": 1, "stages": [record, ...]} in list order, written one
// record to a block so that a diff shows which stage changed. Nothing here throws.
#pragma once

#include "stage/StageData.h"

#include <string>
#include <string_view>

inline constexpr int kStageFileVersion = 1;

struct StageFileLoad {
    bool ok = false;
    std::string error; // what was wrong, when not ok
    StageData data;    // the records in file order, when ok
};

struct StageFileSave {
    bool ok = false;
    std::string error;
};

// Parses the text of a stage list. A text that is not JSON, of another version, or with a
// missing or mistyped field is refused with the place of the first fault.
StageFileLoad ParseStageList(std::string_view text);
StageFileLoad LoadStageFile(const std::string& path);

// The text of a stage list, in list order.
std::string FormatStageList(const StageData& data);
StageFileSave SaveStageFile(const std::string& path, const StageData& data);
