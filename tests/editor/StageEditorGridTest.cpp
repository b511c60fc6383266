// The editor's grid and random stage creation: names, indexes and positions of the cells, the
// refusals and their log lines, where powers, runners and buildings go and how they look.
#include "EditorFixture.h"

#include <functional>
#include <set>

namespace {

TEST_F(EditorFixture, ThreeByTwoGridIsNamedIndexedAndPlacedInRowOrder) {
    Open();
    Grid(3, 2);
    ASSERT_EQ(editor->gameObject->ChildCount(), 6);
    // Cells are numbered along the row first, so cell 4 of a 3 by 2 grid is column 4 % 3 = 1, row
    // 4 / 3 = 1. Saves and loads depend on this child order.
    for (int i = 0; i < 6; ++i) {
        SceneObject* cell = editor->gameObject->GetChild(i);
        EXPECT_EQ(cell->name, "Tile" + std::to_string(i));
        EXPECT_EQ(cell->GetComponent<Tile>()->index, CellIndex(i % 3, i / 3));
        EXPECT_EQ(cell->ChildCount(), 0) << "a bare cell has no children";
    }
    SceneObject* tile4 = editor->gameObject->GetChild(4);
    // Column 1 moves the cell one tileSize along x and row 1 moves it one tileSize along z, with y
    // left at 0. A grid that swapped its axes would still pass here, since both offsets are equal;
    // the index check in the loop is what tells columns from rows.
    EXPECT_EQ(tile4->localPosition, Vec3(editor->tileSize, 0, editor->tileSize));
    EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"맵 생성 시작", "맵 생성 끝"}));
    EXPECT_FALSE(editor->hasStage);
    // The camera takes the table's framing for 3 columns and 2 rows.
    EXPECT_EQ(Camera::main->gameObject->Position(), settings.cameraSetting[3].cameraPos[2]);
    // The framing table is looked up by columns first and rows second, so swapping the two would
    // read the entry of a 2 by 3 map.
    EXPECT_EQ(Camera::main->orthographicSize, settings.cameraSetting[3].cameraSize[2]);
}

TEST_F(EditorFixture, MisusesAreRefusedWithTheirLogLines) {
    // A row is a starting state, one call that must be refused, and the log line it leaves.
    // isError tells whether that line has to be at error level or may be at another.
    struct Case {
        const char* name;
        std::function<void(StageEditor&)> before, act;
        const char* line;
        bool isError;
    };
    auto grid = [](StageEditor& e) {
        e.mapSize = {3, 3};
        e.CreateTile();
    };
    // It captures grid by reference, which holds because the table is both built and run inside
    // this test body.
    auto stage = [&](StageEditor& e) {
        grid(e);
        // Two colours need 4 of the 9 cells, so this creation succeeds and the rows that use it
        // really start with a stage.
        e.colorCount = 2;
        e.CreateStage();
    };
    auto nothing = [](StageEditor&) {};
    const std::vector<Case> cases = {
        {"CreateTile on a grid", grid, [](StageEditor& e) { e.CreateTile(); },
         "You have already a map!!", true},
        {"ClearTile without a grid", nothing, [](StageEditor& e) { e.ClearTile(); },
         "You don't have a map!!", true},
        {"CreateStage without a grid", nothing,
         [](StageEditor& e) {
             e.colorCount = 1;
             e.CreateStage();
         },
         "You don't have a map!!", true},
        {"CreateStage of no colours", grid,
         [](StageEditor& e) {
             e.colorCount = 0;
             e.CreateStage();
         },
         "Color Count is 0", true},
        {"CreateStage on a stage", stage, [](StageEditor& e) { e.CreateStage(); },
         "Already has Stage", true},
        {"ClearTower_Power without a stage", grid, [](StageEditor& e) { e.ClearTower_Power(); },
         "Dosn't have Stage", true},
        {"ChageStageData without a grid", nothing, [](StageEditor& e) { e.ChageStageData(1); },
         "You don't have a map!!", true},
        {"LoadStageData on a stage", stage, [](StageEditor& e) { e.LoadStageData(1); },
         "Please, Delete Map !!", false},
        {"CreateStage on too few plain cells", grid,
         [](StageEditor& e) {
             e.colorCount = 5; // 10 cells needed, 9 on the grid
             e.CreateStage();
         },
         "Not enough plain cells for 5 colours: 10 needed, 9 on the grid", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The editor is opened anew for each row, so c.before alone decides whether there is a
        // grid or a stage.
        Open();
        c.before(*editor);
        const int children = editor->gameObject->ChildCount();
        const bool hadStage = editor->hasStage;
        // Preparing the state logs lines of its own, such as the start and end of the grid
        // creation. They have to go before the call, or the count of exactly one line below would
        // fail.
        log.Clear();
        c.act(*editor);
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(c.isError ? log.ContainsError(c.line) : log.Contains(c.line));
        EXPECT_EQ(editor->gameObject->ChildCount(), children) << "nothing is created or removed";
        EXPECT_EQ(editor->hasStage, hadStage && std::string(c.line) != "Color Count is 0");
    }
}

TEST_F(EditorFixture, StageCreationUsesOnlyPlainCellsAndShowsPairKInColourK) {
    // Placement is random, so the same checks run over twelve seeds; they must hold whatever cells
    // the draw picks.
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        Open(1, seed);
        Grid(4, 3);
        // Marked beforehand: an obstacle, a missing cell, an arrow and a teleport; 8 cells stay
        // plain, all of which four pairs need.
        ASSERT_TRUE(cells->Edit({0, 0}, {TileInfo::OBSTACLE}));
        ASSERT_TRUE(cells->Edit({3, 2}, {TileInfo::EMPTY}));
        ASSERT_TRUE(cells->Edit({1, 1}, {TileInfo::DIRECTION_CHANGER, -1, SwapDirection::UP}));
        ASSERT_TRUE(cells->Edit({2, 1}, {TileInfo::TELEPORT, -1, SwapDirection::NONE, {0, 2}}));
        editor->colorCount = 4;
        log.Clear();
        editor->CreateStage();
        EXPECT_TRUE(log.Contains("Stage Create Complete!"));
        EXPECT_TRUE(editor->hasStage);
        // The four marked cells must come through creation untouched, as stages are drawn from
        // DEFAULT cells alone.
        EXPECT_EQ(editor->CellAt({0, 0})->tileInfo, TileInfo::OBSTACLE);
        EXPECT_EQ(editor->CellAt({3, 2})->tileInfo, TileInfo::EMPTY);
        EXPECT_EQ(editor->CellAt({1, 1})->tileInfo, TileInfo::DIRECTION_CHANGER);
        EXPECT_EQ(editor->CellAt({2, 1})->tileInfo, TileInfo::TELEPORT);
        ASSERT_EQ(OfKind(TileInfo::POWER).size(), 4u);
        ASSERT_EQ(OfKind(TileInfo::BUILDING).size(), 4u);
        // The grid has 12 cells and 4 are marked, leaving 8. Four powers and four buildings use
        // all of them, so a DEFAULT cell left here would mean that a cell was given out twice or a
        // marked one was overwritten.
        EXPECT_TRUE(OfKind(TileInfo::DEFAULT).empty());

        std::set<int> powerPairs;
        for (Tile* t : OfKind(TileInfo::POWER)) {
            const int k = t->num;
            // There are four powers, so finding all of 0 to 3 in the set afterwards proves that no
            // pair number occurs twice.
            powerPairs.insert(k);
            EXPECT_EQ(t->colorNum, k);
            SceneObject* model = t->gameObject->GetChild(0);
            EXPECT_EQ(model->tag, "Power");
            // The pair colour sits in a different material slot on each model: 0 on a power, 1 on
            // a building, 2 on the runner's body. Models with another slot order would show the
            // wrong part coloured.
            EXPECT_EQ(model->GetComponent<Renderer>()->GetMaterial(0)->color,
                      settings.colors[size_t(k)]);
            // Its runner stands 2.2 over the cell, turned half a turn, in runner colour k.
            ASSERT_NE(t->player, nullptr);
            EXPECT_EQ(t->player->colorNum, k);
            const Vec3 at = t->gameObject->Position(), runner = t->player->gameObject->Position();
            EXPECT_NEAR(runner.x, at.x, 1e-4);
            EXPECT_NEAR(runner.y, 2.2f, 1e-4);
            EXPECT_NEAR(runner.z, at.z, 1e-4);
            // Half a turn can be reported as 180 or as -180 degrees, so the sign is dropped.
            EXPECT_NEAR(std::abs(t->player->gameObject->EulerAngles().y), 180.0f, 1e-3);
            auto* body = t->player->gameObject->GetComponentInChildren<SkinnedMeshRenderer>(true);
            EXPECT_EQ(body->GetMaterial(2)->color, settings.playerColors[size_t(k)]);
        }
        EXPECT_EQ(powerPairs, (std::set<int>{0, 1, 2, 3}));
        for (Tile* t : OfKind(TileInfo::BUILDING)) {
            SceneObject* model = t->gameObject->GetChild(0);
            EXPECT_EQ(model->tag, "Building");
            EXPECT_EQ(model->GetComponent<Renderer>()->GetMaterial(1)->color,
                      settings.colors[size_t(t->num)]);
        }
        EXPECT_EQ(Runners().size(), 4u);
        // Creating a stage stores nothing, so the next number stays at 0; it moves on when a stage
        // is saved.
        EXPECT_EQ(editor->stageNum, 0);
    }
}

TEST_F(EditorFixture, SecondStageAfterClearingKeepsMissingCellsAndCoinFlags) {
    Open();
    Grid(4, 4);
    // The last field is the coin flag. With one missing cell and one obstacle, 14 of the 16 cells
    // stay plain, more than the 6 that three pairs need.
    ASSERT_TRUE(cells->Edit({1, 1}, {TileInfo::EMPTY, -1, SwapDirection::NONE, {}, true}));
    ASSERT_TRUE(cells->Edit({2, 2}, {TileInfo::DEFAULT, -1, SwapDirection::NONE, {}, true}));
    ASSERT_TRUE(cells->Edit({3, 3}, {TileInfo::OBSTACLE}));
    editor->colorCount = 3;
    editor->CreateStage();
    ASSERT_TRUE(editor->hasStage);

    editor->ClearTower_Power();
    EXPECT_FALSE(editor->hasStage);
    EXPECT_TRUE(Runners().empty());
    for (Tile* t : editor->Cells()) {
        // This also holds for the two cells with a coin flag: the flag is data that survives the
        // clearing, while the coin's model does not.
        EXPECT_EQ(t->gameObject->ChildCount(), 0) << "every model is gone";
        EXPECT_EQ(t->num, -1);
        EXPECT_EQ(t->player, nullptr);
    }
    EXPECT_EQ(editor->CellAt({1, 1})->tileInfo, TileInfo::EMPTY);
    EXPECT_EQ(editor->CellAt({3, 3})->tileInfo, TileInfo::DEFAULT) << "obstacles are cleared";
    EXPECT_TRUE(editor->CellAt({1, 1})->hasCoin);
    EXPECT_TRUE(editor->CellAt({2, 2})->hasCoin);
    // Of 16 cells only the missing one is kept as it was; obstacle, power and building cells all
    // fall back to plain, which gives 15.
    EXPECT_EQ(OfKind(TileInfo::DEFAULT).size(), 15u);

    log.Clear();
    // The grid and colorCount are still there after the clearing, so no new setup is needed: three
    // pairs again give 3 powers and 3 buildings.
    editor->CreateStage();
    EXPECT_TRUE(log.Contains("Stage Create Complete!"));
    EXPECT_EQ(editor->CellAt({1, 1})->tileInfo, TileInfo::EMPTY);
    EXPECT_TRUE(editor->CellAt({2, 2})->hasCoin);
    EXPECT_EQ(OfKind(TileInfo::POWER).size() + OfKind(TileInfo::BUILDING).size(), 6u);
}

TEST_F(EditorFixture, BuildingModelsForOneOpenBuilding) {
    // Creation takes buildings[k] for k <= openBuildingCount, loading for k < openBuildingCount;
    // the rest draw from the open ones (0..1 on creation, only 0 on loading).
    list->AddStageInfo(std::make_shared<Stage>(
        0, MapSize{4, 2}, 4, std::vector<CellIndex>{{0, 0}, {1, 0}, {2, 0}, {3, 0}},
        std::vector<CellIndex>{{0, 1}, {1, 1}, {2, 1}, {3, 1}}, std::vector<CellIndex>{},
        std::vector<CellIndex>{}, std::vector<DirectionChanger>{}, std::vector<Teleport>{},
        std::vector<CellIndex>{}));
    // The sets are indexed by pair number and gather the model names seen over all seeds, so a
    // fixed choice ends with one name and a random one with several.
    std::set<std::string> created[4], loaded[4];
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        Open(1, seed);
        Grid(4, 2);
        editor->colorCount = 4;
        editor->CreateStage();
        for (Tile* t : OfKind(TileInfo::BUILDING))
            created[t->num].insert(t->gameObject->GetChild(0)->name);
        // A load is refused while a stage is laid out, so the created one is removed first.
        editor->ClearTile();
        editor->LoadStageData(0);
        for (Tile* t : OfKind(TileInfo::BUILDING))
            loaded[t->num].insert(t->gameObject->GetChild(0)->name);
    }
    const std::set<std::string> b0{"Building0"}, b1{"Building1"}, both{"Building0", "Building1"};
    // With a count of 1, creation gives pairs 0 and 1 their own building, and pairs 2 and 3 draw
    // from both. Loading fixes pair 0, and the draw for pairs 1 to 3 has Building0 as its one
    // candidate.
    EXPECT_EQ(created[0], b0);
    EXPECT_EQ(created[1], b1);
    EXPECT_EQ(created[2], both);
    EXPECT_EQ(created[3], both);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(loaded[k], b0) << "pair " << k;
}

TEST_F(EditorFixture, ClearTileRemovesCellsAndRunners) {
    Open();
    Grid(3, 3);
    editor->colorCount = 2;
    editor->CreateStage();
    editor->ClearTile();
    // Runners are children of the same root as the cells, so a count of 0 covers both.
    EXPECT_EQ(editor->gameObject->ChildCount(), 0);
    EXPECT_FALSE(editor->hasStage);
}

TEST_F(EditorFixture, StartsAsStageWhenTheSceneHoldsALayoutAndSwitchesOffInPlay) {
    FillList(3);
    Open();
    EXPECT_EQ(editor->stageNum, 3) << "the next save appends";
    EXPECT_FALSE(editor->hasStage);
    Grid(2, 2);
    ASSERT_TRUE(cells->Edit({0, 0}, {TileInfo::OBSTACLE}));
    // Start works out hasStage from the cells it finds, and a single obstacle is enough to count
    // as a layout.
    editor->Start(); // as when the scene is opened again with this layout in it
    EXPECT_TRUE(editor->hasStage);

    World played; // a world of its own is played, not edited
    SceneObject* root = played.CreateObject("Grid");
    root->AddComponent<StageEditor>();
    // No frame is advanced in between, so the editor must have switched its root off by the time
    // AddComponent returns.
    EXPECT_FALSE(root->ActiveSelf());
    played.Clear();
}

} // namespace
