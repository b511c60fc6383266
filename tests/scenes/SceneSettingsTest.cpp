// The scene settings: built-in values for absent fields, and faults that name the field's path.
#include "scenes/SceneSettings.h"

#include <gtest/gtest.h>

namespace {

// The least a settings file needs: one colour in each per-colour table and one building model.
std::string With(const std::string& more) {
    // `more` is pasted in before the closing brace, so it has to begin with a comma. It may also
    // repeat a key written here: the refusal tests below use that to replace a table, and count on
    // the later value winning.
    return R"({"colors": ["#ff0000"], "playerColors": ["#00ff00"], "lineColors": ["#0000ff"],
        "selectedColors": ["#ffffff"], "buildingModels": ["House"])" +
           more + "}";
}

TEST(SceneSettings, AbsentFieldsKeepTheirBuiltInValues) {
    // Each object is given only in part, to show that defaults are kept field by field, inside
    // nested objects as well as at the top.
    auto load = ParseGameSceneSettings(With(R"(, "cellSpacing": 2.5,
        "cameraSetting": [{"cameraPos": [[0, 1, 2]], "cameraSize": [7]}],
        "gameManager": {"callStageNum": 4}, "animCurve": [[0, 0, 1, 1], [1, 1, 1, 1]])"));
    ASSERT_TRUE(load) << load.Error();
    const GameSceneSettings& s = load.Value();
    EXPECT_EQ(s.cellSpacing, 2.5f);
    // Compared with a default-built object rather than a number, so changing the built-in value
    // does not break the test.
    EXPECT_EQ(s.boardStartZ, GameSceneSettings{}.boardStartZ);
    EXPECT_EQ(s.gameManager.callStageNum, 4);
    // `gameManager` was given with callStageNum alone, so this value can only come from the
    // defaults.
    EXPECT_TRUE(s.gameManager.lineRedererMode);
    ASSERT_EQ(s.cameraSetting.size(), 1u);
    EXPECT_EQ(s.cameraSetting[0].cameraPos[0], Vec3(0, 1, 2));
    EXPECT_EQ(s.cameraSetting[0].cameraSize[0], 7.0f);
    EXPECT_EQ(s.animCurve.keys.size(), 2u);
    // "#ff0000" has no alpha digits, and the colour comes out fully opaque.
    EXPECT_EQ(s.colors[0], Color(1, 0, 0, 1));
}

TEST(SceneSettings, RefusesAFaultNamingItsPath) {
    // Paths are built from field names and zero-based indexes: in cameraSetting[1].cameraPos[0][2]
    // the fault is the third number of the first position in the second entry. The lineColors case
    // leaves one entry in `colors` against none in lineColors, so the message names `colors`, the
    // table whose length the others must reach.
    const std::pair<std::string, const char*> cases[] = {
        {"[1]", "scene settings: expected a JSON object"},
        {"{", "scene settings: not a JSON text"},
        {With(R"(, "cellSpacing": "wide")"), "scene settings: cellSpacing: expected a number"},
        {With(R"(, "cameraRotation": [55, 0])"),
         "scene settings: cameraRotation: expected [x, y, z]"},
        {With(R"(, "lakeColor": ["#123456", "blue"])"),
         "scene settings: lakeColor[1]: expected a colour \"#rrggbb\""},
        {With(R"(, "cameraSetting": [{"cameraPos": [], "cameraSize": []},
              {"cameraPos": [[0, 1, "2"]], "cameraSize": [1]}])"),
         "scene settings: cameraSetting[1].cameraPos[0][2]: expected a number"},
        {With(R"(, "cameraSetting": [{"cameraPos": []}])"),
         "scene settings: cameraSetting[0]: missing field \"cameraSize\""},
        {With(R"(, "gameManager": {"callStageNum": 1.5})"),
         "scene settings: gameManager.callStageNum: expected an integer"},
        {With(R"(, "gameManager": {"showFrameRate": 1})"),
         "scene settings: gameManager.showFrameRate: expected true or false"},
        {With(R"(, "animCurve": [[0, 0, 1]])"),
         "scene settings: animCurve[0]: expected [time, value, in, out]"},
        {With(R"(, "lineColors": [])"),
         "scene settings: colors: needs playerColors, lineColors and selectedColors at least as "
         "long"},
        {With(R"(, "buildingModels": [])"), "scene settings: buildingModels: must not be empty"},
    };
    for (const auto& [text, error] : cases) {
        auto load = ParseGameSceneSettings(text);
        EXPECT_FALSE(load) << text;
        // The whole message is compared, not a part of it, so any change of wording in the parser
        // has to be made here too.
        EXPECT_EQ(load.Error(), error);
    }
    // A file that cannot be opened is reported through the same result type, with the path in
    // place of a field name.
    EXPECT_EQ(LoadGameSceneSettings("/nonexistent/game.json").Error(),
              "scene settings: cannot read /nonexistent/game.json");
}

} // namespace
