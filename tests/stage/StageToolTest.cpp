// The designers' stage tool as a program: its exit codes and what it prints.
#include "solver/StageSketch.h"
#include "stage/StageFile.h"
#include "stage/ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// Runs the stage tool as a child process and compares its exit code and merged output, and the
// files it writes, with what each case expects. A typical test builds records from small text
// sketches, saves them to a temp file, passes that path on the command line and deletes the file
// once the result is in memory. Exit 0 stands for success, 1 for a list with problems or a refused
// operation, and 2 for arguments or inputs the tool cannot use. The tests of list-changing
// operations work on a throwaway pair of files that they read back afterwards.
ToolRun Tool(const std::string& args) {
    const std::string tool =
        std::string(GRIDGLOW_TEST_BIN_DIR) + "/gridglow-stages/gridglow-stages";
    // Checked here so that an unbuilt target is named outright. The empty result keeps exit at -1,
    // which matches none of the codes the tests expect.
    if (!std::filesystem::exists(tool)) {
        ADD_FAILURE() << "build the gridglow-stages target first: " << tool;
        return {};
    }
    return RunTool(tool, args);
}

// Per process: other builds of these tests (another preset, another checkout) share /tmp and run
// at the same time.
std::string Temp(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "_" + name))
        .string();
}

TEST(StageTool, ValidatesTheShippedListClean) {
    // With no list named, the tool checks its default one, which has to pass without even a
    // warning.
    ToolRun r = Tool("validate");
    EXPECT_EQ(r.exit, 0) << r.out;
    EXPECT_NE(r.out.find("0 errors, 0 warnings"), std::string::npos) << r.out;
}

TEST(StageTool, ValidatePrintsEachProblemAndExitsOne) {
    StageData d;
    d.AddStageInfo(Sketch(0, {"a..A"}));
    // The building in the top left corner has a block to its right and another below it, so no
    // route leads in. That gives the warning, while the missing record 31 gives the error.
    d.AddStageInfo(Sketch(1, {"A#..", "##..", "..a."}));
    const std::string path = Temp("gridglow_tool_problems.json");
    ASSERT_TRUE(SaveStageFile(path, d).Ok());
    ToolRun r = Tool("validate " + path);
    // The output is already held in r, so the file can go before the checks.
    std::remove(path.c_str());
    EXPECT_EQ(r.exit, 1);
    EXPECT_NE(r.out.find("error: Stage list: no record numbered 31"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("warning: Stage 1: pair 0 cannot reach its building"), std::string::npos)
        << r.out;
}

TEST(StageTool, RefusesBadUsageAndUnreadableFilesWithExitTwo) {
    // In order: no command, an unknown one, a missing option, a stage that is not a number, one
    // list too many, a file that does not exist, a number the list lacks, and an unknown flag.
    for (const char* args : {"", "frobnicate", "render", "render --stage x", "validate a b",
                             "validate /nonexistent.json", "solve --stage 999", "list --bogus"}) {
        SCOPED_TRACE(args);
        ToolRun r = Tool(args);
        EXPECT_EQ(r.exit, 2) << r.out;
        EXPECT_NE(r.out.find("gridglow-stages: "), std::string::npos) << r.out;
    }
}

TEST(StageTool, SolvesListsAndRendersOneRecord) {
    StageData d;
    // The first string is the top row: a starts at column 0 of row 0, and A stands at column 3 of
    // row 1, directly above the end of the arrow's lane.
    d.AddStageInfo(Sketch(1, {"#.$A", "a>.."}));
    const std::string path = Temp("gridglow_tool_one.json");
    ASSERT_TRUE(SaveStageFile(path, d).Ok());
    ToolRun solve = Tool("solve " + path + " --stage 1");
    ToolRun list = Tool("list " + path);
    ToolRun render = Tool("render " + path + " --stage 1");
    // All three commands read the same file, so it is removed only after the last of them.
    std::remove(path.c_str());
    // Right runs onto the arrow, which sends the runner on to the edge; up reaches the building.
    EXPECT_NE(solve.out.find("Stage 1 pair 0: 2 swipes: RIGHT UP"), std::string::npos) << solve.out;
    // The shortest swipes and the model player's average: from the arrow's far end the building
    // is in sight, and left from there only brings the runner back, so 2 swipes either way.
    EXPECT_NE(list.out.find("    1  4x2         1         1      1         0     1       0 2       "
                            "            2.0  \n"),
              std::string::npos)
        << list.out;
    // Row 1 is drawn above row 0.
    EXPECT_NE(render.out.find("  1  #  .  .$ A \n  0  a  >  .  . \n"), std::string::npos)
        << render.out;
    EXPECT_EQ(render.exit, 0);
}

TEST(StageTool, ListAndSolveWriteJson) {
    StageData d;
    // From a at the right of row 0, LEFT stops at column 1 against the block, UP moves to row 1
    // and LEFT reaches A: 3 swipes.
    d.AddStageInfo(Sketch(0, {"A..#", "#..a"}));
    // The block between the two makes this pair unsolvable. It shows up as -1 in the list and is
    // what turns the solve run's exit code into 1.
    d.AddStageInfo(Sketch(1, {"a#A"}));
    const std::string path = Temp("gridglow_tool_json.json");
    ASSERT_TRUE(SaveStageFile(path, d).Ok());
    ToolRun list = Tool("list " + path + " --json");
    ToolRun solve = Tool("solve " + path + " --json");
    std::remove(path.c_str());
    // Passing false makes a bad parse return a discarded value instead of throwing, so the next
    // check can print the text. Standard error is merged into that text, so a stray message there
    // would also break the parse.
    const auto listed = nlohmann::json::parse(list.out, nullptr, false);
    ASSERT_FALSE(listed.is_discarded()) << list.out;
    // This has to stop the test on a mismatch, because indexing a const JSON array past its end is
    // undefined.
    ASSERT_EQ(listed["stages"].size(), 2u);
    const auto& first = listed["stages"][0];
    EXPECT_EQ(first["stageNumber"], 0);
    EXPECT_EQ(first["keyStage"], true);
    EXPECT_EQ(first["shortestSwipes"], 3);
    // Left, then up or right and back: worked out in the solver's tests as 4.
    EXPECT_EQ(first["expectedSwipes"], 4.0);
    EXPECT_EQ(listed["stages"][1]["shortestSwipes"], -1);

    EXPECT_EQ(solve.exit, 1) << solve.out;
    const auto solved = nlohmann::json::parse(solve.out, nullptr, false);
    ASSERT_FALSE(solved.is_discarded()) << solve.out;
    EXPECT_EQ(solved["clean"], false);
    EXPECT_EQ(solved["stages"][0]["pairs"][0]["swipes"],
              nlohmann::json::parse(R"(["LEFT", "UP", "LEFT"])"));
    EXPECT_EQ(solved["stages"][1]["pairs"][0]["solvable"], false);
}

// Binary mode keeps line endings untouched, so two files can be compared byte for byte. A file
// that cannot be opened reads as an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(StageTool, TheShippedListIsWhatSeedOneGenerates) {
    const std::string path = Temp("gridglow_tool_seed1.json");
    // Only the seed is given, so the tool's default length and settings must also match those
    // behind the shipped list.
    ToolRun r = Tool("generate --seed 1 --out " + path);
    EXPECT_EQ(r.exit, 0) << r.out;
    EXPECT_EQ(ReadAll(path), ReadAll(std::string(GRIDGLOW_ASSET_DIR) + "/stages.json"))
        << "the generator or the curve changed: regenerate assets/stages.json";
    std::remove(path.c_str());
}

TEST(StageTool, GenerateKeepsHandMadeRecordsAsWrittenInTheirPlaces) {
    StageData hand;
    // Numbers 4 and 7 leave gaps before, between and after them, which the generator has to fill
    // around the kept records.
    hand.AddStageInfo(Sketch(4, {"A#..", "....", "#..a"}));
    hand.AddStageInfo(Sketch(7, {"a..", ".#.", "..A"}));
    const std::string keep = Temp("gridglow_tool_keep.json");
    const std::string out = Temp("gridglow_tool_kept.json");
    ASSERT_TRUE(SaveStageFile(keep, hand).Ok());
    // Numbers run from 0 to the last one inclusive, so --last 10 yields 11 records.
    Tool("generate --last 10 --keep " + keep + " --out " + out);
    auto load = LoadStageFile(out);
    // The loaded list is in memory by now, and the assertions below may leave the test early, so
    // both files go first.
    std::remove(keep.c_str());
    std::remove(out.c_str());
    ASSERT_TRUE(load.Ok()) << load.Error();
    ASSERT_EQ(load->GetTotalStageCount(), 11);
    // The record number serves as the index, which holds because the output is numbered from 0
    // without gaps.
    for (const StagePtr& h : hand.Stages())
        EXPECT_EQ(*load->Stages()[static_cast<size_t>(h->stageNumber)], *h)
            << "record " << h->stageNumber;
}

// A list of four one-pair stages and a second list holding the record the operations store.
struct ListFiles {
    // Named by process: CTest runs each case in a process of its own, side by side.
    std::string list = Temp(("gridglow_tool_list_" + std::to_string(getpid()) + ".json").c_str());
    std::string source =
        Temp(("gridglow_tool_source_" + std::to_string(getpid()) + ".json").c_str());
    ListFiles() {
        StageData d;
        // The first row is n + 3 cells long, so the four records are 3, 4, 5 and 6 wide. The swap
        // check needs these different sizes to tell the boards apart.
        for (int n = 0; n < 4; ++n)
            d.AddStageInfo(Sketch(n, {std::string(size_t(n + 2), '.') + "a", "A."}));
        // A fatal ASSERT returns from its function and cannot be used in a constructor, hence
        // EXPECT.
        EXPECT_TRUE(SaveStageFile(list, d).Ok());
        StageData s;
        s.AddStageInfo(Sketch(0, {"a.#", "..A"}));
        s.AddStageInfo(Sketch(1, {"a$>", "_.A"}));
        EXPECT_TRUE(SaveStageFile(source, s).Ok());
    }
    // The names depend only on the process, so just one of these objects may exist at a time: a
    // second would overwrite the first one's files and then delete them.
    ~ListFiles() {
        std::remove(list.c_str());
        std::remove(source.c_str());
    }
    StageData Read() const {
        auto l = LoadStageFile(list);
        EXPECT_TRUE(l.Ok()) << l.Error();
        return l.Ok() ? l.Value() : StageData{};
    }
    // The raw contents, because a rewrite that kept the records but changed the layout would not
    // show in Read.
    std::string Bytes() const {
        FILE* f = std::fopen(list.c_str(), "rb");
        std::string out;
        char buf[4096];
        size_t n;
        while (f && (n = std::fread(buf, 1, sizeof buf, f)) > 0)
            out.append(buf, n);
        if (f) std::fclose(f);
        return out;
    }
};

// Record numbers in list order, so one comparison covers the count, the order and the numbering.
std::vector<int> Numbers(const StageData& d) {
    std::vector<int> out;
    for (const StagePtr& s : d.Stages())
        out.push_back(s->stageNumber);
    return out;
}

TEST(StageTool, ListOperationsRunTheListsOperationsAndRewriteTheFile) {
    struct Case {
        std::string args; // after the list file; {src} is the source list
        std::string line;
        std::vector<int> numbers;
        int changed;    // position whose record must now be the source record (or -1)
        int fromRecord; // which source record
    };
    // Starting from records 0 to 3, a plain add appends number 4, while add with --stage 2
    // replaces that record and keeps the count at 4. Remove does not renumber: taking out 1 leaves
    // 0, 2, 3.
    const std::vector<Case> cases = {
        {"add --from {src}", "Stage4 Save Success !!", {0, 1, 2, 3, 4}, 4, 0},
        {"add --from {src} --from-stage 1 --stage 2", "Stage2 Save Success !!", {0, 1, 2, 3}, 2, 1},
        {"change --stage 3 --from {src} --from-stage 1",
         "Stage 3 Info Change Success !!",
         {0, 1, 2, 3},
         3,
         1},
        {"swap --stage 1 --with 3", "Stage1 & Stage3 Swap Success !!", {0, 1, 2, 3}, -1, 0},
        {"remove --stage 1", "Stage at position 1 removed; 3 records remain", {0, 2, 3}, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        ListFiles f;
        const StageData before = f.Read();
        std::string args = c.args;
        if (auto at = args.find("{src}"); at != std::string::npos) args.replace(at, 5, f.source);
        // The list path goes between the command and its options: "swap --stage 1 --with 3"
        // becomes "swap LIST --stage 1 --with 3".
        const std::string command = args.substr(0, args.find(' '));
        ToolRun r = Tool(command + " " + f.list + args.substr(args.find(' ')));
        EXPECT_EQ(r.exit, 0) << r.out;
        // The added newline makes the message end there, so trailing text would fail the check.
        EXPECT_NE(r.out.find(c.line + "\n"), std::string::npos) << r.out;
        const StageData after = f.Read();
        EXPECT_EQ(Numbers(after), c.numbers);
        if (c.changed >= 0) {
            // Copied out, since the loaded list is a temporary that ends with this statement. The
            // stored record must equal its source in everything but the number, which follows the
            // target position.
            Stage expected = *LoadStageFile(f.source).Value().Stages()[size_t(c.fromRecord)];
            expected.stageNumber = c.changed;
            EXPECT_EQ(*after.Stages()[size_t(c.changed)], expected);
        }
        // The numbers stay 0 to 3 after a swap, so only the boards' sizes show that records 1 and
        // 3 traded places.
        if (command == "swap") {
            EXPECT_EQ(after.Stages()[1]->mapSize, before.Stages()[3]->mapSize);
            EXPECT_EQ(after.Stages()[3]->mapSize, before.Stages()[1]->mapSize);
        }
    }
}

TEST(StageTool, RefusedListOperationsLeaveTheFileAsItWas) {
    struct Case {
        std::string args;
        int exit;
        std::string line;
    };
    // Refusals by the list operation exit with 1 and print "error:", while the tool's own argument
    // checks exit with 2. Stage 0 cannot be changed although it exists, and 4 is just past the
    // last of the four records.
    const std::vector<Case> cases = {
        {"change --stage 0 --from {src}", 1, "error: Stage Info Change Fail !!"},
        {"change --stage 4 --from {src}", 1, "error: Stage Info Change Fail !!"},
        {"swap --stage 1 --with 9", 1, "error: Stage Num Wrong !!"},
        {"add --from {src} --stage -1", 1, "error: Stage Save Fail !!"},
        {"remove --stage 4", 2, "gridglow-stages: no position 4"},
        {"add", 2, "gridglow-stages: add needs --from LIST"},
        {"swap --stage 1", 2, "gridglow-stages: swap needs --with M"},
        {"change --from {src} --from-stage 7 --stage 1", 2, "no record numbered 7"},
        {"remove", 2, "gridglow-stages: remove needs --stage N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        ListFiles f;
        const std::string bytes = f.Bytes();
        std::string args = c.args;
        if (auto at = args.find("{src}"); at != std::string::npos) args.replace(at, 5, f.source);
        const size_t space = args.find(' ');
        // A bare "add" or "remove" has no space, and substr at npos would throw, so the rest is
        // empty then. The substr(0, npos) below simply yields the whole word.
        const std::string rest = space == std::string::npos ? "" : args.substr(space);
        ToolRun r = Tool(args.substr(0, space) + " " + f.list + rest);
        EXPECT_EQ(r.exit, c.exit) << r.out;
        EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
        EXPECT_EQ(f.Bytes(), bytes);
    }
    // A number below the count that no record carries (after a remove) changes nothing either.
    ListFiles f;
    // Leaves 0, 2, 3: the count is 3, so 1 passes a range check although no record has that
    // number.
    ASSERT_EQ(Tool("remove " + f.list + " --stage 1").exit, 0);
    ToolRun r = Tool("change " + f.list + " --stage 1 --from " + f.source);
    EXPECT_EQ(r.exit, 1);
    EXPECT_NE(r.out.find("error: no record numbered 1"), std::string::npos) << r.out;
}

} // namespace
