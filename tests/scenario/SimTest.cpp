// The scenario runner as a designer or CI uses it: every shipped stage solved through the real
// game, and bad scripts refused with exit status 2.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "board/solver/PairGraph.h"
#include "board/solver/Solver.h"
#include "stage/StageFile.h"

#include <set>

#include "support/SimRun.h"

// Walks each pair's solution from its power cell, swipe by swipe, collects the cells crossed and
// counts the coins lying on them. The replay compares this count with the coins the game says it
// picked up, so the expected number comes from the solver and not from the game itself.
int CoinsOnSolutions(const Stage& s) {
    const BoardGrid grid(s);
    // A set, because two swipes or two pairs may cross the same cell and its coin can be picked up
    // only once.
    std::set<std::pair<int32_t, int32_t>> crossed;
    for (size_t k = 0; k < s.powersIndex.size(); ++k) {
        CellIndex at = s.powersIndex[k];
        for (SwapDirection d : SolvePair(grid, at, static_cast<int32_t>(k)).swipes) {
            const SwipeOutcome o = ApplySwipe(grid, at, d, static_cast<int32_t>(k));
            for (CellIndex c : CrossedCells(grid, at, o))
                crossed.insert({c.x, c.y});
            // The next swipe starts where this one ended. This has to come after CrossedCells,
            // which still needs the cell the swipe started from.
            at = o.cell;
        }
    }
    int coins = 0;
    for (CellIndex c : s.coinIndex)
        coins += crossed.count({c.x, c.y}) ? 1 : 0;
    return coins;
}

// The shipped list is replayed in eight parts (record numbers modulo 8), so that CTest can run
// them side by side however long the list grows.
constexpr int kReplayParts = 8;

// The parameter is the remainder a part takes: with eight parts, part 3 plays records 3, 11, 19
// and so on.
class SimReplay : public ::testing::TestWithParam<int> {};

// Each record is played in a runner process of its own. A failed ASSERT ends the whole part, so
// its later stages are not played, while a failed EXPECT lets the loop go on to the next stage.
TEST_P(SimReplay, SolvesEveryShippedStageThroughTheGame) {
    auto list = LoadStageFile(std::string(GRIDGLOW_ASSET_DIR) + "/stages.json");
    ASSERT_TRUE(list.Ok()) << list.Error();
    // A floor on the list's length, so that a list cut short cannot pass merely by giving the loop
    // less to play.
    ASSERT_GE(list->GetTotalStageCount(), 201);
    for (auto& record : list->Stages()) {
        int n = record->stageNumber;
        if (n % kReplayParts != GetParam()) continue;
        // The seed follows the record number, so a failing stage can be run again alone with the
        // same arguments. Stage 0 gets seed 1.
        std::string args = "--seed " + std::to_string(n + 1) +
                           " --pref CurrentStageNum=" + std::to_string(n) +
                           " --pref StageNum=" + std::to_string(n);
        SimRun r =
            Sim(args, "{\"wait\": 1}\n{\"select\": 0}\n{\"solve\": true}\n{\"dump\": true}\n");
        ASSERT_EQ(r.status, 0) << "stage " << n << "\n" << r.raw.substr(0, 2000);
        ASSERT_FALSE(r.lines.empty());
        // The script ends with the dump, so the last line printed has to be the dump.
        const auto& dump = r.lines.back()["dump"];
        EXPECT_EQ(dump["state"], "CLEAR") << "stage " << n;
        EXPECT_EQ(dump["connected"], record->colorCount) << "stage " << n;
        // Both stage preferences started at n, so n + 1 shows that the clear moved the progress on
        // by exactly one.
        EXPECT_EQ(dump["stageNum"], n + 1) << "stage " << n;
        EXPECT_EQ(dump["interface"]["screens"]["clearWord"], true) << "stage " << n;
        // The coins the solutions pass over are picked up on the way.
        EXPECT_EQ(dump["coin"]["current"], CoinsOnSolutions(*record)) << "stage " << n;
        int clears = 0;
        // The key is tested before it is read, because operator[] on a non-const JSON object would
        // add a missing key as null.
        for (auto& l : r.lines)
            clears += l.contains("event") && l["event"] == "clear";
        EXPECT_EQ(clears, 1) << "stage " << n;
    }
}

// Range leaves out its end, giving 0 to 7. It must use the same constant as the modulo in the
// test, or some records would be played by no part.
INSTANTIATE_TEST_SUITE_P(Shipped, SimReplay, ::testing::Range(0, kReplayParts));

TEST(Sim, EveryLineCarriesTheVirtualTimeAndTheDocumentedKeys) {
    SimRun r =
        Sim("--seed 3 --pref Coin=4", "{\"wait\": 1}\n{\"select\": 0}\n{\"wait\": 1}\n{\"swipe\": "
                                      "\"left\"}\n{\"wait\": 0.5}\n{\"dump\": true}\n");
    ASSERT_EQ(r.status, 0);
    // Each flag is raised by any one matching line, so the test does not depend on the order or
    // number of the lines between.
    bool sawScene = false, sawTry = false, sawLog = false, sawHaptic = false, sawPref = false;
    double last = 0;
    for (auto& l : r.lines) {
        ASSERT_TRUE(l.contains("t"));
        // Equal times are allowed, since several lines may be printed at the same virtual moment;
        // only a step backwards fails.
        EXPECT_GE(l["t"].get<double>(), last);
        last = l["t"].get<double>();
        sawScene |= l.contains("scene") && l["index"] == 1;
        sawTry |= l.contains("event") && l["event"] == "try" && l["params"]["stage"] == 1;
        sawLog |= l.contains("log") && l["level"] == "info";
        sawHaptic |= l.contains("haptic");
        sawPref |= l.contains("pref") && l["pref"] == "Coin" && l["value"] == 4;
    }
    EXPECT_TRUE(sawScene && sawTry && sawLog && sawPref);
    EXPECT_TRUE(sawHaptic) << "a swipe that moved the runner pulses on arrival";
    const auto& d = r.lines.back()["dump"];
    for (const char* key : {"state", "stageNum", "coin", "key", "boardStage", "currentStageNum",
                            "selected", "runners", "lines", "cells"})
        EXPECT_TRUE(d.contains(key)) << key;
    EXPECT_EQ(d["coin"]["total"], 4);
}

TEST(Sim, BadScriptsAndOptionsExitWithTwo) {
    struct Case {
        const char* args;
        const char* script;
    };
    // A case with a bad option has an empty script, so the refusal can only come from the option.
    // The solve case is a valid command sent with no select or lobby tap before it.
    for (Case c :
         {Case{"", "{\"fly\": 1}\n"}, Case{"", "not json\n"}, Case{"", "{\"wait\": \"x\"}\n"},
          Case{"", "{\"swipe\": \"sideways\"}\n"}, Case{"", "{\"solve\": true}\n"},
          Case{"--screen 0x0", ""}, Case{"--pref Coin=abc", ""},
          Case{"--stages /nonexistent.json", ""}, Case{"--bogus", ""}, Case{"--safe-area 1,2", ""},
          Case{"--safe-area -1,0,0,0", ""}, Case{"--safe-area 1,2,3,4x", ""}}) {
        SimRun r = Sim(c.args, c.script);
        EXPECT_EQ(r.status, 2) << c.args << " / " << c.script;
    }
}

TEST(Sim, ReportingSettingsTakeOnlyHostNamesAndPaths) {
    struct Case {
        const char* setting;
        int status;
    };
    // Hosts with an empty label, a label starting or ending in a hyphen, an underscore or a slash
    // are refused. A path must start with a slash and have no empty part, closing slash or query,
    // though a wholly empty path is taken.
    for (Case c :
         {Case{"reportHost=127.0.0.1", 0}, Case{"reportHost=reports.example.com", 0},
          Case{"reportHost=a-b.c", 0}, Case{"reportHost=-bad", 2}, Case{"reportHost=bad-", 2},
          Case{"reportHost=a..b", 2}, Case{"reportHost=a.", 2}, Case{"reportHost=a_b", 2},
          Case{"reportHost=evil.com/x", 2}, Case{"eventsPath=/events", 0},
          Case{"eventsPath=/v1/play.events", 0}, Case{"eventsPath=", 0},
          Case{"eventsPath=events", 2}, Case{"eventsPath=/a//b", 2}, Case{"eventsPath=/a/", 2},
          Case{"eventsPath=/a?b=1", 2}}) {
        SimRun r = Sim(std::string("--setting ") + c.setting, "{\"wait\": 0.1}\n");
        EXPECT_EQ(r.status, c.status) << c.setting;
    }
}

TEST(Sim, ScriptErrorsNameTheLineAndTheCommand) {
    struct Case {
        const char* script;
        const char* message;
    };
    for (Case c : {Case{"{\"wait\": 1}\n\n{\"swipe\": \"sideways\"}\n", "script line 3 (swipe): "},
                   Case{"{\"wait\": 1}\n{\"select\": 5}\n", "script line 2 (select): "},
                   Case{"{\"tap\": \"noSuchButton\"}\n", "script line 1 (tap): "},
                   Case{"{\"wait\": 0}\n{\"fly\": 1}\n", "script line 2: unknown command"}}) {
        SimRun r = Sim("--seed 1", c.script);
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_NE(r.err.find(std::string("gridglow-sim: ") + c.message), std::string::npos)
            << c.script << " gave: " << r.err;
    }
}

// Plays one single-pair shipped stage to its clear; the last dump.
nlohmann::json SolvedDump(const std::string& extra) {
    SimRun r = Sim("--seed 7 --stage 3 " + extra,
                   "{\"wait\": 1}\n{\"tap\": \"lobby\"}\n{\"wait\": 1}\n{\"solve\": "
                   "true}\n{\"dump\": true}\n");
    // EXPECT and not ASSERT, because ASSERT returns without a value and so compiles only in void
    // functions.
    EXPECT_EQ(r.status, 0) << r.err;
    auto dumps = r.Dumps();
    // With no dump the caller gets an empty object, whose missing state then fails its check for
    // CLEAR, where back() on an empty list would be undefined.
    return dumps.empty() ? nlohmann::json::object() : dumps.back();
}

// Runs the same seed and stage twice, with and without paint mode, so that cell i is the same cell
// in both dumps. The white cells of the line run then tell which cells of the paint run were
// crossed.
TEST(Sim, PaintModeColoursTheCrossedCellsInTheRunnersColourAndDrawsNoLine) {
    nlohmann::json line = SolvedDump(""), paint = SolvedDump("--paint");
    ASSERT_EQ(line["state"], "CLEAR");
    ASSERT_EQ(paint["state"], "CLEAR");
    EXPECT_EQ(line["lines"].size(), 1u);
    EXPECT_TRUE(paint["lines"].empty()) << "paint mode draws no line";
    // In line mode the crossed cells turn white; in paint mode the same cells take one colour,
    // the runner's, which no cell left uncrossed has.
    ASSERT_EQ(line["cells"].size(), paint["cells"].size());
    std::set<std::string> crossed, untouched;
    for (size_t i = 0; i < line["cells"].size(); ++i) {
        const auto& colour = paint["cells"][i]["color"];
        (line["cells"][i]["color"] == "#ffffff" ? crossed : untouched).insert(colour);
    }
    // Must hold before the set's first element is read below.
    ASSERT_EQ(crossed.size(), 1u) << "every crossed cell has the runner's colour";
    EXPECT_NE(*crossed.begin(), "#ffffff");
    EXPECT_EQ(untouched.count(*crossed.begin()), 0u);
}

TEST(Sim, RecordingModeJumpsAStageEachWayAndWrapsPastTheLastRecordToTheFirst) {
    const char* script = "{\"wait\": 1}\n{\"tap\": \"lobby\"}\n{\"wait\": 6}\n{\"dump\": true}\n"
                         "{\"tap\": \"stageSkipNext\"}\n{\"wait\": 1}\n{\"dump\": true}\n"
                         "{\"tap\": \"stageSkipPrev\"}\n{\"wait\": 1}\n{\"dump\": true}\n";
    auto list = LoadStageFile(std::string(GRIDGLOW_ASSET_DIR) + "/stages.json");
    ASSERT_TRUE(list.Ok()) << list.Error();
    // Read from the shipped list, so the wrap is still tested at its end when stages are added.
    const int last = list->Stages().back()->stageNumber;
    SimRun r = Sim("--seed 7 --stage " + std::to_string(last) + " --video-record", script);
    ASSERT_EQ(r.status, 0) << r.err;
    auto d = r.Dumps();
    ASSERT_EQ(d.size(), 3u);
    const auto& buttons = d[0]["interface"]["buttons"];
    EXPECT_TRUE(buttons["stageSkipNext"]["shown"]);
    EXPECT_TRUE(buttons["stageSkipPrev"]["shown"]);
    EXPECT_EQ(buttons["skipButton"]["x"], 185.0) << "the skip never slides in while recording";
    EXPECT_EQ(d[0]["boardStage"], last);
    // The jump counts the stage as cleared; past the last record it wraps to record 1.
    EXPECT_EQ(d[1]["stageNum"], last + 1);
    // Progress and board part ways here. If the last record is 200, the jump makes stageNum 201
    // while the board shows record 1; jumping back gives stageNum 200 and board 0, not board 200.
    EXPECT_EQ(d[1]["boardStage"], 1);
    EXPECT_EQ(d[2]["stageNum"], last);
    EXPECT_EQ(d[2]["boardStage"], 0);
    int clears = 0;
    for (auto& l : r.lines)
        clears += l.contains("event") && l["event"] == "clear";
    EXPECT_EQ(clears, 0) << "a jump sends no clear event";

    // Outside recording mode the jumps are not there to tap.
    SimRun plain = Sim("--seed 7 --stage 40", "{\"wait\": 1}\n{\"tap\": \"stageSkipNext\"}\n");
    // Tapping a button that exists but is hidden is no script error: the run goes on and reports
    // the tap as ignored. A name that no button has ends with status 2 instead.
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_FALSE(plain.lines.empty());
    EXPECT_EQ(plain.lines.back()["ignored"], "hidden");
}

// The wall clock and zone given at start and moved by the script; the data folder carries the
// retention stamp into the next run.
TEST(Sim, SetsAndMovesTheWallClockAndZone) {
    // The process id keeps test processes running side by side out of each other's data folder.
    auto data = std::filesystem::temp_directory_path() /
                ("gridglow-simclock-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    // Ends with the clock option still open, so each run adds its own start time.
    std::string at = "--data-dir " + data.string() + " --tz Asia/Seoul --clock ";
    SimRun r =
        Sim(at + "2026-12-24T23:59:30", "{\"wait\": 1}\n{\"clock\": \"2026-12-25T00:00:31\"}\n"
                                        "{\"tz\": \"America/New_York\"}\n"
                                        "{\"restart\": true}\n{\"tz\": \"UTC\"}\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(
        r.raw.find("\"event\":\"try\",\"value\":1.0,\"params\":{\"retention\":0,\"stage\":1}"),
        std::string::npos);
    // Changing the zone keeps the instant and moves only the local reading: 00:00:31 on the 25th
    // in Seoul (UTC+9) is 15:00:31 on the 24th in UTC and 10:00:31 in New York (UTC-5 in
    // December).
    std::vector<std::pair<std::string, std::string>> clocks;
    for (auto& l : r.lines)
        if (l.contains("clock")) clocks.emplace_back(l["clock"], l["tz"]);
    using C = std::pair<std::string, std::string>;
    // A restart carries the set clock and zone on.
    EXPECT_EQ(clocks, (std::vector<C>{{"2026-12-25T00:00:31", "Asia/Seoul"},
                                      {"2026-12-24T10:00:31", "America/New_York"},
                                      {"2026-12-24T15:00:31", "UTC"}}));

    // This run starts only 61 seconds after the first one did, but past midnight in Seoul.
    // Retention 1 therefore shows that calendar days are counted, not spans of 24 hours.
    SimRun next = Sim(at + "2026-12-25T00:00:31", "{\"wait\": 1}\n");
    ASSERT_EQ(next.status, 0) << next.err;
    EXPECT_NE(next.raw.find("\"params\":{\"retention\":1,\"stage\":1}"), std::string::npos);
    std::filesystem::remove_all(data);

    // An unknown zone, a day that does not exist, a path in place of a zone name, and a time with
    // a space for the T and no seconds.
    for (auto [args, script] : std::vector<std::pair<std::string, std::string>>{
             {"--tz Nowhere/Land", ""},
             {"--clock 2026-02-30T00:00:00", ""},
             {"", "{\"tz\": \"../etc/passwd\"}\n"},
             {"", "{\"clock\": \"2026-12-24 10:00\"}\n"},
         }) {
        SimRun bad = Sim(args, script);
        EXPECT_EQ(bad.status, 2) << args << script;
        EXPECT_FALSE(bad.err.empty()) << args << script;
    }
}
