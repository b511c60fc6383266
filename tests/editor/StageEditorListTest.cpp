// The editor's saves, loads and list operations against a real stage list and the preference
// store in a temp folder: numbering, what is stored, and what a load lays out.
#include "EditorFixture.h"

#include <cmath>
#include <functional>

#include "platform/ui/Text.h"
#include "stage/StageFile.h"

namespace {

// Stage 5 of a list 0..6 uses every kind of cell, with its lists out of row order; a coin lies
// on an obstacle, a missing cell and a plain cell.
StagePtr Rich(int number) {
    // In the power and building lists the position is the pair number: pair 0 runs from (4, 5) to
    // (0, 5) and pair 1 from (0, 0) to (4, 0). Their order therefore carries meaning, unlike that
    // of the obstacle or coin lists.
    return std::make_shared<Stage>(
        number, MapSize{5, 6}, 2, std::vector<CellIndex>{{4, 5}, {0, 0}},
        std::vector<CellIndex>{{0, 5}, {4, 0}}, std::vector<CellIndex>{{3, 3}, {1, 1}},
        std::vector<CellIndex>{{2, 4}, {0, 2}},
        std::vector<DirectionChanger>{{SwapDirection::LEFT, {3, 0}}, {SwapDirection::UP, {1, 4}}},
        std::vector<Teleport>{{{4, 3}, {0, 3}}, {{2, 1}, {2, 5}}},
        std::vector<CellIndex>{{3, 3}, {2, 4}, {1, 2}});
}

class EditorListTest : public EditorFixture {
  protected:
    void SetUp() override {
        EditorFixture::SetUp();
        FillList(7);
        // A number already in the list replaces that entry instead of appending, so the list still
        // holds seven stages, 0 to 6.
        list->AddStageInfo(Rich(5));
    }
};

TEST_F(EditorListTest, SavingTwiceFromNStagesStoresNAndNPlusOne) {
    Open();
    ASSERT_EQ(editor->stageNum, 7);
    Grid(3, 2);
    editor->colorCount = 1;
    editor->CreateStage();
    editor->SaveStageInfo();
    // The first save moves stageNum from 7 to 8, so the second stores the same layout again as
    // stage 8 and does not overwrite stage 7.
    editor->SaveStageInfo();
    EXPECT_TRUE(log.Contains("Stage7 Save Success !!"));
    EXPECT_TRUE(log.Contains("Stage8 Save Success !!"));
    ASSERT_EQ(list->GetTotalStageCount(), 9);
    EXPECT_EQ(list->Stages()[7]->stageNumber, 7);
    EXPECT_EQ(list->Stages()[8]->stageNumber, 8);
    EXPECT_EQ(list->Stages()[8]->mapSize, MapSize(3, 2));
    EXPECT_EQ(editor->stageNum, 9);
    // Written through to the store on disk: a fresh read of the folder sees it.
    Prefs::UseBackend(std::make_unique<FilePrefsBackend>(dir.string()));
    // The default of -1 makes a value that was not written to disk differ from any real stage
    // number.
    EXPECT_EQ(Prefs::GetInt("StageNum_Editor", -1), 9);
}

TEST_F(EditorListTest, SaveAfterARemoveUsesTheNewCount) {
    Open();
    Grid(3, 2);
    // Removing one of seven leaves stages 0 to 5, so the next number has to drop from 7 to 6.
    // Keeping 7 would leave a gap between the stage's number and its place in the list.
    editor->RemoveStageData(2);
    EXPECT_EQ(editor->stageNum, 6);
    EXPECT_EQ(list->GetTotalStageCount(), 6);
    editor->SaveStageInfo();
    EXPECT_TRUE(log.Contains("Stage6 Save Success !!"));
    EXPECT_EQ(list->Stages().back()->stageNumber, 6);
    EXPECT_EQ(editor->stageNum, 7);
}

TEST_F(EditorListTest, LoadLaysTheStageOutAndChangeStoresItBackUnchanged) {
    Open();
    // Taken by value, because the change further down writes to the list and the comparison needs
    // the record as it was.
    const Stage before = *list->GetStageInfo(5);
    log.Clear();
    editor->LoadStageData(5);
    EXPECT_TRUE(log.Contains("Stage 5 Load Success !!"));
    EXPECT_EQ(editor->stageText->text, "Level 5");
    EXPECT_TRUE(editor->hasStage);
    EXPECT_EQ(editor->mapSize, MapSize(5, 6));
    EXPECT_EQ(editor->colorCount, 2);
    EXPECT_EQ(editor->stageNum, 7) << "loading leaves the next number alone";
    // Cells are renamed "<template name> <number>"; runners follow them, their models hidden.
    EXPECT_EQ(editor->gameObject->GetChild(7)->name, "Tile 7");
    ASSERT_EQ(Runners().size(), 2u);
    // The 5 by 6 cells take the sibling indexes 0 to 29, so runners start at 30 and do not disturb
    // lookups of cells by child index.
    EXPECT_EQ(Runners()[0]->SiblingIndex(), 30);
    for (SceneObject* r : Runners())
        EXPECT_FALSE(r->GetComponent<Player>()->playerModel->ActiveSelf());
    EXPECT_EQ(editor->CellAt({4, 3})->teleportExitIndex, CellIndex(0, 3));
    // Arrows turn to direction x 90 - 180 degrees: LEFT to 180, UP to -90.
    auto yaw = [&](CellIndex c) {
        float y = editor->CellAt(c)->gameObject->GetChild(0)->EulerAngles().y;
        // Adding two full turns before the remainder makes negative angles positive: -90 becomes
        // 630 and then 270.
        return std::fmod(y + 720.0f, 360.0f);
    };
    EXPECT_NEAR(yaw({3, 0}), 180.0f, 1e-3);
    EXPECT_NEAR(yaw({1, 4}), 270.0f, 1e-3);
    EXPECT_FALSE(editor->CellAt({2, 4})->gameObject->GetComponent<Renderer>()->enabled);
    // A hole has its renderer off and no model of its own, so its one child is the coin.
    EXPECT_EQ(editor->CellAt({2, 4})->gameObject->ChildCount(), 1) << "the coin on the hole";

    log.Clear();
    editor->ChageStageData(5);
    EXPECT_TRUE(log.Contains("Stage 5 Info Change Success !!"));
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    const Stage after = *list->GetStageInfo(5);
    // Storing walks the cells in grid order while the loaded record has its lists out of order, so
    // both sides are sorted to compare the contents alone.
    EXPECT_EQ(Sorted(after), Sorted(before));
    // Every list comes out in row-by-row cell order.
    EXPECT_EQ(after.teleportIndex, (std::vector<Teleport>{{{2, 1}, {2, 5}}, {{4, 3}, {0, 3}}}));
    EXPECT_EQ(after.coinIndex, (std::vector<CellIndex>{{1, 2}, {3, 3}, {2, 4}}));
    EXPECT_EQ(editor->stageNum, 7);
    EXPECT_FALSE(Prefs::HasKey("StageNum_Editor")) << "a change stores no next number";
}

TEST_F(EditorListTest, LoadThenSaveStoresACopyUnderTheNextNumber) {
    Open();
    editor->LoadStageData(5);
    editor->SaveStageInfo();
    ASSERT_EQ(list->GetTotalStageCount(), 8);
    Stage copy = *list->Stages()[7];
    EXPECT_EQ(copy.stageNumber, 7);
    // Set back on the local copy, so that the comparison covers everything except the number,
    // which is meant to differ.
    copy.stageNumber = 5;
    EXPECT_EQ(Sorted(copy), Sorted(*list->Stages()[5]));
    EXPECT_EQ(Prefs::GetInt("StageNum_Editor", -1), 8);
}

TEST_F(EditorListTest, RefusedListOperationsChangeNothing) {
    struct Case {
        const char* name;
        std::function<void(StageEditor&)> act;
        std::vector<std::string> errors;
    };
    const std::vector<Case> cases = {
        {"change of stage 0",
         [](StageEditor& e) { e.ChageStageData(0); },
         {"Stage Info Change Fail !!"}},
        {"change past the end",
         [](StageEditor& e) { e.ChageStageData(7); },
         {"Stage Info Change Fail !!"}},
        {"load of a missing stage",
         [](StageEditor& e) { e.LoadStageData(40); },
         {"#### Can't find Stage40 ####", "Don't Have Stage Info!!"}},
        {"swap past the end",
         [](StageEditor& e) { e.SwapStageData(1, 7); },
         {"Stage Num Wrong !!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        // A grid is needed for the change rows: without one they would stop at the missing map and
        // not reach the check of the stage number.
        Grid(3, 3);
        // The whole list is compared as text, so a changed field, number or order in any stage
        // would show.
        const std::string listBefore = FormatStageList(*list);
        log.Clear();
        c.act(*editor);
        // Comparing the full list of errors also catches extra ones. A missing stage gives two,
        // the failed lookup first and the editor's own line after it.
        EXPECT_EQ(log.Texts(LogLevel::Error), c.errors);
        EXPECT_EQ(FormatStageList(*list), listBefore);
        EXPECT_FALSE(editor->hasStage);
    }
}

TEST_F(EditorListTest, SwapRenumbersAndSaveNumbersFollowTheList) {
    Open();
    editor->SwapStageData(5, 1);
    EXPECT_TRUE(log.Contains("Stage5 & Stage1 Swap Success !!"));
    // The two-colour stage moves from 5 to 1, and the numbers are rewritten to match the places,
    // so a stage's number still equals its position.
    EXPECT_EQ(list->Stages()[1]->colorCount, 2);
    EXPECT_EQ(list->Stages()[1]->stageNumber, 1);
    EXPECT_EQ(list->Stages()[5]->stageNumber, 5);
}

TEST_F(EditorListTest, CoinFlagsOnMissingAndObstacleCellsAreStored) {
    Open();
    Grid(3, 2);
    ASSERT_TRUE(cells->Edit({0, 1}, {TileInfo::EMPTY, -1, SwapDirection::NONE, {}, true}));
    ASSERT_TRUE(cells->Edit({1, 1}, {TileInfo::OBSTACLE, -1, SwapDirection::NONE, {}, true}));
    ASSERT_TRUE(cells->Edit({2, 0}, {TileInfo::DEFAULT, -1, SwapDirection::NONE, {}, true}));
    editor->SaveStageInfo();
    const Stage& s = *list->Stages()[7];
    // Row 0 comes before row 1, hence (2, 0) first. A coin cell is listed here as well as in the
    // list of its own kind.
    EXPECT_EQ(s.coinIndex, (std::vector<CellIndex>{{2, 0}, {0, 1}, {1, 1}}));
    EXPECT_EQ(s.emptyIndex, (std::vector<CellIndex>{{0, 1}}));
    EXPECT_EQ(s.obstacleIndex, (std::vector<CellIndex>{{1, 1}}));
}

TEST_F(EditorListTest, PairCellsWithoutAUsablePairNumberAreReportedAndLeftOut) {
    Open();
    Grid(3, 2);
    editor->colorCount = 1;
    ASSERT_TRUE(cells->Edit({1, 0}, {TileInfo::POWER, -1}));
    // A number not below colorCount has no entry either (it would write past the array).
    ASSERT_TRUE(cells->Edit({2, 0}, {TileInfo::BUILDING, 3}));
    ASSERT_TRUE(cells->Edit({0, 1}, {TileInfo::BUILDING, 0}));
    log.Clear();
    editor->SaveStageInfo();
    // One line for the power numbered -1 and one for the building numbered 3; the building of pair
    // 0 is accepted.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"Check Color Num!!", "Check Color Num!!"}));
    const Stage& s = *list->Stages()[7];
    // The list has colorCount entries that start as (0, 0). The power at (1, 0) was left out, so
    // entry 0 keeps that placeholder, which looks just like a real cell.
    EXPECT_EQ(s.powersIndex, (std::vector<CellIndex>{{0, 0}}));
    EXPECT_EQ(s.buildingIndex, (std::vector<CellIndex>{{0, 1}}));
}

TEST_F(EditorListTest, SaveOnAnEmptyRootStoresPlaceholders) {
    Open();
    editor->colorCount = 2;
    editor->SaveStageInfo();
    const Stage& s = *list->Stages()[7];
    // Saving does not require a grid. colorCount alone sets the length, so two pairs give two
    // placeholders.
    EXPECT_EQ(s.powersIndex, (std::vector<CellIndex>{{0, 0}, {0, 0}}));
    EXPECT_TRUE(s.obstacleIndex.empty() && s.coinIndex.empty());
}

TEST_F(EditorListTest, LoadOfABrokenRecordSkipsCellsOutsideItsMap) {
    auto broken = Rich(7);
    // The map is 5 by 6, so (9, 9) is outside both ways. The load reports it and goes on, leaving
    // the two obstacles that lie inside.
    broken->obstacleIndex.push_back({9, 9});
    list->AddStageInfo(broken);
    Open();
    editor->LoadStageData(7);
    EXPECT_TRUE(log.ContainsError("Stage 7: cell (9, 9) lies outside the map"));
    EXPECT_TRUE(log.Contains("Stage 7 Load Success !!"));
    EXPECT_EQ(OfKind(TileInfo::OBSTACLE).size(), 2u);
}

} // namespace
