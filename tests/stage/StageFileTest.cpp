// The stage list file: what it refuses, how it is laid out, and that save then load loses nothing.
#include "stage/StageFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// One valid record; each refusal case below spoils one part of it.
const std::string kRecord = R"({"stageNumber": 0, "mapSize": [4, 5], "colorCount": 1,
    "powersIndex": [[0, 0]], "buildingIndex": [[3, 4]], "obstacleIndex": [[1, 1]],
    "emptyIndex": [], "directionChangerIndex": [{"direction": "UP", "index": [2, 2]}],
    "teleportIndex": [{"index": [0, 3], "exitIndex": [3, 0]}], "coinIndex": [[1, 0]]})";

// The version is pasted in as raw text, so a caller can pass a quoted "1" or a number too large
// for any int.
std::string ListOf(const std::string& records, const std::string& version = "1") {
    return "{\"version\": " + version + ", \"stages\": [" + records + "]}";
}

// Replaces the first match only, so from must be long enough to hit the intended field. If it is
// not found the test is marked failed and the unspoiled record comes back, which keeps a mistyped
// pattern from passing unnoticed.
std::string Spoil(const std::string& from, const std::string& to) {
    std::string r = kRecord;
    size_t at = r.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? r : r.replace(at, from.size(), to);
}

// The error is matched as a part of the message, so a row can pin down the place and the fault
// without fixing the wording around them.
struct Refusal {
    const char* name;
    std::string text;
    std::string error; // the error must contain this
};

std::vector<Refusal> Refusals() {
    return {
        {"NotJson", "stages: none", "not a JSON text"},
        {"NotJsonPlace", "{\"version\": 1,\n  \"stages\": none}", "line 2, column"},
        // The file ends inside the first record's second line.
        {"Truncated", ListOf(kRecord).substr(0, 150), "line 2, column"},
        {"KeyTwiceInARecord",
         ListOf(kRecord + ", " +
                Spoil("\"colorCount\": 1", "\"colorCount\": 1, \"colorCount\": 2")),
         "stages[1]: field \"colorCount\" is given twice"},
        {"KeyTwiceInATeleport",
         ListOf(Spoil("\"exitIndex\": [3, 0]", "\"exitIndex\": [3, 0], \"index\": [1, 1]")),
         "stages[0].teleportIndex[0]: field \"index\" is given twice"},
        {"KeyTwiceAtTheTop", "{\"version\": 1, \"stages\": [], \"version\": 1}",
         "field \"version\" is given twice"},
        // Reported as out of range, not read back as -1.
        {"HugeVersion", ListOf(kRecord, "18446744073709551615"), "version: integer out of range"},
        {"NotAnObject", "[1, 2]", "expected an object"},
        {"OtherVersion", ListOf(kRecord, "2"), "version 2 is not supported"},
        {"NoVersion", "{\"stages\": []}", "missing field \"version\""},
        {"VersionAsText", ListOf(kRecord, "\"1\""), "version: expected an integer"},
        {"VersionBeyond64Bits", ListOf(kRecord, "18446744073709551615"),
         "version: integer out of range"},
        {"NoStages", "{\"version\": 1}", "missing field \"stages\""},
        {"StagesNotAList", "{\"version\": 1, \"stages\": {}}", "stages: expected a list"},
        {"UnknownTopField", "{\"version\": 1, \"stages\": [], \"extra\": 0}", "\"extra\""},
        {"RecordNotAnObject", ListOf("3"), "stages[0]: expected a stage record object"},
        {"MissingField", ListOf(Spoil(", \"coinIndex\": [[1, 0]]", "")),
         "stages[0]: missing field \"coinIndex\""},
        {"MisspeltField", ListOf(Spoil("\"coinIndex\"", "\"coinsIndex\"")),
         "stages[0]: unknown field \"coinsIndex\""},
        {"NumberAsText", ListOf(Spoil("\"stageNumber\": 0", "\"stageNumber\": \"0\"")),
         "stages[0].stageNumber: expected an integer"},
        {"FractionalCount", ListOf(Spoil("\"colorCount\": 1", "\"colorCount\": 1.5")),
         "stages[0].colorCount: expected an integer"},
        {"HugeNumber", ListOf(Spoil("\"stageNumber\": 0", "\"stageNumber\": 3000000000")),
         "stages[0].stageNumber: integer out of range"},
        {"ShortMapSize", ListOf(Spoil("[4, 5]", "[4]")), "stages[0].mapSize: expected [x, y]"},
        {"CellWithFraction", ListOf(Spoil("[[0, 0]]", "[[0, 0.5]]")),
         "stages[0].powersIndex[0][1]: expected an integer"},
        {"CellListNotAList", ListOf(Spoil("\"emptyIndex\": []", "\"emptyIndex\": 0")),
         "stages[0].emptyIndex: expected a list"},
        {"UnknownDirection", ListOf(Spoil("\"UP\"", "\"NORTH\"")),
         "stages[0].directionChangerIndex[0].direction: expected one of"},
        {"DirectionAsNumber", ListOf(Spoil("\"UP\"", "1")),
         "stages[0].directionChangerIndex[0].direction"},
        {"TeleportWithoutExit", ListOf(Spoil(", \"exitIndex\": [3, 0]", "")),
         "stages[0].teleportIndex[0]: missing field \"exitIndex\""},
        {"TeleportExitAsText", ListOf(Spoil("\"exitIndex\": [3, 0]", "\"exitIndex\": [3, \"0\"]")),
         "stages[0].teleportIndex[0].exitIndex[1]: expected an integer"},
        {"FaultInALaterRecord", ListOf(kRecord + ", " + Spoil("[3, 4]", "[3, \"4\"]")),
         "stages[1].buildingIndex[0][1]: expected an integer"},
    };
}

TEST(StageFileRefuses, EachMalformedFileWithThePlaceOfTheFault) {
    for (const Refusal& r : Refusals()) {
        SCOPED_TRACE(r.name);
        // Parsing works on text alone, so these cases need no file on disk.
        auto load = ParseStageList(r.text);
        EXPECT_FALSE(load.Ok());
        EXPECT_NE(load.Error().find(r.error), std::string::npos) << load.Error();
    }
}

TEST(StageFileRefuses, AFileThatCannotBeRead) {
    auto load = LoadStageFile("/nonexistent/stages.json");
    EXPECT_FALSE(load.Ok());
    // The path is part of the message; StageCheckTest.cpp expects the same words behind its "Stage
    // list refused" line.
    EXPECT_NE(load.Error().find("cannot read /nonexistent/stages.json"), std::string::npos);
}

TEST(StageFileReads, EveryFieldInFileOrder) {
    // Numbers out of order stay where the file puts them.
    auto load =
        ParseStageList(ListOf(Spoil("\"stageNumber\": 0", "\"stageNumber\": 7") + ", " + kRecord));
    ASSERT_TRUE(load.Ok()) << load.Error();
    // Two records show that loading does not place them by number. AddStageInfo would append 7 to
    // the empty list, then find 0 below the count of 1 and overwrite it, leaving one record. The
    // check also guards the indexing below.
    ASSERT_EQ(load->GetTotalStageCount(), 2);
    // A reference into the loaded list, valid only as long as load is.
    const Stage& s = *load->Stages()[0];
    EXPECT_EQ(s.stageNumber, 7);
    EXPECT_EQ(load->Stages()[1]->stageNumber, 0);
    EXPECT_EQ(s.mapSize, MapSize(4, 5));
    EXPECT_EQ(s.colorCount, 1);
    EXPECT_EQ(s.powersIndex, (std::vector<CellIndex>{{0, 0}}));
    EXPECT_EQ(s.buildingIndex, (std::vector<CellIndex>{{3, 4}}));
    EXPECT_EQ(s.obstacleIndex, (std::vector<CellIndex>{{1, 1}}));
    EXPECT_TRUE(s.emptyIndex.empty());
    // The braces follow the order direction, then index; the teleport below is index, then
    // exitIndex.
    EXPECT_EQ(s.directionChangerIndex,
              (std::vector<DirectionChanger>{{SwapDirection::UP, {2, 2}}}));
    EXPECT_EQ(s.teleportIndex, (std::vector<Teleport>{{{0, 3}, {3, 0}}}));
    EXPECT_EQ(s.coinIndex, (std::vector<CellIndex>{{1, 0}}));
}

StageData SampleList() {
    StageData d;
    // The arguments come in the order of the file's fields. Five of the lists share the type
    // std::vector<CellIndex>, so two of them swapped by mistake would still compile. This record
    // fills every list and includes a NONE arrow, so that a dropped field or direction shows up in
    // the round trip.
    d.AddStageInfo(std::make_shared<Stage>(
        0, MapSize{4, 5}, 2, std::vector<CellIndex>{{0, 0}, {1, 4}},
        std::vector<CellIndex>{{3, 4}, {2, 0}}, std::vector<CellIndex>{{1, 1}, {2, 2}},
        std::vector<CellIndex>{{3, 0}},
        std::vector<DirectionChanger>{{SwapDirection::LEFT, {3, 2}}, {SwapDirection::NONE, {0, 2}}},
        std::vector<Teleport>{{{0, 3}, {3, 1}}}, std::vector<CellIndex>{{1, 0}, {1, 1}}));
    // The counterpart: the largest map, a power in its far corner (9, 19), and every list a stage
    // can do without left empty.
    d.AddStageInfo(std::make_shared<Stage>(
        1, MapSize{10, 20}, 1, std::vector<CellIndex>{{9, 19}}, std::vector<CellIndex>{{0, 0}},
        std::vector<CellIndex>{}, std::vector<CellIndex>{}, std::vector<DirectionChanger>{},
        std::vector<Teleport>{}, std::vector<CellIndex>{}));
    return d;
}

// Compares the records by value, since loaded ones are separate objects, and by position, so that
// order counts and repeated numbers cause no confusion. A failed ASSERT leaves only this helper,
// not the calling test, but it does stop the loop from indexing a shorter list.
void ExpectSameRecords(const StageData& a, const StageData& b) {
    ASSERT_EQ(a.GetTotalStageCount(), b.GetTotalStageCount());
    for (size_t i = 0; i < a.Stages().size(); ++i)
        EXPECT_EQ(*a.Stages()[i], *b.Stages()[i]) << "record at position " << i;
}

TEST(StageFileWrites, OneRecordToABlockWithCellListsOnOneLine) {
    const std::string text = FormatStageList(SampleList());
    // The line breaks inside the pattern are what test the layout: they require the brace and each
    // field to have a line of their own, with a cell kept as [4, 5] on one line.
    EXPECT_NE(text.find("\n    {\n      \"stageNumber\": 0,\n      \"mapSize\": [4, 5],\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n      \"obstacleIndex\": [[1, 1], [2, 2]],\n"), std::string::npos);
    EXPECT_NE(text.find("\"directionChangerIndex\": [{\"direction\": \"LEFT\", \"index\": [3, 2]}, "
                        "{\"direction\": \"NONE\", \"index\": [0, 2]}],\n"),
              std::string::npos);
    EXPECT_NE(text.find("\"teleportIndex\": [{\"index\": [0, 3], \"exitIndex\": [3, 1]}],\n"),
              std::string::npos);
    // Only the second sample record can match this, as the first one has a missing cell at (3, 0).
    EXPECT_NE(text.find("\"emptyIndex\": [],\n"), std::string::npos);
    EXPECT_EQ(ParseStageList(text).Ok(), true);
    // Compared as a whole: an empty list stays on one line as [] and the text still ends with a
    // line break.
    EXPECT_EQ(FormatStageList(StageData{}), "{\n  \"version\": 1,\n  \"stages\": []\n}\n");
}

TEST(StageFileWrites, SaveThenLoadGivesTheSameRecords) {
    const StageData list = SampleList();
    // Each test that saves uses a different file name, so tests running at the same time do not
    // overwrite one another's file.
    const std::string path =
        (std::filesystem::temp_directory_path() / "gridglow_stagefile_test.json").string();
    ASSERT_TRUE(SaveStageFile(path, list).Ok());
    auto load = LoadStageFile(path);
    // Removed before the assertions, which may end the test early.
    std::remove(path.c_str());
    ASSERT_TRUE(load.Ok()) << load.Error();
    ExpectSameRecords(list, load.Value());
}

TEST(StageFileWrites, RefusesAPathThatCannotBeWritten) {
    // The directory does not exist, so the file cannot be opened; the failure must come back as a
    // result with a message.
    auto save = SaveStageFile("/nonexistent/dir/stages.json", SampleList());
    EXPECT_FALSE(save.Ok());
    EXPECT_FALSE(save.Error().empty());
}

TEST(ShippedStageList, SurvivesSaveAndLoadUnchanged) {
    // GRIDGLOW_ASSET_DIR has to be defined by the build as a string literal naming the folder that
    // holds stages.json.
    const std::string shipped = std::string(GRIDGLOW_ASSET_DIR) + "/stages.json";
    auto original = LoadStageFile(shipped);
    ASSERT_TRUE(original.Ok()) << original.Error();
    // Keeps the comparison from passing on an empty or cut-down list, where there would be little
    // or nothing to compare.
    ASSERT_GT(original->GetTotalStageCount(), 40);
    const std::string path =
        (std::filesystem::temp_directory_path() / "gridglow_shipped_roundtrip.json").string();
    // Written to a temporary path, so the shipped file itself is only ever read here.
    ASSERT_TRUE(SaveStageFile(path, original.Value()).Ok());
    auto again = LoadStageFile(path);
    std::remove(path.c_str());
    ASSERT_TRUE(again.Ok()) << again.Error();
    ExpectSameRecords(original.Value(), again.Value());
    // The shipped file is written by the same formatter, so saving it changes no byte.
    std::ifstream in(shipped);
    std::stringstream text;
    text << in.rdbuf();
    // Compares text, not records, so an edit by hand that changes just the spacing of stages.json
    // fails here even though it loads the same. If the file could not be opened the text would be
    // empty and the test would fail too.
    EXPECT_EQ(text.str(), FormatStageList(original.Value()));
}

} // namespace
