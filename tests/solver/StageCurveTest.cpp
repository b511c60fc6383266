// The shipped stage list as a player meets it: one pair on small boards first, each mechanic
// shown alone before it is combined, a saw-tooth of measured difficulty in every group of ten,
// coins on about a third of the stages and always collectable, keys always collectable.
#include "board/solver/Difficulty.h"
#include "board/solver/PairGraph.h"
#include "board/solver/Solver.h"
#include "stage/StageCheck.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Holds the shipped stages to a set order of play: which mechanics appear when, how hard each
// stage measures, and where coins, keys and teleport exits may lie. The list is loaded once for
// the whole suite and only read by the tests. Several checks replay the solver's shortest swipes
// through ApplySwipe to learn which cells a runner stops on or crosses, while difficulty comes
// from MeasureStage. Stages are addressed by position, and a group of ten ends on a key stage
// whose number divides by ten.
const std::string kShipped = std::string(GRIDGLOW_ASSET_DIR) + "/stages.json";

class StageCurve : public ::testing::Test {
  protected:
    // Runs once before the suite's first test. A failed load is reported with EXPECT, so control
    // goes on to store an empty list: Stages() stays valid, and At() throws out of range instead
    // of reading through a null pointer.
    static void SetUpTestSuite() {
        auto loaded = LoadStageList(kShipped, 8);
        EXPECT_TRUE(loaded.Ok()) << loaded.Error();
        load = new CheckedStageList(loaded ? std::move(loaded).Value() : CheckedStageList{});
    }
    static void TearDownTestSuite() {
        delete load;
        load = nullptr;
    }
    static const std::vector<StagePtr>& Stages() { return load->data.Stages(); }
    static const Stage& At(size_t n) { return *Stages().at(n); }
    // Cells some pair's runner passes over or stops on and can still go home from.
    static std::vector<bool> Collectable(const Stage& s) {
        const BoardGrid grid(s);
        std::vector<bool> out(static_cast<size_t>(s.mapSize.x * s.mapSize.y), false);
        for (size_t k = 0; k < s.powersIndex.size(); ++k) {
            // A cell counts when any one pair's runner can take it, so the pairs' results are
            // merged with OR. They must use the same row by row layout as Offset, and be no longer
            // than out.
            const auto c = CollectableCells(
                grid, BuildPairGraph(grid, s.powersIndex[k], static_cast<int32_t>(k)));
            for (size_t i = 0; i < c.size(); ++i)
                out[i] = out[i] || c[i];
        }
        return out;
    }
    // Row 0 comes first: on a map 5 wide, cell (2,3) is 3 * 5 + 2 = 17.
    static size_t Offset(const Stage& s, CellIndex c) {
        return static_cast<size_t>(c.y * s.mapSize.x + c.x);
    }
    static CheckedStageList* load;
};
CheckedStageList* StageCurve::load = nullptr;

TEST_F(StageCurve, HoldsTwoHundredStagesEndingOnAKeyStage) {
    ASSERT_GE(Stages().size(), 201u);
    EXPECT_EQ(At(31).stageNumber, 31);
    EXPECT_EQ((Stages().size() - 1) % 10, 0u) << "the last group ends on its key stage";
}

TEST_F(StageCurve, StartsWithOnePairOnSmallBoardsAndAPlainFirstStage) {
    for (size_t n = 1; n <= 11; ++n) {
        EXPECT_EQ(At(n).colorCount, 1) << "stage " << n;
        EXPECT_LE(At(n).mapSize.x * At(n).mapSize.y, 30) << "stage " << n;
    }
    const Stage& first = At(1);
    EXPECT_TRUE(first.obstacleIndex.empty() && first.emptyIndex.empty() &&
                first.directionChangerIndex.empty() && first.teleportIndex.empty() &&
                first.coinIndex.empty());
}

TEST_F(StageCurve, EachMechanicIsFirstShownAloneWithOnePair) {
    // What each record shows beside its pairs.
    auto shows = [](const Stage& s) {
        return std::map<std::string, bool>{{"obstacle", !s.obstacleIndex.empty()},
                                           {"missing cell", !s.emptyIndex.empty()},
                                           {"arrow", !s.directionChangerIndex.empty()},
                                           {"teleport", !s.teleportIndex.empty()},
                                           {"coin", !s.coinIndex.empty()}};
    };
    // Stages are walked upward and a name already present is left alone, so each mechanic keeps
    // its lowest stage. Record 0 is not looked at.
    std::map<std::string, size_t> first;
    for (size_t n = 1; n < Stages().size(); ++n)
        for (const auto& [name, has] : shows(At(n)))
            if (has && !first.count(name)) first[name] = n;
    // Five is the number of names in shows, so a mechanic added there needs this count raised too.
    ASSERT_EQ(first.size(), 5u) << "every mechanic appears somewhere";
    for (const auto& [name, n] : first) {
        SCOPED_TRACE(name + " first on stage " + std::to_string(n));
        EXPECT_EQ(At(n).colorCount, 1);
        for (const auto& [other, has] : shows(At(n)))
            if (other != name) EXPECT_FALSE(has) << other;
    }
    // And each lesson's solution makes the player meet the mechanic.
    for (const auto& [name, n] : first) {
        SCOPED_TRACE(name + " lesson, stage " + std::to_string(n));
        const Stage& s = At(n);
        const BoardGrid grid(s);
        bool stopsOnFeature = false, stopsAgainst = false;
        std::set<std::pair<int32_t, int32_t>> crossed;
        CellIndex at = s.powersIndex[0];
        for (SwapDirection d : SolvePair(grid, at, 0).swipes) {
            const SwipeOutcome o = ApplySwipe(grid, at, d, 0);
            // Needs at to be still the cell the swipe began on; it moves to o.cell only after the
            // stops are read.
            for (CellIndex c : CrossedCells(grid, at, o))
                crossed.insert({c.x, c.y});
            for (CellIndex c : o.stops) {
                const TileInfo kind = grid.At(c).kind;
                stopsOnFeature = stopsOnFeature || kind == TileInfo::DIRECTION_CHANGER ||
                                 kind == TileInfo::TELEPORT;
                // The swipe's own direction is used for every stop. That holds for obstacle and
                // missing cell lessons, which have no arrow or teleport to redirect the runner, so
                // the cell beyond is the one that could have halted it. Off the map counts as
                // plain, so a stop at the outer edge proves nothing.
                const CellIndex beyond{c.x + StepOf(d).x, c.y + StepOf(d).y};
                const TileInfo blocker =
                    grid.Contains(beyond) ? grid.At(beyond).kind : TileInfo::DEFAULT;
                stopsAgainst = stopsAgainst ||
                               (name == "obstacle" && blocker == TileInfo::OBSTACLE) ||
                               (name == "missing cell" && blocker == TileInfo::EMPTY);
            }
            at = o.cell;
        }
        if (name == "arrow" || name == "teleport") EXPECT_TRUE(stopsOnFeature);
        if (name == "obstacle" || name == "missing cell") EXPECT_TRUE(stopsAgainst);
        if (name == "coin")
            for (CellIndex c : s.coinIndex)
                EXPECT_TRUE(crossed.count({c.x, c.y})) << "coin at " << c.x << "," << c.y;
    }
    // Introduced one at a time, not on the same stage.
    std::set<size_t> distinct;
    for (const auto& [name, n] : first)
        distinct.insert(n);
    EXPECT_EQ(distinct.size(), first.size());
}

TEST_F(StageCurve, EveryGroupOfTenRisesInTwoTeethWithARestAfterEachPeak) {
    std::vector<double> d;
    for (const StagePtr& s : Stages()) {
        const StageDifficulty m = MeasureStage(*s);
        ASSERT_GT(m.expectedSwipes, 0) << "stage " << s->stageNumber;
        d.push_back(m.expectedSwipes);
    }
    // Group g is records 10g+1 to 10g+10. The first group opens with its lessons in place, so
    // only its peak before the key stage is checked there.
    for (size_t first = 1; first + 9 < d.size(); first += 10) {
        SCOPED_TRACE("group from stage " + std::to_string(first));
        const size_t peak2 = first + 8, key = first + 9;
        EXPECT_GT(d[peak2], d[key]) << "the key stage rests after the second peak";
        if (first == 1) continue;
        // For the group from 11, the peaks are 14 and 19 and the rests 15 and 20. Difficulty must
        // rise strictly from 12 to 14 and again from 15 to 19; the step from 11 to 12 is not
        // compared.
        const size_t peak1 = first + 3, rest = first + 4;
        for (size_t n = first + 1; n < peak1; ++n)
            EXPECT_LT(d[n], d[n + 1]) << "stage " << n;
        EXPECT_GT(d[peak1], d[rest]);
        for (size_t n = rest; n < peak2; ++n)
            EXPECT_LT(d[n], d[n + 1]) << "stage " << n;
    }
    // And the curve climbs: each group's average is above the one two groups before.
    auto average = [&](size_t first) {
        double sum = 0;
        for (size_t n = first; n < first + 10; ++n)
            sum += d[n];
        return sum / 10;
    };
    // Starts at 21 because the comparison reaches back 20 stages: 21 to 30 against 1 to 10, then
    // 31 to 40 against 11 to 20. Neighbouring groups are not compared, so one may average lower
    // than the last.
    for (size_t first = 21; first + 9 < d.size(); first += 10)
        EXPECT_GT(average(first), average(first - 20)) << "group from stage " << first;
}

TEST_F(StageCurve, CoinsLieOnAThirdOfTheOtherStagesAndCanAllBeCollected) {
    size_t others = 0, withCoins = 0, offPath = 0;
    for (const StagePtr& p : Stages()) {
        const Stage& s = *p;
        // Key stages carry no coins and stay out of the share. Of 201 stages, 21 are key stages,
        // stage 0 included, so 46 to 71 of the other 180 must have coins.
        if (s.stageNumber % 10 == 0) {
            EXPECT_TRUE(s.coinIndex.empty()) << "key stage " << s.stageNumber;
            continue;
        }
        ++others;
        if (s.coinIndex.empty()) continue;
        ++withCoins;
        const std::vector<bool> collectable = Collectable(s);
        // The cells the shortest solutions pass over.
        const BoardGrid grid(s);
        std::vector<bool> path(collectable.size(), false);
        for (size_t k = 0; k < s.powersIndex.size(); ++k) {
            CellIndex at = s.powersIndex[k];
            for (SwapDirection dir : SolvePair(grid, at, static_cast<int32_t>(k)).swipes) {
                const SwipeOutcome o = ApplySwipe(grid, at, dir, static_cast<int32_t>(k));
                for (CellIndex c : CrossedCells(grid, at, o))
                    path[Offset(s, c)] = true;
                at = o.cell;
            }
        }
        for (CellIndex c : s.coinIndex) {
            EXPECT_TRUE(collectable[Offset(s, c)])
                << "stage " << s.stageNumber << " coin at " << c.x << "," << c.y;
            offPath += path[Offset(s, c)] ? 0 : 1;
        }
    }
    // The casts avoid whole number division. Were the list empty this would be 0.0 / 0.0, a NaN,
    // which fails both bounds.
    const double share = static_cast<double>(withCoins) / static_cast<double>(others);
    EXPECT_GT(share, 0.25);
    EXPECT_LT(share, 0.40);
    EXPECT_GE(offPath, 10u) << "some coins make the player leave the shortest way";
}

TEST_F(StageCurve, KeyStagesLeaveKeysNowhereARunnerCannotReach) {
    for (size_t n = 0; n < Stages().size(); n += 10) {
        const Stage& s = At(n);
        SCOPED_TRACE("stage " + std::to_string(n));
        const BoardGrid grid(s);
        const std::vector<bool> collectable = Collectable(s);
        int32_t plain = 0;
        for (int32_t y = 0; y < s.mapSize.y; ++y) {
            for (int32_t x = 0; x < s.mapSize.x; ++x) {
                if (grid.At({x, y}).kind != TileInfo::DEFAULT) continue;
                ++plain;
                // The keys are drawn among all plain cells, so every one must be collectable.
                EXPECT_TRUE(collectable[Offset(s, {x, y})]) << "cell " << x << "," << y;
            }
        }
        EXPECT_GE(plain, 3);
    }
}

TEST_F(StageCurve, TeleportsComeOutOnPlainCells) {
    // A runner carried to an exit rests there: ApplySwipe neither acts on an arrow at the exit nor
    // connects on the runner's own building. On a plain exit neither case can arise.
    for (const StagePtr& s : Stages()) {
        const BoardGrid grid(*s);
        for (const Teleport& t : s->teleportIndex)
            EXPECT_EQ(grid.At(t.exitIndex).kind, TileInfo::DEFAULT)
                << "stage " << s->stageNumber << " exit " << t.exitIndex.x << "," << t.exitIndex.y;
    }
}

} // namespace
