// The solver and the game never disagree: random small boards with arrows and teleports are put
// through the load check; every one it passes and the solver solves is played in the headless
// game with the solver's swipes and must clear, and every one the solver cannot solve is warned.
#include "board/solver/Solver.h"
#include "stage/StageCheck.h"
#include "support/GameFixture.h"

#include <random>
#include <set>

using namespace testing_support;

namespace {

// A board of 3-5 columns and 4-6 rows with one or two pairs, a few obstacles, missing cells,
// arrows and teleports. Teleport exits may name any cell of the map, so the load check sees
// exits on powers, buildings and every other kind.
StagePtr RandomBoard(std::mt19937& rng, int32_t number) {
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const MapSize size{pick(3, 5), pick(4, 6)};
    std::vector<CellIndex> free;
    for (int32_t y = 0; y < size.y; ++y)
        for (int32_t x = 0; x < size.x; ++x)
            free.push_back({x, y});
    std::shuffle(free.begin(), free.end(), rng);
    auto take = [&free] {
        CellIndex c = free.back();
        free.pop_back();
        return c;
    };
    const int pairs = pick(1, 2);
    std::vector<CellIndex> powers, buildings;
    for (int k = 0; k < pairs; ++k) {
        powers.push_back(take());
        buildings.push_back(take());
    }
    auto s = Record(number, size, powers, buildings);
    for (int i = pick(0, 3); i > 0; --i)
        s->obstacleIndex.push_back(take());
    for (int i = pick(0, 1); i > 0; --i)
        s->emptyIndex.push_back(take());
    for (int i = pick(0, 2); i > 0; --i)
        s->directionChangerIndex.emplace_back(static_cast<SwapDirection>(pick(1, 4)), take());
    for (int i = pick(1, 2); i > 0; --i)
        s->teleportIndex.emplace_back(take(), CellIndex{pick(0, size.x - 1), pick(0, size.y - 1)});
    return s;
}

class SolverAgreesWithGame : public GameFixture {
  protected:
    // Plays the record with the solver's swipes, pair by pair in the order the game selects
    // them; true when the stage clears.
    bool ReplayClears(StagePtr record, const StageSolution& sol, std::string& why) {
        pointer.reset(); // it drives the previous board's world
        BuildRecord(record);
        StartPlay(0);
        for (const PairSolution& p : sol.pairs) {
            const double until = Time::realtimeSinceStartup + 3.0;
            while (!(Board().player && Board().player->num == p.pair &&
                     State().state == State::PLAY) &&
                   Time::realtimeSinceStartup < until)
                app->Step();
            if (!Board().player || Board().player->num != p.pair) {
                why = "pair " + std::to_string(p.pair) + " never came into play";
                return false;
            }
            Player* runner = Board().player;
            for (SwapDirection d : p.swipes) {
                Swipe(d);
                Settle(runner);
                app->Step();
                Settle(runner);
            }
            if (runner->index != record->buildingIndex[static_cast<size_t>(p.pair)]) {
                why = "pair " + std::to_string(p.pair) + " ended away from its building";
                return false;
            }
        }
        const double until = Time::realtimeSinceStartup + 10.0;
        while (State().state != State::CLEAR && Time::realtimeSinceStartup < until)
            app->Step();
        if (State().state != State::CLEAR) why = "the stage never cleared";
        return State().state == State::CLEAR;
    }
};

TEST_F(SolverAgreesWithGame, RandomBoardsThatPassTheCheckPlayAsTheSolverSays) {
    std::mt19937 rng(20261224);
    int refused = 0, replayed = 0, warned = 0, viaTeleport = 0;
    for (int n = 0; n < 1000; ++n) {
        StagePtr record = RandomBoard(rng, 1);
        if (!CheckStageRecord(*record, 8).empty()) {
            ++refused;
            continue;
        }
        const StageSolution sol = SolveStage(*record);
        if (!sol.AllSolvable()) {
            EXPECT_FALSE(CheckStageSolvable(*record).empty()) << "board " << n;
            ++warned;
            continue;
        }
        // Count the boards whose solution goes through a teleport: they are the ones at stake.
        const BoardGrid grid(*record);
        for (const PairSolution& p : sol.pairs) {
            CellIndex at = record->powersIndex[static_cast<size_t>(p.pair)];
            bool teleported = false;
            for (SwapDirection d : p.swipes) {
                SwipeOutcome o = ApplySwipe(grid, at, d, p.pair);
                for (CellIndex c : o.stops)
                    teleported = teleported || grid.At(c).kind == TileInfo::TELEPORT;
                at = o.cell;
            }
            viaTeleport += teleported;
        }
        std::string why;
        EXPECT_TRUE(ReplayClears(record, sol, why)) << "board " << n << ": " << why;
        ++replayed;
    }
    // The generator must reach every branch, or this check proves nothing.
    EXPECT_GT(refused, 20);
    EXPECT_GT(warned, 20);
    EXPECT_GT(replayed, 40);
    EXPECT_GT(viaTeleport, 10);
    std::cout << "refused " << refused << ", warned " << warned << ", replayed " << replayed << " ("
              << viaTeleport << " pairs through a teleport)\n";
}

} // namespace
