// The baked stage list: the build's baked file holds the shipped records exactly, a baked list
// is trusted at load (its check ran in the build), damage of any kind is refused, and the bake
// tool stops on a list the check refuses.
#include "stage/StageBake.h"
#include "base/BakedFile.h"
#include "base/BakedJson.h"
#include "base/ByteWriter.h"
#include "base/Crc32.h"
#include "base/Log.h"
#include "base/TextFile.h"
#include "solver/StageSketch.h"
#include "stage/BakedDamage.h"
#include "stage/StageCheck.h"
#include "stage/StageFile.h"
#include "stage/ToolRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

constexpr int kColors = 8;

std::string Temp(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("gridglow_bake_" + std::to_string(getpid()) + "_" + name))
        .string();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

bool Logged(const LogCapture& log, const std::string& part) {
    for (const std::string& line : log.Texts(LogLevel::Error))
        if (line.find(part) != std::string::npos) return true;
    return false;
}

void ExpectSameRecords(const StageData& a, const StageData& b) {
    ASSERT_EQ(a.Stages().size(), b.Stages().size());
    for (size_t i = 0; i < a.Stages().size(); ++i)
        EXPECT_EQ(*a.Stages()[i], *b.Stages()[i]) << "record at position " << i;
}

// Every field in use, numbers out of order and cells a check would refuse: the form keeps what
// the records say, not what they should say.
StageData OddList() {
    StageData d = StageData::FromRecords(
        {Sketch(0, {"a>.A", "1^#_", "$..0"}, {{3, 0}, {0, 1}}), Sketch(31, {"ab", "BA"})});
    auto odd = std::make_shared<Stage>(*d.Stages()[1]);
    odd->stageNumber = 7;
    odd->mapSize = {-3, 4000};
    odd->colorCount = -1;
    odd->coinIndex = {{-2147483647 - 1, 2147483647}};
    odd->directionChangerIndex = {{SwapDirection::NONE, {0, 0}}, {SwapDirection::LEFT, {1, 1}}};
    std::vector<StagePtr> records = d.Stages();
    records.push_back(odd);
    return StageData::FromRecords(records);
}

TEST(StageBake, TheBuildsBakedListHoldsTheShippedRecordsAndTheirSourceChecksum) {
    std::string json, baked;
    ASSERT_TRUE(ReadTextFile(std::string(GRIDGLOW_ASSET_DIR) + "/stages.json", json));
    ASSERT_TRUE(ReadTextFile(std::string(GRIDGLOW_BAKED_DIR) + "/stages.bin", baked));
    auto fromJson = ParseStageList(json);
    auto fromBaked = ReadBakedStageList(baked);
    ASSERT_TRUE(fromJson.Ok()) << fromJson.Error();
    ASSERT_TRUE(fromBaked.Ok()) << fromBaked.Error();
    ExpectSameRecords(fromBaked->data, *fromJson);
    EXPECT_TRUE(fromBaked->unplayable.empty());
    EXPECT_EQ(fromBaked->colorMaterialCount, kColors);
    EXPECT_EQ(fromBaked->sourceChecksum, Crc32(json)); // baked from the JSON as it is now
    EXPECT_LT(baked.size() * 4, json.size());
}

TEST(StageBake, RoundTripsEveryFieldAndTheUnplayableRecords) {
    const StageData d = OddList();
    const std::string bytes = BakeStageList(d, {7, -5}, 6, 0xDEADBEEF);
    auto back = ReadBakedStageList(bytes);
    ASSERT_TRUE(back.Ok()) << back.Error();
    ExpectSameRecords(back->data, d);
    EXPECT_EQ(back->unplayable, (std::set<int32_t>{-5, 7}));
    EXPECT_EQ(back->colorMaterialCount, 6);
    EXPECT_EQ(back->sourceChecksum, 0xDEADBEEFu);
    // The file readers take the baked form where they take JSON.
    auto parsed = ParseStageList(bytes);
    ASSERT_TRUE(parsed.Ok()) << parsed.Error();
    ExpectSameRecords(*parsed, d);
    EXPECT_TRUE(ReadBakedStageList(BakeStageList(StageData{}, {}, 8, 0)).Ok());
}

// Cut anywhere, or any one bit flipped, and the file is refused with a message; never read.
TEST(StageBake, RefusesEveryTruncationAndEveryBitFlip) {
    ExpectEveryCutAndFlipRefused(BakeStageList(OddList(), {7}, kColors, 1),
                                 [](const std::string& b) { return ReadBakedStageList(b); });
}

// Payloads that pass the checksum but do not read back as a list: what a broken tool could write.
TEST(StageBake, RefusesAWellWrappedPayloadThatIsNoStageList) {
    auto wrap = [](const std::string& payload) {
        return WriteBakedFile(BakedKind::STAGE_LIST, 0, payload);
    };
    std::string oneRecordThenMore = BakeStageList(OddList(), {}, 8, 0).substr(kBakedHeaderSize);
    ByteWriter hugeCount;
    hugeCount.SignedVarint(8);
    hugeCount.Varint(0xFFFFFFF);
    ByteWriter badArrow;
    badArrow.SignedVarint(8);
    badArrow.Varint(1);
    for (int v : {0, 1, 1, 1, 0, 0, 0, 0, 1, 9, 0, 0})
        badArrow.Varint(static_cast<uint32_t>(v));
    ByteWriter pastTheMap; // a 2 x 2 map whose power cell is byte 7
    pastTheMap.SignedVarint(8);
    pastTheMap.Varint(1);
    for (int v : {0, 2, 2, 1})
        pastTheMap.SignedVarint(v);
    pastTheMap.Varint(1);
    pastTheMap.U8(7);
    for (int list = 0; list < 7; ++list) // the record's other lists, then no unplayable ones
        pastTheMap.Varint(0);
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"empty payload", wrap(""), "ends inside a record"},
        {"cell past the map", wrap(pastTheMap.Data()), "a cell lies past its map's last cell"},
        {"count beyond the file", wrap(hugeCount.Data()), "a count runs past the end"},
        {"arrow direction 9", wrap(badArrow.Data()), "an arrow has no direction 9"},
        {"bytes after the list", wrap(oneRecordThenMore + "xy"), "2 bytes follow the stage list"},
        {"a JSON document", *BakeJsonDocument("[1]"), "holds a JSON document"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = ReadBakedStageList(c.bytes);
        ASSERT_FALSE(r.Ok());
        EXPECT_NE(r.Error().find(c.message), std::string::npos) << r.Error();
    }
}

// The build checked the list: a baked record the check would refuse is played as baked, and the
// records the build marked unplayable stay so. Either loader reads it so.
TEST(LoadStageList, TrustsABakedListAndTakesItsUnplayableRecords) {
    StageData d = StageData::FromRecords({Sketch(0, {"aA"}), Sketch(1, {"a#A"})});
    const std::string path = Temp("trusted.bin");
    for (auto load : {LoadStageList, LoadBakedStageList})
        for (const std::set<int32_t>& unplayable : {std::set<int32_t>{}, std::set<int32_t>{1}}) {
            WriteFile(path, BakeStageList(d, unplayable, kColors, 0));
            LogCapture log;
            auto list = load(path, kColors);
            ASSERT_TRUE(list.Ok()) << list.Error();
            ExpectSameRecords(list->data, d);
            EXPECT_EQ(list->check.unplayable, unplayable);
            // Checked, the list would have no record 31 and an unsolvable stage 1.
            EXPECT_EQ(log.Texts(LogLevel::Error),
                      unplayable.empty()
                          ? std::vector<std::string>{}
                          : std::vector<std::string>{"Stage 1: refused when the list was baked"});
        }
    std::remove(path.c_str());
}

// A damaged file, one checked for another colour count, and (for the baked loader) a JSON list
// are refused with why, and the refusal is logged.
TEST(LoadStageList, RefusesABakedListItCannotTrust) {
    const StageData d = StageData::FromRecords({Sketch(0, {"aA"})});
    const std::string baked = Temp("refused.bin"), json = Temp("refused.json");
    const std::string good = BakeStageList(d, {}, kColors, 0);
    ASSERT_TRUE(SaveStageFile(json, d).Ok());
    const struct {
        std::string bytes;
        int colours;
        const char* why;
    } cases[] = {
        {good.substr(0, 30), kColors, "truncated or overlong"},
        {good, 4, "checked for 8 colour materials, but the game has 4: bake it again"},
    };
    for (const auto& c : cases)
        for (auto load : {LoadStageList, LoadBakedStageList}) {
            WriteFile(baked, c.bytes);
            LogCapture log;
            auto list = load(baked, c.colours);
            ASSERT_FALSE(list.Ok());
            EXPECT_NE(list.Error().find(c.why), std::string::npos) << list.Error();
            EXPECT_TRUE(Logged(log, "Stage list refused: " + baked + ": baked file: "));
        }
    auto notBaked = LoadBakedStageList(json, kColors);
    ASSERT_FALSE(notBaked.Ok());
    EXPECT_NE(notBaked.Error().find("not a baked file"), std::string::npos) << notBaked.Error();
    EXPECT_TRUE(LoadStageList(json, kColors).Ok());
    std::remove(baked.c_str());
    std::remove(json.c_str());
}

ToolRun Bake(const std::string& args) {
    return RunTool(GRIDGLOW_BAKE_TOOL, args);
}

// The build's bake step: a list with any finding of the check is not baked, and the build
// stops with the findings; a clean one is baked to what the loader reads.
TEST(BakeTool, StopsOnAListTheCheckRefusesAndBakesACleanOne) {
    const std::string settings = std::string(GRIDGLOW_ASSET_DIR) + "/scenes/game.json";
    const std::string list = Temp("list.json"), out = Temp("list.bin");
    StageData bad;
    bad.AddStageInfo(Sketch(0, {"a..A"}));
    bad.AddStageInfo(Sketch(1, {"A#..", "##..", "..a."}));
    ASSERT_TRUE(SaveStageFile(list, bad).Ok());
    ToolRun r = Bake("stages " + list + " " + out + " --settings " + settings);
    EXPECT_EQ(r.exit, 1) << r.out;
    EXPECT_NE(r.out.find("error: Stage list: no record numbered 31"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("warning: Stage 1: pair 0 cannot reach its building"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("the stage list is not baked"), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(out));

    const std::string shipped = std::string(GRIDGLOW_ASSET_DIR) + "/stages.json";
    r = Bake("stages " + shipped + " " + out + " --settings " + settings);
    EXPECT_EQ(r.exit, 0) << r.out;
    auto load = LoadStageList(out, kColors);
    ASSERT_TRUE(load.Ok()) << load.Error();
    EXPECT_EQ(load->data.GetTotalStageCount(), LoadStageFile(shipped)->GetTotalStageCount());

    for (const std::string& args : {std::string(""), "stages " + shipped + " " + out,
                                    "json /nonexistent.json " + out, "json " + settings})
        EXPECT_NE(Bake(args).exit, 0) << args;
    std::remove(list.c_str());
    std::remove(out.c_str());
}

} // namespace
