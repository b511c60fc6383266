// The load check: one broken rule per row, the list-wide rules, the solver's warnings, and the
// loader that logs them and keeps every record.
#include "stage/StageCheck.h"
#include "base/Log.h"
#include "solver/StageSketch.h"
#include "stage/StageFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>

namespace {

// The limit passed to the checks unless a row sets its own. It is the upper bound in the expected
// "1 to 8" messages, and the colorCount of 9 given to record 7 further down has to stay above it.
constexpr int kColors = 8;

// Two pairs, each solvable in three swipes around the other's building.
StagePtr Base(int32_t number = 12) {
    // The last string is row 0, so a is at (0, 0), B at (3, 0), b at (0, 2) and A at (3, 2) on a 4
    // x 3 map. A small letter is a power and its capital the building; a is pair 0 and b is pair
    // 1. The rows below name these cells by number, so moving a letter breaks their expected
    // messages.
    return Sketch(number, {"b..A", "....", "a..B"});
}

// One row of the table: spoil damages a fresh Base record, and error must then appear word for
// word among the errors returned.
struct Broken {
    const char* name;
    std::function<void(Stage&)> spoil;
    std::string error; // expected among the record's errors
    // False where one fault has to bring others with it, as on a map without rows, where no cell
    // can lie inside.
    bool only;         // and the only one
    // Lets a row move the limit instead of the record: MoreColoursThanMaterials spoils nothing and
    // allows 1 colour against the record's 2.
    int colors = kColors;
};

std::vector<Broken> BrokenRules() {
    return {
        {"TooManyPowers",
         [](Stage& s) {
             // (1, 1) is free and inside the map, so the third power breaks the length rule and no
             // other.
             s.powersIndex.push_back({1, 1});
         },
         "Stage 12: powersIndex has length 3 but colorCount is 2", true},
        {"TooFewBuildings", [](Stage& s) { s.buildingIndex.pop_back(); },
         "Stage 12: buildingIndex has length 1 but colorCount is 2", true},
        {"NoColours",
         [](Stage& s) {
             s.colorCount = 0;
             // Both lists are emptied to agree with a count of 0; left at length 2 they would add
             // two length errors and the row could not claim a single one.
             s.powersIndex.clear();
             s.buildingIndex.clear();
         },
         "Stage 12: colorCount 0 is outside 1 to 8 (the colour materials)", true},
        {"MoreColoursThanMaterials", [](Stage&) {},
         "Stage 12: colorCount 2 is outside 1 to 1 (the colour materials)", true, 1},
        {"TooManyColumns",
         [](Stage& s) {
             // One column past the limit of 10. Growing the map keeps the powers and buildings
             // inside it, so no cell errors join in.
             s.mapSize = {11, 3};
         },
         "Stage 12: mapSize 11 x 3 is outside 1 to 10 columns and 1 to 20 rows", true},
        {"TooManyRows",
         [](Stage& s) {
             s.mapSize = {4, 21};
         },
         "Stage 12: mapSize 4 x 21 is outside 1 to 10 columns and 1 to 20 rows", true},
        {"NoRows",
         [](Stage& s) {
             // With 0 rows the powers and buildings fall outside as well, which is why this row
             // does not ask for a single error.
             s.mapSize = {4, 0};
         },
         "Stage 12: mapSize 4 x 0 is outside 1 to 10 columns and 1 to 20 rows", false},
        {"PowerOutsideTheMap",
         [](Stage& s) {
             s.powersIndex[1] = {11, 3};
         },
         "Stage 12: powersIndex[1] (11, 3) lies outside the 4 x 3 map", true},
        {"BuildingBelowRowZero",
         [](Stage& s) {
             s.buildingIndex[0] = {1, -1};
         },
         "Stage 12: buildingIndex[0] (1, -1) lies outside the 4 x 3 map", true},
        {"ObstacleOutsideTheMap",
         [](Stage& s) {
             // Columns run from 0 to 3, so x = 4 equals the width and is the first one outside; a
             // check written with > instead of >= would let it through.
             s.obstacleIndex.push_back({4, 0});
         },
         "Stage 12: obstacleIndex[0] (4, 0) lies outside the 4 x 3 map", true},
        {"MissingCellOutsideTheMap",
         [](Stage& s) {
             s.emptyIndex.push_back({0, 3});
         },
         "Stage 12: emptyIndex[0] (0, 3) lies outside the 4 x 3 map", true},
        {"ArrowOutsideTheMap",
         [](Stage& s) {
             s.directionChangerIndex.emplace_back(SwapDirection::UP, CellIndex{-1, 1});
         },
         "Stage 12: directionChangerIndex[0] (-1, 1) lies outside the 4 x 3 map", true},
        {"TeleportExitOutsideTheMap",
         [](Stage& s) {
             // The entrance (1, 1) is valid. The message says .exitIndex so that a bad exit can be
             // told from a bad teleport cell.
             s.teleportIndex.emplace_back(CellIndex{1, 1}, CellIndex{4, 0});
         },
         "Stage 12: teleportIndex[0].exitIndex (4, 0) lies outside the 4 x 3 map", true},
        {"TeleportExitOnAnotherPairsBuilding",
         [](Stage& s) {
             s.teleportIndex.emplace_back(CellIndex{1, 1}, CellIndex{3, 0});
         },
         "Stage 12: teleportIndex[0].exitIndex (3, 0) lies on buildingIndex[1]; a teleport may "
         "not come out on a power or a building",
         true},
        {"TeleportExitOnItsOwnPairsBuilding",
         [](Stage& s) {
             // This first teleport is valid and pushes the faulty one to index 1, so the message
             // has to carry the real list position.
             s.teleportIndex.emplace_back(CellIndex{1, 1}, CellIndex{2, 2});
             s.teleportIndex.emplace_back(CellIndex{1, 2}, CellIndex{3, 2});
         },
         "Stage 12: teleportIndex[1].exitIndex (3, 2) lies on buildingIndex[0]; a teleport may "
         "not come out on a power or a building",
         true},
        {"TeleportExitOnAPower",
         [](Stage& s) {
             s.teleportIndex.emplace_back(CellIndex{1, 1}, CellIndex{0, 2});
         },
         "Stage 12: teleportIndex[0].exitIndex (0, 2) lies on powersIndex[1]; a teleport may "
         "not come out on a power or a building",
         true},
        {"CoinOutsideTheMap",
         [](Stage& s) {
             s.coinIndex.push_back({2, 3});
         },
         "Stage 12: coinIndex[0] (2, 3) lies outside the 4 x 3 map", true},
        {"ObstacleOnABuilding",
         [](Stage& s) {
             s.obstacleIndex.push_back({3, 2});
         },
         "Stage 12: obstacleIndex[0] (3, 2) is also named by buildingIndex[0]", true},
        {"PowerOnAPower", [](Stage& s) { s.powersIndex[1] = s.powersIndex[0]; },
         "Stage 12: powersIndex[1] (0, 0) is also named by powersIndex[0]", true},
        {"TeleportOnAnArrow",
         [](Stage& s) {
             // One shared cell gives one error, filed under the teleport and pointing at the
             // arrow, with no second error the other way round.
             s.directionChangerIndex.emplace_back(SwapDirection::UP, CellIndex{1, 1});
             s.teleportIndex.emplace_back(CellIndex{1, 1}, CellIndex{2, 1});
         },
         "Stage 12: teleportIndex[0] (1, 1) is also named by directionChangerIndex[0]", true},
        {"MissingCellNamedTwice",
         [](Stage& s) {
             s.emptyIndex = {{1, 1}, {1, 1}};
         },
         "Stage 12: emptyIndex[1] (1, 1) is also named by emptyIndex[0]", true},
        {"KeyStageWithTwoPlainCells",
         [](Stage& s) {
             s.stageNumber = 10;
             // Of the 12 cells, 4 hold powers and buildings and 6 become obstacles. That leaves
             // (0, 1) and (2, 2), one short of the 3 needed.
             s.obstacleIndex = {{1, 0}, {2, 0}, {1, 1}, {2, 1}, {3, 1}, {1, 2}};
         },
         "Stage 10: key stage has 2 DEFAULT cells but needs 3 for its keys", true},
        {"StageZeroIsAKeyStageToo",
         [](Stage& s) {
             s.stageNumber = 0;
             // Missing cells use up plain cells just as obstacles do: 12 - 4 - 7 leaves only (2,
             // 2).
             s.emptyIndex = {{1, 0}, {2, 0}, {1, 1}, {2, 1}, {3, 1}, {1, 2}, {0, 1}};
         },
         "Stage 0: key stage has 1 DEFAULT cells but needs 3 for its keys", true},
    };
}

TEST(StageRecordCheck, ReportsEachBrokenRuleWithItsRecordAndField) {
    for (const Broken& b : BrokenRules()) {
        SCOPED_TRACE(b.name);
        // Each row gets its own record, so damage done by one spoil cannot leak into the next.
        StagePtr s = Base();
        b.spoil(*s);
        std::vector<std::string> errors = CheckStageRecord(*s, b.colors);
        EXPECT_NE(std::find(errors.begin(), errors.end(), b.error), errors.end())
            << (errors.empty() ? "no errors" : errors[0]);
        if (b.only) {
            EXPECT_EQ(errors.size(), 1u);
        }
    }
}

TEST(StageRecordCheck, AcceptsWhatTheRulesAllow) {
    // The additions below leave (1, 1) as the only plain cell, so the number must not be that of a
    // key stage: 0 or 10 would be refused for having too few.
    StagePtr s = Base(21);
    // A coin may lie on any cell, a teleport may come out on any cell but a power or a
    // building (its own cell, an arrow, an obstacle, a missing cell), an arrow may be inert.
    s->coinIndex = {{0, 0}, {3, 2}, {1, 1}, {1, 1}};
    s->obstacleIndex = {{2, 0}};
    s->emptyIndex = {{1, 0}};
    s->teleportIndex.emplace_back(CellIndex{1, 2}, CellIndex{2, 1});
    s->teleportIndex.emplace_back(CellIndex{2, 2}, CellIndex{2, 2});
    s->teleportIndex.emplace_back(CellIndex{0, 1}, CellIndex{2, 0});
    s->teleportIndex.emplace_back(CellIndex{3, 1}, CellIndex{1, 0});
    // This arrow lies on the exit of the first teleport. Exits do not count as naming a cell, so
    // the two do not clash.
    s->directionChangerIndex.emplace_back(SwapDirection::NONE, CellIndex{2, 1});
    EXPECT_TRUE(CheckStageRecord(*s, kColors).empty());
    // Twenty rows of ten columns meet both size limits exactly. The sketch yields a power and a
    // building on every row, so the lists are cut to one pair and colorCount is set to match.
    StagePtr largest = Sketch(30, std::vector<std::string>(20, "a........A"));
    largest->powersIndex.resize(1);
    largest->buildingIndex.resize(1);
    largest->colorCount = 1;
    EXPECT_TRUE(CheckStageRecord(*largest, 1).empty());
}

// Records 0..count-1, all playable.
StageData GoodList(int count = 32) {
    // Each number equals the count at the moment of adding, so every record is appended and stands
    // at the position of its number.
    StageData d;
    for (int i = 0; i < count; ++i)
        d.AddStageInfo(Base(i));
    return d;
}

TEST(StageListCheck, ACleanListHasNoFindings) {
    StageCheckReport r = CheckStageList(GoodList(), kColors);
    EXPECT_TRUE(r.Clean());
    EXPECT_TRUE(r.unplayable.empty());
}

TEST(StageListCheck, NeedsARecordNumberedThirtyOne) {
    // 31 records are numbered 0 to 30, so 31 is the first one absent. The fault belongs to the
    // list, hence no record is marked unplayable.
    StageCheckReport r = CheckStageList(GoodList(31), kColors);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0],
              "Stage list: no record numbered 31, where play carries on after the last record");
    EXPECT_TRUE(r.unplayable.empty());
}

TEST(StageListCheck, MarksBrokenRecordsUnplayableAndKeepsCheckingTheRest) {
    StageData d = GoodList();
    // GetStageInfo hands out the shared record, so this edit changes the one in the list.
    d.GetStageInfo(3)->obstacleIndex.push_back({9, 9});
    d.GetStageInfo(7)->colorCount = 9;
    StageCheckReport r = CheckStageList(d, kColors);
    EXPECT_EQ(r.unplayable, (std::set<int32_t>{3, 7}));
    EXPECT_EQ(r.errors.size(), 4u); // 7 breaks the colour limit and both list lengths
    EXPECT_TRUE(r.warnings.empty());
}

TEST(StageListCheck, WarnsOfUnsolvablePairsAndTrapsWithoutRefusing) {
    StageData d = GoodList();
    // 5 is below the count of 32, so this replaces the good record 5. The building at (0, 2) is
    // shut in by the # cells beside and below it.
    d.AddStageInfo(Sketch(5, {"A#..", "##..", "..a."}));
    // A swipe right passes > at (1, 0) and reaches < at (3, 0), which sends the runner back to >,
    // and so on without end. Up and then right still reaches A, so the trap is the only finding.
    d.AddStageInfo(Sketch(6, {"...A", "a>.<"}));
    StageCheckReport r = CheckStageList(d, kColors);
    EXPECT_TRUE(r.errors.empty());
    EXPECT_TRUE(r.unplayable.empty());
    EXPECT_EQ(r.warnings,
              (std::vector<std::string>{
                  "Stage 5: pair 0 cannot reach its building (0, 2) from its power (2, 0)",
                  "Stage 6: pair 0 can be trapped: after swipes R the arrows send it round for "
                  "ever through (1, 0)"}));
}

TEST(StageListCheck, WarnsOfNumbersThatDoNotMatchTheirPlace) {
    StageData d = GoodList();
    d.AddStageInfo(Base(40)); // appended at position 32
    d.AddStageInfo(Base(40)); // appended again: never found by number
    StageCheckReport r = CheckStageList(d, kColors);
    EXPECT_TRUE(r.errors.empty());
    // The record at position 33 is out of place too, but it gets only the duplicate warning.
    EXPECT_EQ(r.warnings,
              (std::vector<std::string>{
                  "Stage 40: stands at position 32; adding and swapping place records by number",
                  "Stage 40: the record at position 33 is never played: position 32 has the "
                  "same number"}));
}

TEST(LoadStageList, LogsEveryProblemAndKeepsEveryRecord) {
    StageData d = GoodList();
    // Saving does not apply the stage rules, so a broken record can reach the file and be met
    // again on loading.
    d.GetStageInfo(4)->mapSize = {11, 3};
    d.AddStageInfo(Sketch(9, {"A#..", "##..", "..a."}));
    const std::string path =
        (std::filesystem::temp_directory_path() / "gridglow_check_test.json").string();
    ASSERT_TRUE(SaveStageFile(path, d).Ok());
    // Capture starts after the list is built and saved, so the count of lines at the end covers
    // the load alone.
    LogCapture log;
    auto load = LoadStageList(path, kColors);
    // Deleted before the assertions, since a failing ASSERT leaves the test at once and would
    // leave the file behind.
    std::remove(path.c_str());
    ASSERT_TRUE(load.Ok());
    EXPECT_EQ(load->data.GetTotalStageCount(), 32);
    EXPECT_EQ(load->check.unplayable, (std::set<int32_t>{4}));
    EXPECT_TRUE(
        log.ContainsError("Stage 4: mapSize 11 x 3 is outside 1 to 10 columns and 1 to 20 rows"));
    EXPECT_TRUE(log.ContainsError(
        "Warning: Stage 9: pair 0 cannot reach its building (0, 2) from its power (2, 0)"));
    // Warnings are logged at Error level too, told apart only by their prefix: one error for
    // record 4 and one warning for record 9 make 2.
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 2u);
}

TEST(LoadStageList, RefusesAnUnreadableFile) {
    LogCapture log;
    auto load = LoadStageList("/nonexistent/stages.json", kColors);
    EXPECT_FALSE(load.Ok());
    EXPECT_TRUE(log.ContainsError("Stage list refused: cannot read /nonexistent/stages.json"));
}

} // namespace

// Keys are drawn only where a runner slides on a way home; a key stage needs three such cells.
TEST(StageRecordCheck, AKeyStageNeedsThreePlainCellsARunnerPasses) {
    StageData list;
    // Record 10: the building is next to the power; row 1 can be reached, but no way home
    // leads back from it, so a key there could be taken only by a runner that never connects.
    list.AddStageInfo(Sketch(10, {"...", "aA#"}));
    // Row 1 has three plain cells, so the simple count is met and only the check of the cells
    // passed on a way home can refuse the record.
    auto report = CheckStageList(list, 8);
    // The list holds one record and so lacks number 31 as well; the expected error is therefore
    // searched for instead of compared with the whole list.
    bool refused = false;
    for (const auto& e : report.errors)
        refused |=
            e.find("Stage 10: key stage has 0 plain cells a runner passes over but needs 3") !=
            std::string::npos;
    EXPECT_TRUE(refused);
    EXPECT_EQ(report.unplayable.count(10), 1u);
}
