// The stage list baked at build time: its records and what the load check found, after the
// check and the solver ran in the build. A game that reads it trusts it and checks nothing.
//
// Payload (inside the envelope of base/BakedFile.h; numbers are varints, signed ones zig-zag):
//   colour material count the check ran with, record count, then per record: stageNumber,
//   mapSize x y, colorCount, powers, buildings, obstacles, empties (each a count then its
//   cells), arrows (count, then direction and cell), teleports (count, then cell and exit cell),
//   coins; then the unplayable record numbers (count, numbers). Nothing may follow.
//   A cell on a map of fewer than 255 cells is one byte, y * width + x, or 255 and then x y for
//   a cell off the map; on larger or odd maps it is x y.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "base/Result.h"
#include "stage/StageCheck.h"
#include "stage/StageData.h"

struct BakedStageList {
    StageData data;
    std::set<int32_t> unplayable;   // what the check refused: the board treats them as missing
    int32_t colorMaterialCount = 0; // the check's colour count, which these results hold for
    uint32_t sourceChecksum = 0;    // CRC-32 of the JSON text the list was baked from
};

std::string BakeStageList(const StageData& data, const std::set<int32_t>& unplayable,
                          int32_t colorMaterialCount, uint32_t sourceChecksum);
// Refuses a damaged file, or one whose payload does not read back to whole records, with why.
Result<BakedStageList> ReadBakedStageList(std::string_view bytes);

// The game's load of a baked list: trusted, since the build checked and solved it; the records
// it marked unplayable come from the file, each logged as an error. A file that is not a baked
// list, is damaged, or was checked for another number of colour materials than the game has
// is refused ("bake it again"), logged as "Stage list refused: ...". Reads no JSON, so a build
// that ships only baked data links no JSON stage reader, check or solver for it.
Result<CheckedStageList> LoadBakedStageList(const std::string& path, int colorMaterialCount);
// The same, over bytes already read from path.
Result<CheckedStageList> TrustBakedStageList(std::string_view bytes, const std::string& path,
                                             int colorMaterialCount);
