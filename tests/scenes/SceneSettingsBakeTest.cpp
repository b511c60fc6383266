// The baked scene settings: the build's file holds what the shipped JSON says, every field
// round-trips, and damage is refused (never read as settings).
#include "scenes/SceneSettingsBake.h"
#include "base/BakedFile.h"
#include "base/Crc32.h"
#include "base/TextFile.h"
#include "scenes/SceneSettings.h"
#include "stage/BakedDamage.h"

#include <gtest/gtest.h>

namespace {

// Checks the baked binary form of the scene settings against the JSON it is made from. The first
// test parses both shipped files with the same ParseGameSceneSettings() and compares the results.
// The others bake the settings made by Unusual() in memory, then read them back whole, damaged, or
// wrapped under a header that does not suit them. Comparison relies on the settings' operator==,
// so a new field needs a value in Unusual() as well.
TEST(SceneSettingsBake, TheBuildsBakedSettingsAreTheShippedJsons) {
    std::string json, baked;
    ASSERT_TRUE(ReadTextFile(std::string(GRIDGLOW_ASSET_DIR) + "/scenes/game.json", json));
    ASSERT_TRUE(ReadTextFile(std::string(GRIDGLOW_BAKED_DIR) + "/scenes/game.bin", baked));
    auto fromJson = ParseGameSceneSettings(json);
    auto fromBaked = ParseGameSceneSettings(baked);
    ASSERT_TRUE(fromJson.Ok()) << fromJson.Error();
    ASSERT_TRUE(fromBaked.Ok()) << fromBaked.Error();
    EXPECT_TRUE(fromBaked.Value() == fromJson.Value());
    EXPECT_FALSE(fromJson->cameraSetting.empty()); // the comparison covers the tables
    // The header carries the CRC-32 of the JSON text it was baked from, so a JSON edited without
    // baking again fails here even if its values are unchanged.
    EXPECT_EQ(OpenBakedFile(baked, BakedKind::SCENE_SETTINGS)->sourceChecksum, Crc32(json));
}

// Every field away from its built-in value, so that a field the form dropped would show.
GameSceneSettings Unusual() {
    GameSceneSettings s;
    s.cellSpacing = 2.25f;
    s.boardStartZ = -0.0f;
    s.runnerScale = 1e-30f;
    s.cameraRotation = {1, 2, 3};
    s.floorColor = {0.1f, 0.2f, 0.3f, 0.4f};
    s.colors = {{1, 0, 0, 1}, {0, 1, 0, 0.5f}};
    s.playerColors = {{0, 0, 1, 1}};
    s.lineColors = {{0.5f, 0.5f, 0.5f, 1}};
    s.selectedColors = {{1, 1, 1, 0}};
    s.BG_Color = {{0.25f, 0, 0, 1}};
    s.lakeColor = {{0, 0.75f, 0, 1}, {0, 0, 0.75f, 1}};
    // An empty name and one with multi-byte letters check that lengths are kept in bytes and that
    // a length of zero is read back.
    s.buildingModels = {"house_cottage", "", "ünïcode"};
    s.obstacleModels = {"rock"};
    s.pointerMoveRange = 9;
    s.playerControlMode = false;
    s.TrailLendererLayerCount = -7;
    s.animCurve.keys = {{0, 1, 2, 3}, {4, 5, 6, 7}};
    s.gameManager = {12, true, false, true, true};
    // The second entry has empty position and size lists, so the nested counts of zero are covered
    // too.
    s.cameraSetting = {{{{1, 2, 3}, {4, 5, 6}}, {7, 8}}, {{}, {}}};
    return s;
}

TEST(SceneSettingsBake, RoundTripsEveryField) {
    const GameSceneSettings s = Unusual();
    auto back = ReadBakedGameSceneSettings(BakeGameSceneSettings(s, 5));
    ASSERT_TRUE(back.Ok()) << back.Error();
    EXPECT_TRUE(back.Value() == s);
    // Guards the check above: it would mean little if the sample equalled the defaults or the
    // comparison accepted anything.
    EXPECT_FALSE(back.Value() == GameSceneSettings{});
}

TEST(SceneSettingsBake, RefusesEveryTruncationEveryBitFlipAndForgedPayloads) {
    const std::string bytes = BakeGameSceneSettings(Unusual(), 5);
    ExpectEveryCutAndFlipRefused(
        bytes, [](const std::string& b) { return ReadBakedGameSceneSettings(b); });
    // The bare payload is wrapped again by WriteBakedFile() below, so the forged files get a fresh
    // header and the fault has to be caught while the fields are read.
    const std::string payload = bytes.substr(kBakedHeaderSize);
    // playerControlMode is the byte after the building and obstacle names.
    const size_t flag = payload.find("rock") + 4 + 4;
    std::string badBool = payload;
    // A switch is stored as one byte, and 2 is neither false nor true.
    badBool[flag] = 2;
    // In the third case the first 40 bytes are three floats (12), the rotation (12) and the floor
    // colour (16), so the next four bytes are the count of `colors`. Read with the low byte first
    // they claim 268,435,455 entries with no data behind them.
    const struct {
        const char* name;
        std::string payload;
        const char* message;
    } cases[] = {
        {"empty", "", "end early or hold a value out of range"},
        {"a switch of 2", badBool, "end early or hold a value out of range"},
        {"a count past the end", payload.substr(0, 40) + "\xff\xff\xff\x0f", "end early"},
        {"bytes after", payload + "zz", "2 bytes follow the scene settings"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r =
            ReadBakedGameSceneSettings(WriteBakedFile(BakedKind::SCENE_SETTINGS, 0, c.payload));
        ASSERT_FALSE(r.Ok());
        EXPECT_NE(r.Error().find(c.message), std::string::npos) << r.Error();
    }
    // The payload is good and only the kind in the header is wrong, so the refusal must come from
    // the kind, and it names both.
    auto stages = ReadBakedGameSceneSettings(WriteBakedFile(BakedKind::STAGE_LIST, 0, payload));
    EXPECT_NE(stages.Error().find("holds a stage list where scene settings was expected"),
              std::string::npos)
        << stages.Error();
}

} // namespace
