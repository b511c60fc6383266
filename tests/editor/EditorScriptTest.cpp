// The editor's scripted mode and its session: operations and cell edits from JSON lines, the
// list written to a real file, and what counts as an unsaved change.
#include "EditorFixture.h"

#include "editor/EditorScript.h"
#include "editor/EditorSession.h"
#include "stage/StageFile.h"

namespace {

class EditorScriptTest : public EditorFixture {
  protected:
    // The list file inside the fixture's temp folder, which the session is given as its file to
    // write.
    std::string path;
    std::unique_ptr<EditorSession> session;

    // The order matters: the list is filled with stages 0 to 2 and saved before the session is
    // made, so file and list start out equal. Open must come before the session, which is built on
    // the world and editor that Open creates.
    void SetUp() override {
        EditorFixture::SetUp();
        FillList(3);
        path = (dir / "stages.json").string();
        ASSERT_TRUE(SaveStageFile(path, *list).Ok());
        Open();
        session = std::make_unique<EditorSession>(*world, *editor, path, 8);
    }
    // The session goes first because it was built on the world and editor, which the base TearDown
    // destroys.
    void TearDown() override {
        session.reset();
        EditorFixture::TearDown();
    }
    // Runs the text against the current session and reports the script's own error message on
    // failure. The result is also returned, so a caller can wrap it in ASSERT_TRUE and stop before
    // checking a half-built layout.
    bool Script(const std::string& text) {
        std::string error;
        const bool ok = RunEditorScript(*session, text, error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }
};

TEST_F(EditorScriptTest, ScriptLaysOutStoresAndWritesAStage) {
    // The cell lines need the grid that CreateTile makes, so the size is set first. The undo takes
    // back only the last edit, the obstacle at (2, 2), and the blank line in the middle is skipped
    // without an error.
    ASSERT_TRUE(Script(R"({"set": {"mapSize": [4, 3], "colorCount": 1}}
{"op": "CreateTile"}
{"cell": [1, 0], "tileInfo": "POWER", "num": 0}
{"cell": [1, 2], "tileInfo": "BUILDING", "num": 0}
{"cell": [3, 0], "tileInfo": "DIRECTION_CHANGER", "direction": "UP"}
{"cell": [3, 0], "coin": true}

{"cell": [0, 1], "tileInfo": "TELEPORT", "exit": [2, 1]}
{"cell": [2, 2], "tileInfo": "OBSTACLE"}
{"undo": true}
{"op": "SaveStageInfo"}
)"));
    EXPECT_FALSE(session->GridChanged()) << "the layout is stored in the list";
    EXPECT_TRUE(session->ListChanged()) << "but the file does not have it yet";
    // Two lines edit this cell: the first sets the arrow, the second names only the coin. Both
    // must hold afterwards.
    const Tile* arrow = editor->CellAt({3, 0});
    EXPECT_EQ(arrow->directionChanger, SwapDirection::UP);
    EXPECT_TRUE(arrow->hasCoin) << "a later line keeps the fields it leaves out";
    EXPECT_EQ(session->Findings().paths.size(), 1u);

    ASSERT_TRUE(Script("{\"write\": true}\n"));
    EXPECT_FALSE(session->ListChanged());
    auto file = LoadStageFile(path);
    ASSERT_TRUE(file.Ok()) << file.Error();
    // SetUp stored stages 0, 1 and 2, so the new layout is appended as number 3 and sits at index
    // 3.
    ASSERT_EQ(file.Value().GetTotalStageCount(), 4);
    const Stage& s = *file.Value().Stages()[3];
    EXPECT_EQ(s.stageNumber, 3);
    EXPECT_EQ(s.powersIndex, (std::vector<CellIndex>{{1, 0}}));
    EXPECT_EQ(s.teleportIndex, (std::vector<Teleport>{{{0, 1}, {2, 1}}}));
    EXPECT_TRUE(s.obstacleIndex.empty()) << "the obstacle was undone";
    EXPECT_EQ(s.coinIndex, (std::vector<CellIndex>{{3, 0}}));
    EXPECT_TRUE(std::filesystem::exists(path));
    // The write went beside the list and was renamed over it: nothing else is left.
    for (auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        // rfind with position 0 matches only at the start of the name, so this picks out names
        // beginning with "stages" and passes over anything else in the folder. A leftover such as
        // "stages.json.tmp" would fail the check.
        if (name.rfind("stages", 0) == 0) {
            EXPECT_EQ(name, "stages.json");
        }
    }

    // The two kinds of unsaved change are told apart: a swap alters the list against the file,
    // while a cell edit alters the grid against the stored stage.
    ASSERT_TRUE(Script("{\"op\": \"SwapStageData\", \"stage\": 1, \"with\": 3}\n"));
    EXPECT_TRUE(session->ListChanged());
    ASSERT_TRUE(Script("{\"cell\": [2, 1], \"tileInfo\": \"OBSTACLE\"}\n"));
    EXPECT_TRUE(session->GridChanged());
}

TEST_F(EditorScriptTest, BadLinesStopTheScriptWithTheirLineNumber) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{\"op\": \"Frobnicate\"}", "line 2: unknown operation \"Frobnicate\""},
        {"{\"op\": \"LoadStageData\"}", "line 2: LoadStageData needs \"stage\""},
        {"{\"op\": \"SwapStageData\", \"stage\": 1}",
         "line 2: SwapStageData needs \"stage\" and \"with\""},
        {"{\"op\": \"CreateTile\", \"stage\": 1}", "line 2: \"stage\" is not an argument of "
                                                   "CreateTile"},
        {"{\"cell\": [9, 9], \"tileInfo\": \"POWER\"}", "line 2: no cell at [9, 9]"},
        {"{\"cell\": [0, 0], \"tileInfo\": \"LAVA\"}", "line 2: bad value for \"tileInfo\""},
        {"{\"cell\": [0, 0], \"colour\": 1}", "line 2: unknown cell field \"colour\""},
        {"{\"set\": {\"mapsize\": [1, 1]}}", "line 2: unknown field \"mapsize\""},
        {"{\"set\": {\"colorCount\": 1.5}}", "line 2: bad value for \"colorCount\""},
        {"{\"redo\": true}", "line 2: nothing to redo"},
        {"not json", "line 2: not JSON"},
    };
    // Each case gets a new world, editor and session with a 2 by 2 grid, so no case depends on
    // what an earlier one did. That grid makes [9, 9] a missing cell, and with nothing undone
    // there is nothing to redo.
    for (const auto& [line, message] : cases) {
        SCOPED_TRACE(line);
        Open();
        session = std::make_unique<EditorSession>(*world, *editor, path, 8);
        std::string error;
        const std::string text = "{\"set\": {\"mapSize\": [2, 2]}}\n{\"op\": \"CreateTile\"}\n";
        EXPECT_TRUE(RunEditorScript(*session, text, error)) << error;
        EXPECT_FALSE(RunEditorScript(*session, "{\"seed\": 3}\n" + line + "\n", error));
        EXPECT_EQ(error, message);
    }
}

TEST_F(EditorScriptTest, TheLogPanelKeepsEveryLineWithItsLevel) {
    // ClearTile runs before there is a grid, which logs an error but does not stop the script, so
    // the later lines still run and the last entry comes from CreateTile.
    ASSERT_TRUE(Script("{\"op\": \"ClearTile\"}\n{\"set\": {\"mapSize\": [2, 1]}}\n"
                       "{\"op\": \"CreateTile\"}\n"));
    const auto& lines = session->LogLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_EQ(lines[0].text, "You don't have a map!!");
    EXPECT_EQ(lines[2].level, LogLevel::Info);
    EXPECT_EQ(lines[2].text, "맵 생성 끝");
}

} // namespace
