// The rules of a playable stage record, and the list's load check.
#include "stage/StageCheck.h"

#include "base/BakedFile.h"
#include "base/Log.h"
#include "board/solver/PairGraph.h"
#include "board/solver/Solver.h"
#include "stage/StageBake.h"
#include "stage/StageFile.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

// Decides which stage records can be played, and loads a stage list from its baked or its text
// form. LoadStageList hands baked bytes to TrustBakedStageList and sends parsed text through
// CheckStageList. There each record with a new number meets the rules of CheckStageRecord, then
// the count of reachable key cells on a key stage, then the solver. A record that fails either of
// the first two is marked unplayable and skips the rest, so the solver gets only records that keep
// the rules. What the solver finds becomes a warning and leaves the stage playable.
std::string Prefix(const Stage& s) {
    return "Stage " + std::to_string(s.stageNumber) + ": ";
}

std::string CellText(CellIndex c) {
    return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
}

std::string SizeText(MapSize m) {
    return std::to_string(m.x) + " x " + std::to_string(m.y);
}

std::string Named(const char* field, size_t i) {
    return std::string(field) + "[" + std::to_string(i) + "]";
}

const char* DirectionName(SwapDirection d) {
    switch (d) {
    case SwapDirection::UP:
        return "U";
    case SwapDirection::RIGHT:
        return "R";
    case SwapDirection::DOWN:
        return "D";
    case SwapDirection::LEFT:
        return "L";
    default:
        return "?";
    }
}

// UP, UP, LEFT reads "UUL"; no swipes at all reads "-", so that the message never has a gap.
std::string SwipesText(const std::vector<SwapDirection>& swipes) {
    std::string out;
    for (SwapDirection d : swipes)
        out += DirectionName(d);
    return out.empty() ? "-" : out;
}

} // namespace

// Collects every fault instead of stopping at the first; an empty result means that the record
// keeps the rules.
std::vector<std::string> CheckStageRecord(const Stage& s, int colorMaterialCount) {
    std::vector<std::string> errors;
    const std::string pre = Prefix(s);
    auto error = [&](const std::string& text) { errors.push_back(pre + text); };

    if (s.colorCount < 1 || s.colorCount > colorMaterialCount)
        error("colorCount " + std::to_string(s.colorCount) + " is outside 1 to " +
              std::to_string(colorMaterialCount) + " (the colour materials)");
    // Powers and buildings are matched by position, one of each per colour, and CheckStageSolvable
    // indexes both lists by pair number. The signed cast keeps a negative colorCount from
    // comparing as a huge unsigned one.
    if (static_cast<int64_t>(s.powersIndex.size()) != s.colorCount)
        error("powersIndex has length " + std::to_string(s.powersIndex.size()) +
              " but colorCount is " + std::to_string(s.colorCount));
    if (static_cast<int64_t>(s.buildingIndex.size()) != s.colorCount)
        error("buildingIndex has length " + std::to_string(s.buildingIndex.size()) +
              " but colorCount is " + std::to_string(s.colorCount));

    const bool sizeOk = s.mapSize.x >= 1 && s.mapSize.x <= kMaxMapColumns && s.mapSize.y >= 1 &&
                        s.mapSize.y <= kMaxMapRows;
    if (!sizeOk)
        error("mapSize " + SizeText(s.mapSize) + " is outside 1 to " +
              std::to_string(kMaxMapColumns) + " columns and 1 to " + std::to_string(kMaxMapRows) +
              " rows");

    // Every named cell, with the field that names it; the six kinds share one map so that a
    // cell named twice is caught whichever lists name it.
    std::map<std::pair<int32_t, int32_t>, std::string> owner;
    // A cell off the map is reported and never enters owner, so owner holds only distinct cells on
    // the map. The first field to name a cell keeps it: if powersIndex[0] and obstacleIndex[2]
    // both name (3, 1), the error stands against obstacleIndex[2] and names powersIndex[0].
    auto place = [&](CellIndex c, const std::string& field, bool exclusive) {
        if (!InMap(s.mapSize, c)) {
            error(field + " " + CellText(c) + " lies outside the " + SizeText(s.mapSize) + " map");
            return;
        }
        if (!exclusive) return;
        auto [it, fresh] = owner.emplace(std::make_pair(c.x, c.y), field);
        if (!fresh) error(field + " " + CellText(c) + " is also named by " + it->second);
    };
    for (size_t i = 0; i < s.powersIndex.size(); ++i)
        place(s.powersIndex[i], Named("powersIndex", i), true);
    for (size_t i = 0; i < s.buildingIndex.size(); ++i)
        place(s.buildingIndex[i], Named("buildingIndex", i), true);
    for (size_t i = 0; i < s.obstacleIndex.size(); ++i)
        place(s.obstacleIndex[i], Named("obstacleIndex", i), true);
    for (size_t i = 0; i < s.emptyIndex.size(); ++i)
        place(s.emptyIndex[i], Named("emptyIndex", i), true);
    for (size_t i = 0; i < s.directionChangerIndex.size(); ++i)
        place(s.directionChangerIndex[i].index, Named("directionChangerIndex", i), true);
    for (size_t i = 0; i < s.teleportIndex.size(); ++i) {
        place(s.teleportIndex[i].index, Named("teleportIndex", i), true);
        // Exits and coins need only lie on the map: they may share a cell with each other or with
        // a listed kind, apart from the exit rule below.
        place(s.teleportIndex[i].exitIndex, Named("teleportIndex", i) + ".exitIndex", false);
    }
    for (size_t i = 0; i < s.coinIndex.size(); ++i)
        place(s.coinIndex[i], Named("coinIndex", i), false);

    // A runner that comes up on a power or a building stands on a cell the game treats as that
    // pair's (leaving a building disconnects it), which the slide search cannot follow.
    for (size_t i = 0; i < s.teleportIndex.size(); ++i) {
        const CellIndex e = s.teleportIndex[i].exitIndex;
        // This needs owner complete, so it follows the loops above. An exit off the map is not
        // found here and gets no second error.
        auto it = owner.find({e.x, e.y});
        if (it == owner.end()) continue;
        // The stored text has an index, as in "buildingIndex[1]", hence the prefix test. Powers
        // and buildings are placed first, so their names stay on a cell that another kind names
        // too.
        if (it->second.starts_with("powersIndex") || it->second.starts_with("buildingIndex"))
            error(Named("teleportIndex", i) + ".exitIndex " + CellText(e) + " lies on " +
                  it->second + "; a teleport may not come out on a power or a building");
    }

    // Number 0 counts too: stepping back from stage 1 reaches it.
    if (IsKeyStageNumber(s.stageNumber) && sizeOk) {
        int64_t plain = static_cast<int64_t>(s.mapSize.x) * s.mapSize.y;
        // Coins and teleport exits are not in owner and so take nothing away. A 3 x 3 map with 7
        // named cells leaves 9 - 7 = 2, one short of the 3 keys.
        plain -= static_cast<int64_t>(owner.size());
        if (plain < kKeysPerKeyStage)
            error("key stage has " + std::to_string(plain) + " DEFAULT cells but needs " +
                  std::to_string(kKeysPerKeyStage) + " for its keys");
    }
    return errors;
}

// Call this only for a record that passed CheckStageRecord, because the pair numbers index both
// lists below. One pair can give both warnings.
std::vector<std::string> CheckStageSolvable(const Stage& s) {
    std::vector<std::string> warnings;
    const std::string pre = Prefix(s);
    const StageSolution solution = SolveStage(s);
    for (const PairSolution& p : solution.pairs) {
        const std::string pair = "pair " + std::to_string(p.pair);
        if (!p.solvable)
            warnings.push_back(pre + pair + " cannot reach its building " +
                               CellText(s.buildingIndex[static_cast<size_t>(p.pair)]) +
                               " from its power " +
                               CellText(s.powersIndex[static_cast<size_t>(p.pair)]));
        if (p.trapped)
            warnings.push_back(pre + pair + " can be trapped: after swipes " +
                               SwipesText(p.trapSwipes) + " the arrows send it round for ever " +
                               "through " + CellText(p.trapCell));
    }
    return warnings;
}

StageCheckReport CheckStageList(const StageData& data, int colorMaterialCount) {
    StageCheckReport report;
    std::map<int32_t, size_t> firstAt;
    bool hasWrap = false;
    const auto& stages = data.Stages();
    for (size_t pos = 0; pos < stages.size(); ++pos) {
        const Stage& s = *stages[pos];
        // Noted before any record is skipped, so a refused record with this number still counts as
        // present.
        hasWrap = hasWrap || s.stageNumber == kWrapStageNumber;
        auto [it, fresh] = firstAt.emplace(s.stageNumber, pos);
        if (!fresh) {
            // Lookup by number finds the first one only.
            report.warnings.push_back(Prefix(s) + "the record at position " + std::to_string(pos) +
                                      " is never played: position " + std::to_string(it->second) +
                                      " has the same number");
            // Unplayable stages are kept by number, so a fault found in this duplicate would also
            // bar the first record, the one that is played.
            continue;
        } else if (s.stageNumber != static_cast<int32_t>(pos)) {
            report.warnings.push_back(Prefix(s) + "stands at position " + std::to_string(pos) +
                                      "; adding and swapping place records by number");
        }
        std::vector<std::string> errors = CheckStageRecord(s, colorMaterialCount);
        if (!errors.empty()) {
            report.unplayable.insert(s.stageNumber);
            report.errors.insert(report.errors.end(), errors.begin(), errors.end());
            continue;
        }
        // A key drawn where no runner passes could never be taken.
        if (IsKeyStageNumber(s.stageNumber)) {
            // Stricter than the count in CheckStageRecord: a stage with 5 plain cells, of which
            // runners pass over 2, gets through there and is refused here.
            const std::vector<bool> keyCells = KeyCells(s);
            const auto passable = std::count(keyCells.begin(), keyCells.end(), true);
            if (passable < kKeysPerKeyStage) {
                report.unplayable.insert(s.stageNumber);
                report.errors.push_back(Prefix(s) + "key stage has " + std::to_string(passable) +
                                        " plain cells a runner passes over but needs " +
                                        std::to_string(kKeysPerKeyStage) + " for its keys");
                continue;
            }
        }
        std::vector<std::string> warnings = CheckStageSolvable(s);
        report.warnings.insert(report.warnings.end(), warnings.begin(), warnings.end());
    }
    // This error concerns the list as a whole, so it adds no number to unplayable.
    if (!hasWrap)
        report.errors.push_back("Stage list: no record numbered " +
                                std::to_string(kWrapStageNumber) +
                                ", where play carries on after the last record");
    return report;
}

namespace {
// Every problem goes to the error log, the warnings marked as such.
CheckedStageList Checked(CheckedStageList out, int colorMaterialCount) {
    out.check = CheckStageList(out.data, colorMaterialCount);
    for (const std::string& e : out.check.errors)
        Log::Error(e);
    for (const std::string& w : out.check.warnings)
        Log::Error("Warning: " + w);
    return out;
}
} // namespace

// Fails only when the file cannot be read, is refused as a baked list or does not parse. A list
// with bad records still loads, and the caller must look in its check for the unplayable numbers.
Result<CheckedStageList> LoadStageList(const std::string& path, int colorMaterialCount) {
    auto bytes = ReadStageFileBytes(path);
    if (!bytes) {
        Log::Error("Stage list refused: " + bytes.Error());
        return Failure(bytes.Error());
    }
    // Must come before the parser, which is meant for the text form only.
    if (LooksBaked(*bytes)) return TrustBakedStageList(*bytes, path, colorMaterialCount);
    auto file = ParseStageList(*bytes).Within(path);
    if (!file) {
        Log::Error("Stage list refused: " + file.Error());
        return Failure(file.Error());
    }
    return Checked(CheckedStageList{std::move(file).Value(), {}}, colorMaterialCount);
}
