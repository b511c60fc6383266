// Where a swipe stops the runner: the slide over plain cells and what ends it.
#include "board/solver/SlideSearch.h"
#include "board/solver/BoardGrid.h"
#include "solver/StageSketch.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Checks the slide rule at two levels: whole boards drawn as text and slid through BoardGrid, and
// SlideStop called directly with a lambda that answers for the cells. The drawn cases come from
// one table; the parameterised test runs pair 0 from its power and compares the resting cell,
// where an empty optional means the runner cannot move at all. The last tests check how BoardGrid
// turns a record into cells, which the drawn cases depend on.
struct SlideCase {
    const char* name;
    std::vector<std::string> rows; // the runner is pair 0 on its power 'a'
    SwapDirection dir;
    // Rows are drawn top first but y counts from the bottom: in {"a...", "A..."} the runner starts
    // on (0,1), and three steps right end on (3,1).
    std::optional<CellIndex> stop;
};

void PrintTo(const SlideCase& c, std::ostream* os) {
    *os << c.name;
}

const std::vector<SlideCase>& Cases() {
    static const std::vector<SlideCase> cases = {
        {"TopRowUpIsNone", {"..a.", "...."}, SwapDirection::UP, std::nullopt},
        {"LeftEdgeIsNone", {"a...", "A..."}, SwapDirection::LEFT, std::nullopt},
        {"ObstacleNextIsNone", {"a#..", "A..."}, SwapDirection::RIGHT, std::nullopt},
        {"MissingCellNextIsNone", {"a_..", "A..."}, SwapDirection::RIGHT, std::nullopt},
        {"PowerNextIsNone", {"ab..", "AB.."}, SwapDirection::RIGHT, std::nullopt},
        {"OtherBuildingNextIsNone", {"aB..", "Ab.."}, SwapDirection::RIGHT, std::nullopt},
        {"NoDirectionIsNone", {"a...", "A..."}, SwapDirection::NONE, std::nullopt},
        {"ThreePlainThenEdge", {"a...", "A..."}, SwapDirection::RIGHT, CellIndex{3, 1}},
        {"ThreePlainThenEdgeDown", {"a", ".", ".", "."}, SwapDirection::DOWN, CellIndex{0, 0}},
        {"OwnBuildingBehindTwoPlain", {"a..A."}, SwapDirection::RIGHT, CellIndex{3, 0}},
        {"OwnBuildingNext", {"aA.."}, SwapDirection::RIGHT, CellIndex{1, 0}},
        {"OtherBuildingStopsOnSecondPlain",
         {"a..B.", "A..b."},
         SwapDirection::RIGHT,
         CellIndex{2, 1}},
        {"ObstacleStopsBeforeIt", {"a..#.", "A...."}, SwapDirection::RIGHT, CellIndex{2, 1}},
        {"MissingCellStopsBeforeIt", {"a.._.", "A...."}, SwapDirection::RIGHT, CellIndex{2, 1}},
        {"ArrowStopsOnIt", {"a.>..", "A...."}, SwapDirection::RIGHT, CellIndex{2, 1}},
        {"InertArrowStopsOnIt", {"a.+..", "A...."}, SwapDirection::RIGHT, CellIndex{2, 1}},
        {"ArrowNextStopsOnIt", {"a<..", "A..."}, SwapDirection::RIGHT, CellIndex{1, 1}},
        {"TeleportStopsOnIt", {"a..0.", "A...."}, SwapDirection::RIGHT, CellIndex{3, 1}},
        {"CoinsDoNotStop", {"a$$.", "A..."}, SwapDirection::RIGHT, CellIndex{3, 1}},
        {"SlidesUpToTopRow", {"...", "...", "a.A"}, SwapDirection::UP, CellIndex{0, 2}},
    };
    return cases;
}

class SlideSearch : public testing::TestWithParam<SlideCase> {};

TEST_P(SlideSearch, StopsWhereTheRunnerComesToRest) {
    const SlideCase& c = GetParam();
    // The single exit serves digit 0 in the teleport case; Sketch reads exits with at(), which
    // throws without it. Slide reports the teleport's own cell, (3,1) there, and not the exit
    // (0,0).
    StagePtr stage = Sketch(1, c.rows, {{0, 0}});
    BoardGrid grid(*stage);
    EXPECT_EQ(grid.Slide(stage->powersIndex[0], c.dir, 0), c.stop);
}

// The case name becomes part of the test's name, so it must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, SlideSearch, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<SlideCase>& i) { return i.param.name; });

TEST(SlideSearchAccessor, AsksOnlyAboutCellsInsideTheMapInOrder) {
    const MapSize size{5, 1};
    std::vector<CellIndex> asked;
    auto cellAt = [&](CellIndex c) {
        EXPECT_TRUE(InMap(size, c)) << c.x << "," << c.y;
        asked.push_back(c);
        return CellView{};
    };
    // From x = 1 the slide looks at 2, 3 and 4 and must stop there without asking for x = 5, which
    // is off the map.
    EXPECT_EQ(SlideStop(size, {1, 0}, SwapDirection::RIGHT, 0, cellAt), CellIndex(4, 0));
    EXPECT_EQ(asked, (std::vector<CellIndex>{{2, 0}, {3, 0}, {4, 0}}));
    asked.clear();
    // On the edge the first step already leaves the map, so the answer is none and the accessor is
    // not called.
    EXPECT_EQ(SlideStop(size, {4, 0}, SwapDirection::RIGHT, 0, cellAt), std::nullopt);
    EXPECT_TRUE(asked.empty());
}

TEST(SlideSearchAccessor, OwnBuildingIsMatchedByTheRunnersNumber) {
    // The same building cell is the goal of runner 2 and a wall for runner 1.
    auto cellAt = [](CellIndex c) {
        return c.x == 3 ? CellView{TileInfo::BUILDING, 2} : CellView{TileInfo::DEFAULT, -1};
    };
    EXPECT_EQ(SlideStop(MapSize{5, 1}, {0, 0}, SwapDirection::RIGHT, 2, cellAt), CellIndex(3, 0));
    EXPECT_EQ(SlideStop(MapSize{5, 1}, {0, 0}, SwapDirection::RIGHT, 1, cellAt), CellIndex(2, 0));
}

TEST(BoardGridLayout, LaysTheRecordOutWithRowZeroAtTheBottom) {
    StagePtr stage = Sketch(1, {"a>0", "$#A"}, {{0, 0}});
    BoardGrid grid(*stage);
    ASSERT_EQ(grid.Size(), MapSize(3, 2));
    EXPECT_EQ(grid.At({0, 1}).kind, TileInfo::POWER);
    EXPECT_EQ(grid.At({1, 1}).kind, TileInfo::DIRECTION_CHANGER);
    EXPECT_EQ(grid.At({1, 1}).arrow, SwapDirection::RIGHT);
    EXPECT_EQ(grid.At({2, 1}).kind, TileInfo::TELEPORT);
    EXPECT_EQ(grid.At({2, 1}).exitIndex, CellIndex(0, 0));
    EXPECT_EQ(grid.At({0, 0}).kind, TileInfo::DEFAULT);
    EXPECT_TRUE(grid.At({0, 0}).coin);
    EXPECT_EQ(grid.At({1, 0}).kind, TileInfo::OBSTACLE);
    EXPECT_EQ(grid.At({2, 0}).kind, TileInfo::BUILDING);
    EXPECT_EQ(grid.At({2, 0}).num, 0);
    // Only the coin's cell counts: a coin lies on a plain cell and does not change its kind.
    EXPECT_EQ(grid.DefaultCellCount(), 1);
}

TEST(BoardGridLayout, SkipsIndexesOutsideTheMap) {
    StagePtr stage = Sketch(1, {"a.A"});
    // One step past the right edge, left of the map and above its only row. None may claim a cell,
    // so (1,0) between power and building stays the one plain cell.
    stage->obstacleIndex = {{3, 0}, {-1, 0}, {0, 1}};
    stage->mapSize = {3, 1};
    BoardGrid grid(*stage);
    EXPECT_EQ(grid.DefaultCellCount(), 1);
}

} // namespace
