// Board construction: record choice, grid use, pieces placed, camera, background, keys, slide-in.
#include <algorithm>
#include <set>

#include "support/GameFixture.h"

using namespace testing_support;

namespace {
// Counts the object itself and everything below it, depth first. `rfind` with position 0 can match
// only at the start of the name, so this is a prefix test: a root "Key" with a child whose name
// also starts with "Key" counts as 2.
int CountWithName(SceneObject* root, const std::string& prefix) {
    int n = root->name.rfind(prefix, 0) == 0 ? 1 : 0;
    for (int i = 0; i < root->ChildCount(); ++i)
        n += CountWithName(root->GetChild(i), prefix);
    return n;
}
} // namespace

class BoardConstruction : public GameFixture {};

TEST_F(BoardConstruction, FirstBoardWithDefaultPreferencesIsRecordOneAndHandsOverAfterSlideIn) {
    auto list = SimpleList(32);
    // A map of 4 columns and 5 rows. Powers and buildings are matched by their place in the two
    // lists, so the power at (3, 0) and the building at (3, 4) are both pair 1.
    list[1] = Record(1, {4, 5}, {{0, 0}, {3, 0}}, {{0, 4}, {3, 4}});
    Make(list);
    app->StartGameScene();
    app->Step(); // the board is built when the scene starts, on its first frame

    EXPECT_EQ(Board().stageNum, 1);
    EXPECT_EQ(Board().currentStageNum, 1);
    ASSERT_EQ(app->events.size(), 1u);
    EXPECT_EQ(app->events[0].name, "try");
    EXPECT_EQ(app->events[0].params, (AppEventService::Params{{"retention", 0}, {"stage", 1}}));
    EXPECT_TRUE(log.Contains("Stage Num : 1"));
    EXPECT_TRUE(log.Contains("Stage Load Success !!"));
    // One connection is needed for each pair, hence 2.
    EXPECT_EQ(Board().winCount, 2);
    EXPECT_EQ(Board().startTileList.size(), 2u);
    EXPECT_EQ(TileAt({3, 0}).tileInfo, TileInfo::POWER);
    EXPECT_EQ(TileAt({3, 0}).num, 1);
    EXPECT_EQ(TileAt({3, 4}).tileInfo, TileInfo::BUILDING);
    EXPECT_EQ(TileAt({3, 4}).colorNum, 1); // a building holds its pair number
    EXPECT_EQ(State().callStageNum, 0);

    // The slide-in takes 0.5 s and ends with the interface taking over.
    app->AdvanceSeconds(0.43);
    EXPECT_TRUE(UI().calls.empty());
    // 0.43 s is still inside the slide-in; another 0.1 s makes 0.53 s and passes its end.
    app->AdvanceSeconds(0.1);
    EXPECT_EQ(UI().calls, std::vector<std::string>{"InitUI"});
    EXPECT_NEAR(Board().maps->Position().z, 0.0f, 1e-4);
}

// Two counters are at work: `CurrentStageNum` chooses the record, `StageNum` is the level that is
// reported. With records 0 to 32 a stored 33 is one past the end, so the board falls back to 31,
// or to 1 in video record mode, while the event still carries level 40.
TEST_F(BoardConstruction, AfterTheLastRecordTheBoardWrapsToRecord31WithoutStoringIt) {
    for (bool recording : {false, true}) {
        Make(SimpleList(33)); // records 0..32
        // The content is handed out as const, so the test casts that away to change a setting. It
        // must happen before `Launch`, because the board is built there.
        const_cast<GameSceneContent&>(app->Content()).settings.gameManager.videoRecordMode =
            recording;
        Prefs::SetInt("CurrentStageNum", 33);
        Prefs::SetInt("StageNum", 40);
        Launch();
        int expected = recording ? 1 : 31;
        EXPECT_EQ(Board().stageNum, expected) << "recording " << recording;
        EXPECT_EQ(Board().currentStageNum, expected);
        EXPECT_EQ(Prefs::GetInt("CurrentStageNum"), 33) << "written only by the next clear";
        EXPECT_EQ(app->events.back().params.at(1).second, 40) << "try reports the level";
        EXPECT_EQ(UI().calls, std::vector<std::string>{"InitUI"});
        app.reset();
    }
}

TEST_F(BoardConstruction, A5x7MapUsesTheLowestCellsAndSwitchesTheRestOff) {
    auto list = SimpleList(32);
    list[1] = Record(1, {5, 7}, {{0, 0}}, {{4, 6}});
    Make(list);
    Launch();
    SceneObject* maps = Board().maps;
    for (int c = 0; c < 200; ++c) {
        // The grid's children lie in rows of ten, so child c is column c % 10 and row c / 10.
        // Child 64 is (4, 6), the last cell in use; child 5 is (5, 0), already outside the five
        // columns.
        bool used = (c % 10) < 5 && (c / 10) < 7;
        EXPECT_EQ(maps->GetChild(c)->ActiveSelf(), used) << "child " << c;
    }
    // The tile list is indexed by row first, then by column: seven rows of five.
    ASSERT_EQ(Board().tileList.size(), 7u);
    for (auto& row : Board().tileList)
        EXPECT_EQ(row.size(), 5u);
    EXPECT_EQ(TileAt({4, 6}).index, (CellIndex{4, 6}));
}

// A pair whose number is below the unlocked count gets the model of that number; later pairs get
// any unlocked one. With three open, pairs 0 to 2 show models 0 to 2 and pairs 3 to 5 each show
// one of these three. With one open, every pair shows model 0.
TEST_F(BoardConstruction, BuildingModelFollowsTheUnlockedCount) {
    auto list = SimpleList(32);
    list[1] = Record(1, {6, 6}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}},
                     {{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}});
    for (int open : {1, 3}) {
        // For the later pairs only the upper bound is fixed, so several seeds are tried.
        for (uint64_t seed = 1; seed <= 4; ++seed) {
            GameOptions o;
            o.seed = seed;
            Make(list, o);
            Prefs::SetInt("OpenBuilding", open);
            Launch();
            for (int k = 0; k < 6; ++k) {
                std::string model = ContentOf({k, 5})->name;
                // The model's number is read from the last character of its name, which works for
                // a single digit only.
                int index = model.back() - '0';
                if (k < open)
                    EXPECT_EQ(index, k) << "open " << open << " pair " << k;
                else
                    EXPECT_LT(index, open) << "open " << open << " pair " << k;
            }
            app.reset();
        }
    }
}

TEST_F(BoardConstruction, PairsGetDistinctColoursAndTheirMaterials) {
    auto list = SimpleList(32);
    list[1] = Record(1, {8, 8}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}},
                     {{0, 7}, {1, 7}, {2, 7}, {3, 7}, {4, 7}, {5, 7}, {6, 7}, {7, 7}});
    // Keeps the colours of each build, in pair order. Equal builds collapse into one entry, so
    // more than one entry at the end means that the seed changes the colours.
    std::set<std::vector<int>> draws;
    for (uint64_t seed = 1; seed <= 3; ++seed) {
        GameOptions o;
        o.seed = seed;
        Make(list, o);
        Launch();
        std::vector<int> colours;
        for (int k = 0; k < 8; ++k) {
            // The colour number is taken from the power, since a building's `colorNum` holds its
            // pair number and not an index into the colour table.
            Tile& power = TileAt({k, 0});
            colours.push_back(power.colorNum);
            Color expected = app->Content().settings.colors[static_cast<size_t>(power.colorNum)];
            // The pair's colour sits in a different slot on each model: material 0 on the power,
            // material 1 on the building.
            EXPECT_EQ(ContentOf({k, 0})->GetComponent<MeshRenderer>()->GetMaterial(0)->color,
                      expected);
            EXPECT_EQ(ContentOf({k, 7})->GetComponent<MeshRenderer>()->GetMaterial(1)->color,
                      expected);
            EXPECT_EQ(power.player->colorNum, power.colorNum);
        }
        EXPECT_EQ(std::set<int>(colours.begin(), colours.end()).size(), 8u);
        draws.insert(colours);
        app.reset();
    }
    EXPECT_GT(draws.size(), 1u) << "the same record shows other colours on other builds";
}

TEST_F(BoardConstruction, KeyStagesGetThreeKeysOnDistinctPlainCellsOthersFollowTheirCoins) {
    auto list = SimpleList(32);
    // A 3 x 3 key stage with exactly three plain cells, all on the runner's way home (down,
    // then right), and one plain cell no runner passes, where no key may lie.
    list[10] = Record(10, {3, 3}, {{0, 0}}, {{2, 2}});
    // Nine cells less the power, the building and these three obstacles leave (0, 1), (0, 2), (1,
    // 2) and (2, 1). The runner goes from (0, 0) to (0, 2) and on to (2, 2), passing the first
    // three. Three keys must therefore take exactly those cells, whatever the seed.
    list[10]->obstacleIndex = {{1, 0}, {2, 0}, {1, 1}};
    // Gives stage 11 a coin and leaves stage 12 without one, so the last loop sees both answers
    // for a stage that has no keys.
    list[11]->coinIndex = {{1, 1}};
    for (uint64_t seed = 1; seed <= 5; ++seed) {
        GameOptions o;
        o.seed = seed;
        Make(list, o);
        Prefs::SetInt("CurrentStageNum", 10);
        Prefs::SetInt("StageNum", 10);
        Launch();
        auto keys = Board().keyCells;
        ASSERT_EQ(keys.size(), 3u);
        // Pairs are used because a set needs an order, which `std::pair` brings along.
        std::set<std::pair<int, int>> distinct;
        for (auto k : keys) {
            distinct.insert({k.x, k.y});
            EXPECT_EQ(TileAt(k).tileInfo, TileInfo::DEFAULT);
            EXPECT_FALSE(k.x == 2 && k.y == 1) << "no runner passes (2, 1)";
        }
        EXPECT_EQ(distinct.size(), 3u);
        EXPECT_EQ(CountWithName(Board().maps, "Key"), 3 * 2); // each key is a root and its body
        EXPECT_TRUE(UI().keyStage);
        EXPECT_FALSE(UI().coinStage);
        app.reset();
    }
    for (int stage : {11, 12}) {
        Make(list);
        Prefs::SetInt("CurrentStageNum", stage);
        Prefs::SetInt("StageNum", stage);
        Launch();
        EXPECT_FALSE(UI().keyStage);
        EXPECT_EQ(UI().coinStage, stage == 11);
        EXPECT_TRUE(Board().keyCells.empty());
        app.reset();
    }
}

// Both the tile and its runner go without a line renderer in paint mode, so code that draws lines
// must expect null in either place.
TEST_F(BoardConstruction, PaintModeMakesNoLinesAndAWhiteBackground) {
    auto list = SimpleList(32);
    list[1] = Record(1, {4, 5}, {{0, 0}, {3, 0}}, {{0, 4}, {3, 4}});
    for (bool paint : {false, true}) {
        GameOptions o;
        o.paint = paint;
        Make(list, o);
        Launch();
        for (Tile* power : Board().startTileList) {
            EXPECT_EQ(power->lineRenderer != nullptr, !paint);
            EXPECT_EQ(power->player->lineRenderer != nullptr, !paint);
        }
        Color bg = Board().backGround->GetMaterial(0)->color;
        const auto& table = app->Content().settings.BG_Color;
        // Outside paint mode any entry of the background table is accepted, as the test does not
        // fix which one is chosen.
        if (paint)
            EXPECT_EQ(bg, Color::White());
        else
            EXPECT_NE(std::find(table.begin(), table.end(), bg), table.end());
        app.reset();
    }
}

TEST_F(BoardConstruction, LinesStartAtTheirPowerAtAColourHeight) {
    auto list = SimpleList(32);
    list[1] = Record(1, {4, 5}, {{1, 1}}, {{3, 4}});
    Make(list);
    Launch();
    Tile& power = TileAt({1, 1});
    LineRenderer* line = power.lineRenderer;
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->positionCount(), 2);
    // The colour number sets the height, 0.1 per step, so lines of different colours never share a
    // plane. For colour 3 the two points are at 1.3 and 1.8.
    float c = static_cast<float>(power.colorNum);
    // Built before the slide-in moved the board, at the board's start position.
    EXPECT_NEAR(line->GetPosition(0).y, 1.0f + 0.1f * c, 1e-5);
    EXPECT_NEAR(line->GetPosition(1).y, 1.5f + 0.1f * c, 1e-5);
    EXPECT_EQ(line->numCornerVertices, 10);
    EXPECT_EQ(line->sortingLayer, SortingLayer::TrailLayer);
    EXPECT_TRUE(line->GetMaterial(0)->IsKeywordEnabled(MaterialKeyword::EMISSION));
    EXPECT_FALSE(line->enabled) << "a runner hides its line until it is selected";
    EXPECT_NEAR(power.player->gameObject->Position().y, 2.2f, 1e-5);
}

// The camera table is looked up by columns first and by rows within that entry, so the 4 x 5 map
// uses entry 4 and its item 5. A map with more columns than the table covers leaves the camera as
// the scene set it.
TEST_F(BoardConstruction, TheCameraTableFramesTheMapUnlessItHasNoEntryForTheColumns) {
    auto list = SimpleList(32);
    list[1] = Record(1, {4, 5}, {{0, 0}}, {{3, 4}});
    list[2] = Record(2, {10, 5}, {{0, 0}}, {{9, 4}});
    Make(list);
    auto& cams = const_cast<GameSceneContent&>(app->Content()).settings.cameraSetting;
    // Ten entries have the indexes 0 to 9, so the record with 10 columns is the first size without
    // one.
    cams.resize(10); // entries for 0..9 columns only
    Launch();
    // This refers into the running game's content, so it may be used only until the reset below.
    const auto& want = cams[4];
    EXPECT_EQ(Camera::main->gameObject->Position(), want.cameraPos[5]);
    EXPECT_EQ(Camera::main->orthographicSize, want.cameraSize[5]);
    app.reset();

    Make(list);
    // The new game has its own content, so the table has to be cut again.
    const_cast<GameSceneContent&>(app->Content()).settings.cameraSetting.resize(10);
    Prefs::SetInt("CurrentStageNum", 2);
    // The scene is started without a step, since the board is built on the first frame. The camera
    // can thus be read before the build and compared with its state after it.
    app->StartGameScene();
    ASSERT_NE(Camera::main, nullptr);
    Vec3 before = Camera::main->gameObject->Position();
    float sizeBefore = Camera::main->orthographicSize;
    app->AdvanceSeconds(1);
    EXPECT_EQ(Camera::main->gameObject->Position(), before);
    EXPECT_EQ(Camera::main->orthographicSize, sizeBefore);
}

TEST_F(BoardConstruction, AMissingOrRefusedRecordBuildsNothingAndNeverInitialisesTheInterface) {
    struct Case {
        const char* name;
        int stage;
    };
    for (Case c : {Case{"missing", 20}, Case{"refused", 5}}) {
        auto list = SimpleList(33);
        // Removing number 20 moves only the records behind it, so `list[5]` on the next line is
        // still record 5.
        list.erase(list.begin() + 20);                   // numbers 0..19, 21..32: no 20
        list[5] = Record(5, {4, 5}, {{0, 0}}, {{9, 9}}); // a building outside the map
        Make(list);
        Prefs::SetInt("CurrentStageNum", c.stage);
        const_cast<GameSceneContent&>(app->Content()).settings.gameManager.callStageNum = 0;
        app->StartGameScene();
        // One second is twice the length of the slide-in, so an `InitUI` call that wrongly
        // followed would have happened by now.
        app->AdvanceSeconds(1);
        EXPECT_TRUE(log.ContainsError("#### Can't find Stage" + std::to_string(c.stage) + " ####"))
            << c.name;
        EXPECT_TRUE(log.ContainsError("Don't Have Stage Info!!")) << c.name;
        EXPECT_FALSE(log.Contains("Stage Load Success !!")) << c.name;
        EXPECT_TRUE(Board().tileList.empty()) << c.name;
        EXPECT_TRUE(UI().calls.empty()) << c.name;
        // The event goes out before the record is looked up, so a failed build still counts as one
        // try.
        EXPECT_EQ(app->events.size(), 1u) << "try was already sent";
        app.reset();
        // Without this the second case could pass on the messages of the first.
        log.Clear();
    }
}

TEST_F(BoardConstruction, AllKindsOfCellAreFilled) {
    auto list = SimpleList(32);
    auto r = Record(1, {5, 5}, {{0, 0}}, {{4, 4}});
    r->obstacleIndex = {{2, 2}};
    r->emptyIndex = {{1, 3}};
    r->directionChangerIndex = {DirectionChanger(SwapDirection::RIGHT, {0, 2}),
                                DirectionChanger(SwapDirection::UP, {3, 1})};
    // The first cell is the entrance, the second the exit that the entrance tile stores.
    r->teleportIndex = {Teleport({4, 0}, {2, 4})};
    // The second coin lies on the power's own cell on purpose, to show that a coin is added beside
    // what the cell already holds.
    r->coinIndex = {{1, 1}, {0, 0}};
    list[1] = r;
    Make(list);
    Launch();
    EXPECT_EQ(TileAt({2, 2}).tileInfo, TileInfo::OBSTACLE);
    EXPECT_EQ(ContentOf({2, 2})->tag, "Obstacle");
    EXPECT_EQ(TileAt({1, 3}).tileInfo, TileInfo::EMPTY);
    // An empty cell keeps its tile and object and only stops being drawn, so lookups by index
    // still work there.
    EXPECT_FALSE(TileAt({1, 3}).gameObject->GetComponent<MeshRenderer>()->enabled);
    EXPECT_EQ(TileAt({0, 2}).directionChanger, SwapDirection::RIGHT);
    EXPECT_NEAR(ContentOf({0, 2})->EulerAngles().y, 0.0f, 1e-3) << "RIGHT keeps the arrow at 0";
    EXPECT_NEAR(ContentOf({3, 1})->EulerAngles().y, 270.0f, 1e-3) << "UP turns it to -90";
    EXPECT_EQ(TileAt({4, 0}).tileInfo, TileInfo::TELEPORT);
    EXPECT_EQ(TileAt({4, 0}).teleportExitIndex, (CellIndex{2, 4}));
    EXPECT_EQ(TileAt({1, 1}).tileInfo, TileInfo::DEFAULT) << "a coin leaves the kind alone";
    EXPECT_EQ(ContentOf({1, 1})->name, "Coin");
    EXPECT_EQ(TileAt({0, 0}).gameObject->GetChild(2)->name, "Coin") << "after the power model";
    EXPECT_EQ(Board().GetExitTrans({2, 4}), TileAt({2, 4}).gameObject);
}

TEST_F(BoardConstruction, DevelopmentLinesAreWrittenOnlyOffHandheldDevices) {
    for (bool handheld : {false, true}) {
        GameOptions o;
        o.handheld = handheld;
        Make(SimpleList(32), o);
        Launch();
        EXPECT_EQ(log.Contains("Stage Num : 1"), !handheld);
        EXPECT_EQ(log.Contains("Stage Load Success !!"), !handheld);
        app.reset();
        // The first pass writes both lines. If they stayed in the log, the handheld pass would
        // find them and fail.
        log.Clear();
    }
}
