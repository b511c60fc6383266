// Cell edits with their models, undo and redo, and the live layout check the editor draws.
#include "EditorFixture.h"

#include "editor/LayoutCheck.h"

namespace {

std::vector<std::string> ModelTags(const Tile* t) {
    std::vector<std::string> out;
    for (int i = 0; i < t->gameObject->ChildCount(); ++i) {
        SceneObject* c = t->gameObject->GetChild(i);
        // Pick-ups carry their tag on their body.
        out.push_back(c->tag != "Untagged" ? c->tag : c->GetChild(0) ? c->GetChild(0)->tag : "");
    }
    return out;
}

TEST_F(EditorFixture, EachKindPlacesItsModelAndUndoRedoWalkTheHistory) {
    Open();
    Grid(3, 3);
    editor->colorCount = 1;
    struct Case {
        CellState state;
        std::vector<std::string> models;
        size_t runners;
    };
    const std::vector<Case> cases = {
        {{TileInfo::POWER, 0, SwapDirection::NONE, {}, true}, {"Power", "Coin"}, 1},
        {{TileInfo::BUILDING, 0}, {"Building"}, 0},
        {{TileInfo::OBSTACLE}, {"Obstacle"}, 0},
        {{TileInfo::DIRECTION_CHANGER, -1, SwapDirection::RIGHT}, {"DirectionChanger"}, 0},
        {{TileInfo::TELEPORT, -1, SwapDirection::NONE, {2, 2}}, {""}, 0},
        {{TileInfo::EMPTY, -1, SwapDirection::NONE, {}, true}, {"Coin"}, 0},
        {{TileInfo::DEFAULT}, {}, 0},
    };
    const CellIndex at{1, 1};
    for (const Case& c : cases) {
        ASSERT_TRUE(cells->Edit(at, c.state));
        const Tile* t = editor->CellAt(at);
        EXPECT_EQ(CellInspector::Read(*t), c.state);
        EXPECT_EQ(ModelTags(t), c.models) << static_cast<int>(c.state.tileInfo);
        EXPECT_EQ(Runners().size(), c.runners) << "a power brings its runner and takes it away";
        EXPECT_EQ(t->gameObject->GetComponent<Renderer>()->enabled,
                  c.state.tileInfo != TileInfo::EMPTY);
    }
    // Back through every edit to the bare cell, then forward again to the end.
    for (size_t i = cases.size(); i-- > 1;) {
        ASSERT_TRUE(cells->Undo());
        EXPECT_EQ(CellInspector::Read(*editor->CellAt(at)), cases[i - 1].state);
    }
    ASSERT_TRUE(cells->Undo());
    EXPECT_EQ(CellInspector::Read(*editor->CellAt(at)), CellState{});
    EXPECT_FALSE(cells->Undo());
    for (const Case& c : cases) {
        ASSERT_TRUE(cells->Redo());
        EXPECT_EQ(CellInspector::Read(*editor->CellAt(at)), c.state);
    }
    EXPECT_FALSE(cells->Redo());
    // A new edit after an undo drops the edits that were undone.
    cells->Undo();
    cells->Edit({0, 0}, {TileInfo::OBSTACLE});
    EXPECT_FALSE(cells->CanRedo());
    EXPECT_FALSE(cells->Edit({5, 5}, {TileInfo::OBSTACLE})) << "no such cell";
}

TEST_F(EditorFixture, LayoutCheckDrawsSolutionsAndPinsProblemsToCells) {
    // Pair 0 runs right along row 0 to its building; pair 1 is boxed in by obstacles.
    list->AddStageInfo(std::make_shared<Stage>(
        0, MapSize{4, 3}, 2, std::vector<CellIndex>{{0, 0}, {0, 2}},
        std::vector<CellIndex>{{3, 1}, {3, 2}}, std::vector<CellIndex>{{1, 2}, {0, 1}},
        std::vector<CellIndex>{}, std::vector<DirectionChanger>{}, std::vector<Teleport>{},
        std::vector<CellIndex>{}));
    Open();
    editor->LoadStageData(0);
    LayoutFindings f = CheckLayout(*editor, 8);
    ASSERT_EQ(f.paths.size(), 2u);
    EXPECT_TRUE(f.paths[0].solvable);
    EXPECT_EQ(f.paths[0].swipes,
              (std::vector<SwapDirection>{SwapDirection::RIGHT, SwapDirection::UP}));
    EXPECT_EQ(f.paths[0].cells, (std::vector<CellIndex>{{0, 0}, {3, 0}, {3, 1}}));
    EXPECT_FALSE(f.paths[1].solvable);
    ASSERT_EQ(f.markers.size(), 1u);
    EXPECT_EQ(f.markers[0].cell, CellIndex(0, 2));
    EXPECT_EQ(f.markers[0].text, "pair 1 cannot reach its building");

    // Opening the box solves pair 1; a teleport whose exit is off the grid is pinned to its cell,
    // as are a second building of a pair and a pair number out of range.
    ASSERT_TRUE(cells->Edit({1, 2}, {TileInfo::DEFAULT}));
    ASSERT_TRUE(cells->Edit({2, 1}, {TileInfo::TELEPORT, -1, SwapDirection::NONE, {4, 1}}));
    f = CheckLayout(*editor, 8);
    ASSERT_EQ(f.markers.size(), 1u);
    EXPECT_EQ(f.markers[0].cell, CellIndex(2, 1));
    EXPECT_EQ(f.markers[0].text, "teleport exit (4, 1) is off the grid");
    EXPECT_TRUE(f.paths.empty()) << "a broken record is not solved";

    ASSERT_TRUE(cells->Undo());
    ASSERT_TRUE(cells->Edit({2, 0}, {TileInfo::BUILDING, 1}));
    ASSERT_TRUE(cells->Edit({1, 1}, {TileInfo::POWER, 2}));
    f = CheckLayout(*editor, 8);
    ASSERT_EQ(f.markers.size(), 2u);
    EXPECT_EQ(f.markers[0].text, "power of pair 2, but pairs run from 0 to 1");
    EXPECT_EQ(f.markers[1].text, "a second building of pair 1");

    ASSERT_TRUE(cells->Undo());
    ASSERT_TRUE(cells->Undo());
    f = CheckLayout(*editor, 8);
    EXPECT_TRUE(f.Clean()) << f.problems.front();
    EXPECT_TRUE(f.paths[1].solvable);
}

TEST_F(EditorFixture, LayoutCheckMarksTheArrowWhereAnEndlessCycleRepeats) {
    // Down from the power runs onto the arrow ring (0, 1) > (3, 1) v (3, 0) < (0, 0) ^, which
    // sends the runner round for ever; right reaches the building.
    list->AddStageInfo(std::make_shared<Stage>(
        0, MapSize{4, 3}, 1, std::vector<CellIndex>{{0, 2}}, std::vector<CellIndex>{{3, 2}},
        std::vector<CellIndex>{}, std::vector<CellIndex>{},
        std::vector<DirectionChanger>{{SwapDirection::RIGHT, {0, 1}},
                                      {SwapDirection::DOWN, {3, 1}},
                                      {SwapDirection::LEFT, {3, 0}},
                                      {SwapDirection::UP, {0, 0}}},
        std::vector<Teleport>{}, std::vector<CellIndex>{}));
    Open();
    editor->LoadStageData(0);
    const LayoutFindings f = CheckLayout(*editor, 8);
    ASSERT_EQ(f.paths.size(), 1u);
    EXPECT_TRUE(f.paths[0].solvable);
    ASSERT_EQ(f.markers.size(), 1u) << (f.problems.empty() ? "" : f.problems[0]);
    EXPECT_EQ(f.markers[0].text, "arrows send pair 0 round for ever");
    EXPECT_EQ(editor->CellAt(f.markers[0].cell)->tileInfo, TileInfo::DIRECTION_CHANGER);
}

} // namespace
