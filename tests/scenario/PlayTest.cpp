// Play through the real input path: moves, lines and stacks, arrows, teleports, pick-ups,
// connections, hand-over and the clear.
#include <cmath>

#include "pieces/Building.h"
#include "platform/services/AppEvents.h"
#include "platform/services/Haptics.h"
#include "support/GameFixture.h"

using namespace testing_support;

namespace {
using D = SwapDirection;

class Play : public GameFixture {
  protected:
    // Builds the one record as stage 1 and starts play on pair 0.
    void Begin(StagePtr record, GameOptions o = {}) {
        BuildRecord(record, o);
        StartPlay(0);
    }
    // The pair is the index in startTileList and is not range-checked, so the board must be built
    // and hold that pair.
    Player& Runner(int pair) { return *Board().startTileList[static_cast<size_t>(pair)]->player; }
    // World position of a cell at line height of the runner's colour.
    Vec3 At(CellIndex c, const Player& p) {
        // Lines lie above the tiles at a height set by colour: colour 3 gives 1.0 + 0.3 = 1.3.
        // Lines of different colours therefore never share a plane.
        Vec3 w = TileAt(c).gameObject->Position();
        return {w.x, 1.0f + 0.1f * static_cast<float>(p.colorNum), w.z};
    }
    std::vector<Vec3> Line(const Player& p) { return p.lineRenderer->points; }
    // Turns the tile pointers into cell indices, oldest first, so that a whole stack can be
    // compared at once.
    std::vector<CellIndex> Visited(const Player& p) {
        std::vector<CellIndex> out;
        for (Tile* t : p.visitedTile)
            out.push_back(t->index);
        return out;
    }
};

// The size is asserted first because the loop indexes both lists. A failed ASSERT leaves this
// helper but not the test that called it.
void ExpectPoints(const std::vector<Vec3>& got, const std::vector<Vec3>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_LT(glm::length(got[i] - want[i]), 1e-3f) << "point " << i;
}
} // namespace

TEST_F(Play, SelectionPulseMovesWaitToPlayAndShowsThePointer) {
    // Begin would go straight on into play, so the waiting state is reached by hand here: make the
    // stages, launch, select.
    auto list = SimpleList(32);
    list[1] = Record(1, {5, 5}, {{0, 0}}, {{4, 4}});
    Make(list);
    Launch();
    Board().SelectPower(0);
    EXPECT_EQ(State().state, State::WAIT);
    Player& p = Runner(0);
    EXPECT_TRUE(p.isSelected);
    EXPECT_TRUE(p.playerModel->ActiveSelf());
    EXPECT_TRUE(p.lineRenderer->enabled);
    EXPECT_TRUE(p.material->IsKeywordEnabled(MaterialKeyword::EMISSION));
    SceneObject* pointer = ContentOf({4, 4})->GetComponent<Building>()->pointer;
    EXPECT_FALSE(pointer->ActiveSelf());
    // Still waiting at 0.55 s and playing at 0.65 s, so the change must fall between the two.
    app->AdvanceSeconds(0.55);
    EXPECT_EQ(State().state, State::WAIT);
    app->AdvanceSeconds(0.1);
    EXPECT_EQ(State().state, State::PLAY);
    EXPECT_TRUE(pointer->ActiveSelf());
    EXPECT_NEAR(p.gameObject->localScale.x, 3.0f, 1e-3) << "back to its resting scale";
}

TEST_F(Play, OnePairFromPowerToBuildingThenTheClearWave) {
    Begin(Record(1, {5, 5}, {{0, 0}}, {{4, 4}}));
    RecordPrefs();
    Player& p = Runner(0);
    Swipe(D::RIGHT);
    Settle();
    EXPECT_EQ(p.index, (CellIndex{4, 0}));
    ExpectPoints(Line(p), {At({0, 0}, p), At({4, 0}, p)}); // the first move adds no point
    EXPECT_EQ(TileAt({2, 0}).tileMaterial->color, Color::White()) << "crossed cells turn white";

    Swipe(D::UP);
    Settle(&p);
    double arrived = Time::realtimeSinceStartup;
    EXPECT_EQ(Board().player, nullptr) << "deselected on its own building";
    EXPECT_FALSE(p.isSelected);
    EXPECT_TRUE(TileAt({4, 4}).lightMaterial->IsKeywordEnabled(MaterialKeyword::EMISSION));
    ExpectPoints(Line(p), {At({0, 0}, p), At({4, 0}, p), At({4, 4}, p)});

    // 0.95 s later the connection is counted; with one pair that is the clear.
    app->AdvanceSeconds(0.9);
    // The one event here was logged before the connection; the clear adds the second.
    EXPECT_EQ(app->events.size(), 1u);
    app->AdvanceSeconds(0.1);
    ASSERT_EQ(app->events.size(), 2u);
    EXPECT_EQ(app->events[1].name, "clear");
    ASSERT_FALSE(prefWrites.empty());
    // The next stage's number is written as the wave starts, ahead of the other prefs, so the time
    // of this write serves as the start of the wave.
    EXPECT_EQ(prefWrites[0].key, "CurrentStageNum");
    EXPECT_EQ(prefWrites[0].value, 2);
    EXPECT_NEAR(prefWrites[0].t - arrived, 0.95, 0.04);
    double clearStart = prefWrites[0].t;

    // Five rows: the wave ends 0.1 x 5 + 0.3 s after it starts, and only then is it banked.
    app->AdvanceSeconds(0.7);
    // About 1.7 s after arrival, which is 0.75 s into a wave of 0.8 s. The next 0.15 s takes it
    // past the end.
    EXPECT_EQ(State().state, State::PLAY);
    EXPECT_EQ(prefWrites.size(), 1u);
    app->AdvanceSeconds(0.15);
    EXPECT_EQ(State().state, State::CLEAR);
    EXPECT_TRUE(Board().isWin);
    // One write from the start of the wave and three from its end: Coin, Key, then StageNum.
    ASSERT_EQ(prefWrites.size(), 4u);
    EXPECT_EQ(prefWrites[1].key, "Coin");
    EXPECT_EQ(prefWrites[2].key, "Key");
    EXPECT_EQ(prefWrites[3].key, "StageNum");
    EXPECT_EQ(prefWrites[3].value, 2);
    EXPECT_NEAR(prefWrites[3].t - clearStart, 0.8, 0.04);
    EXPECT_EQ(UI().calls.back(), "StageClear");
    // The wave moves the tiles up and down, so each must be back at height 0 when it is over.
    for (auto& row : Board().tileList)
        for (Tile* t : row)
            EXPECT_NEAR(t->gameObject->localPosition.y, 0.0f, 1e-4);

    // Input is closed once the stage is won.
    Swipe(D::LEFT);
    EXPECT_EQ(p.index, (CellIndex{4, 4}));
}

TEST_F(Play, ConnectionsHandOverToTheLowestUnconnectedPair) {
    // The pairs lie on rows 0, 2 and 4, so one swipe to the right connects a pair without crossing
    // another pair's cells.
    auto r = Record(1, {5, 5}, {{0, 0}, {0, 2}, {0, 4}}, {{4, 0}, {4, 2}, {4, 4}});
    Begin(r);
    Swipe(D::RIGHT);
    Settle(&Runner(0));
    EXPECT_EQ(Board().player, nullptr);
    // The count waits for the connection effect of 0.95 s: nothing at 0.9 s, one at 1.0 s.
    app->AdvanceSeconds(0.9);
    EXPECT_EQ(Board().currentConnectedCount, 0);
    app->AdvanceSeconds(0.1);
    EXPECT_EQ(Board().currentConnectedCount, 1);
    EXPECT_EQ(Board().player, &Runner(1));
    EXPECT_EQ(State().state, State::WAIT);
    EXPECT_TRUE(Board().startTileList[0]->isConnected);
    // A later line draws over earlier ones.
    EXPECT_GT(Runner(1).lineRenderer->sortingOrder, Runner(0).lineRenderer->sortingOrder);
    // The line of the pair just left stops glowing at the hand-over.
    EXPECT_FALSE(
        Runner(0).lineRenderer->GetMaterial(0)->IsKeywordEnabled(MaterialKeyword::EMISSION));
    // Lets the new runner's selection pulse run out; until then the state is WAIT and not PLAY.
    app->AdvanceSeconds(0.65);
    Swipe(D::RIGHT);
    Settle(&Runner(1));
    app->AdvanceSeconds(1.0);
    EXPECT_EQ(Board().player, &Runner(2));
    // Two of three pairs are connected here, so the last event is still the one from the start of
    // the try.
    EXPECT_EQ(app->events.back().name, "try") << "no clear before the last pair";
}

TEST_F(Play, WithoutAutomaticSelectionAConnectionSelectsNothing) {
    auto list = SimpleList(32);
    list[1] = Record(1, {5, 5}, {{0, 0}, {0, 2}}, {{4, 0}, {4, 2}});
    Make(list);
    // Content() is const to its callers, hence the cast. The setting is changed before Launch so
    // that the game starts with it.
    const_cast<GameSceneContent&>(app->Content()).settings.playerControlMode = false;
    Launch();
    // Switched on by hand, so that finding it off later shows the connection hid it.
    Board().NextButton->SetActive(true);
    StartPlay(0);
    Swipe(D::RIGHT);
    Settle(&Runner(0));
    app->AdvanceSeconds(1.0);
    EXPECT_EQ(Board().currentConnectedCount, 1);
    EXPECT_EQ(Board().player, nullptr);
    EXPECT_FALSE(Board().NextButton->ActiveSelf());
    EXPECT_FALSE(Board().isWin);
}

TEST_F(Play, BackMovesTakeTheLastSegmentBackOrAreBookedAsForwardMoves) {
    auto r = Record(1, {5, 5}, {{0, 0}}, {{4, 2}});
    // The obstacle at (3, 4) stops the move right along the top row at (2, 4), which gives a
    // corner that is not at the board's edge.
    r->obstacleIndex = {{3, 4}};
    Begin(r);
    Player& p = Runner(0);
    Swipe(D::UP);
    Settle();
    Swipe(D::RIGHT); // stops on (2, 4) before the obstacle
    Settle();
    EXPECT_EQ(p.index, (CellIndex{2, 4}));
    ExpectPoints(Line(p), {At({0, 0}, p), At({0, 4}, p), At({2, 4}, p)});
    EXPECT_EQ(p.lastDir, (std::vector<D>{D::UP, D::RIGHT}));

    // The line goes from three points to two, and the last RIGHT is taken off, leaving UP.
    Swipe(D::LEFT); // back to the previous corner: one point and one entry of each stack go
    Settle();
    EXPECT_EQ(p.index, (CellIndex{0, 4}));
    ExpectPoints(Line(p), {At({0, 0}, p), At({0, 4}, p)});
    EXPECT_EQ(p.lastDir, std::vector<D>{D::UP});
    EXPECT_EQ(Visited(p), (std::vector<CellIndex>{{0, 0}, {0, 4}}));

    // The runner ends on neither corner, so nothing is popped for good: (0, 1) takes the place of
    // (0, 4) in the line and in the visited stack, and DOWN takes the place of UP.
    Swipe(D::DOWN); // back toward the power: the power blocks, so it stops short and books it
    Settle();
    EXPECT_EQ(p.index, (CellIndex{0, 1}));
    ExpectPoints(Line(p), {At({0, 0}, p), At({0, 1}, p)});
    EXPECT_EQ(p.lastDir, std::vector<D>{D::DOWN});
    EXPECT_EQ(Visited(p), (std::vector<CellIndex>{{0, 0}, {0, 1}}));
}

TEST_F(Play, ArrowsForceTheNextMove) {
    struct Case {
        const char* name;
        std::vector<CellIndex> obstacles;
        CellIndex end;
        size_t points;
        int successPulses;
    };
    // Both cases land on an arrow at (4, 0) that points up. Open: it sends the runner on to (4,
    // 4), which makes three points and two arrivals. Blocked: the obstacle at (4, 1) is right
    // above the arrow, so the runner stays, with two points and one arrival.
    for (const Case& c :
         {Case{"open", {}, {4, 4}, 3, 2}, Case{"blocked", {{4, 1}}, {4, 0}, 2, 1}}) {
        auto r = Record(1, {5, 5}, {{0, 0}}, {{4, 4}});
        r->directionChangerIndex = {DirectionChanger(D::UP, {4, 0})};
        r->obstacleIndex = c.obstacles;
        Begin(r);
        int pulses = 0;
        // The listener holds a reference to pulses, a local of this loop, so it has to be removed
        // before the round ends.
        int h =
            Haptics::AddListener([&](HapticPattern hp) { pulses += hp == HapticPattern::Success; });
        Player& p = Runner(0);
        Swipe(D::RIGHT);
        Settle(&p);
        // The forced move begins after the landing on the arrow, so time is given for it to start
        // before settling again.
        app->AdvanceSeconds(0.2);
        Settle(&p);
        EXPECT_EQ(p.index, c.end) << c.name;
        EXPECT_EQ(Line(p).size(), c.points) << c.name;
        EXPECT_EQ(pulses, c.successPulses) << c.name << ": one per arrival, forced ones too";
        Haptics::RemoveListener(h);
        if (std::string(c.name) == "blocked") {
            EXPECT_EQ(Board().player, &p) << "free to be swiped again";
            // The way left ends at (1, 0), since the runner's own power on (0, 0) blocks it.
            Swipe(D::LEFT);
            Settle(&p);
            EXPECT_EQ(p.index, (CellIndex{1, 0}));
        }
        // Each case needs a fresh game. The pointer script is dropped first, then the game it was
        // feeding.
        pointer.reset();
        app.reset();
    }
}

TEST_F(Play, AnArrowAgainstTheLastMoveMakesABackMove) {
    auto r = Record(1, {5, 5}, {{1, 0}}, {{4, 4}});
    // The obstacle at (1, 3) ends the move up at (1, 2). The one at (0, 2) closes the cell to the
    // left of that corner, so the way back from the arrow cannot run past it.
    r->obstacleIndex = {{1, 3}, {0, 2}};
    r->directionChangerIndex = {DirectionChanger(D::LEFT, {4, 2})};
    Begin(r);
    Player& p = Runner(0);
    Swipe(D::UP); // (1, 0) -> (1, 2)
    Settle();
    Swipe(D::RIGHT); // onto the arrow, which sends it back left to (1, 2)
    Settle(&p);
    app->AdvanceSeconds(0.1);
    Settle(&p);
    EXPECT_EQ(p.index, (CellIndex{1, 2}));
    ExpectPoints(Line(p), {At({1, 0}, p), At({1, 2}, p)});
    // RIGHT was pushed on the way to the arrow and popped by the forced LEFT, so UP is left alone
    // on the stack and the line has two points again.
    EXPECT_EQ(p.lastDir, std::vector<D>{D::UP});
}

TEST_F(Play, ATeleportDivesUnderTheBoardToItsExitInOnePointOneSeconds) {
    auto r = Record(1, {5, 5}, {{0, 0}}, {{2, 4}});
    // The entrance is (4, 0), where a move right from the power ends, and the exit is (2, 2),
    // straight below the building.
    r->teleportIndex = {Teleport({4, 0}, {2, 2})};
    Begin(r);
    Player& p = Runner(0);
    Swipe(D::RIGHT);
    // Glide onto the teleport cell.
    while (p.index != CellIndex{4, 0})
        app->Step();
    // The index changes on landing, so the glide is not part of the time measured from here.
    double landed = Time::realtimeSinceStartup;
    EXPECT_TRUE(p.isMoving);
    // At 1.0 s the runner is still under way and its index still names the entrance. The exit
    // takes over at about 1.1 s.
    app->AdvanceSeconds(1.0);
    EXPECT_TRUE(p.isMoving) << "swipes are refused for the whole teleport";
    EXPECT_EQ(p.index, (CellIndex{4, 0}));
    Settle(&p);
    EXPECT_NEAR(Time::realtimeSinceStartup - landed, 1.1, 0.03);
    EXPECT_EQ(p.index, (CellIndex{2, 2}));
    EXPECT_NEAR(p.gameObject->Position().y, 2.2f, 1e-4);
    Vec3 tp = TileAt({4, 0}).gameObject->Position();
    Vec3 ex = TileAt({2, 2}).gameObject->Position();
    // The line goes down to -10 under the entrance, across below the board, and up at the exit, so
    // it draws no diagonal over the tiles.
    ExpectPoints(
        Line(p),
        {At({0, 0}, p), At({4, 0}, p), {tp.x, -10, tp.z}, {ex.x, -10, ex.z}, At({2, 2}, p)});
    // The runner stands on (2, 2), yet the last visited tile is still the entrance. Code that
    // reads the stack must not take its top for the current cell after a teleport.
    EXPECT_EQ(Visited(p).back(), (CellIndex{4, 0})) << "the stacks are left as they were";
    // The next move adds one point and keeps the exit as a corner of the line.
    Swipe(D::UP);
    Settle(&p);
    EXPECT_EQ(p.index, (CellIndex{2, 4}));
    ExpectPoints(Line(p), {At({0, 0}, p),
                           At({4, 0}, p),
                           {tp.x, -10, tp.z},
                           {ex.x, -10, ex.z},
                           At({2, 2}, p),
                           At({2, 4}, p)});
}

TEST_F(Play, CoinsCountAfterTheirFlightAndOnlyInPlay) {
    auto r = Record(1, {5, 5}, {{0, 0}}, {{4, 4}});
    // The first coin lies on the way right and the second on the way up, so each part of the test
    // has its own.
    r->coinIndex = {{2, 0}, {4, 2}};
    Begin(r);
    // The stored total and the one in memory are both set to 5, so that one coin makes the display
    // show 6.
    Prefs::SetInt("Coin", 5);
    State().totalCoin = 5;
    Player& p = Runner(0);
    Swipe(D::RIGHT);
    // The coin is touched as the runner passes; it counts 0.2 s later.
    SceneObject* coin = ContentOf({2, 0});
    // The coin rising past 1.3 marks the touch. Timing from there keeps the length of the glide
    // out of the 0.2 s.
    while (coin->Position().y < 1.3f)
        app->Step();
    EXPECT_EQ(State().currentCoin, 0);
    app->AdvanceSeconds(0.15);
    EXPECT_EQ(State().currentCoin, 0);
    app->AdvanceSeconds(0.05);
    EXPECT_EQ(State().currentCoin, 1);
    EXPECT_EQ(UI().lastCoin, 6) << "the display shows the banked total plus this board's coins";
    EXPECT_FALSE(coin->ActiveSelf());
    Settle(&p);

    // Outside play a touch is ignored and the coin keeps lying there.
    Vec2 c = Centre();
    // Steps of 30 px: at 90 px the drag is still too short for a move, and at 120 px it is long
    // enough.
    Pointer().Drag({c, c + Vec2(0, 30), c + Vec2(0, 60), c + Vec2(0, 90), c + Vec2(0, 120)});
    RunPointer(); // the move starts in the last step
    ASSERT_TRUE(p.isMoving);
    // The move under way goes on in the new state, so the runner still passes over the coin at (4,
    // 2).
    State().state = State::START;
    Settle(&p);
    // Far longer than the 0.2 s a counted coin needs, so a late count would be caught.
    app->AdvanceSeconds(1.5);
    EXPECT_EQ(State().currentCoin, 1);
    EXPECT_TRUE(ContentOf({4, 2})->ActiveSelf());
}

TEST_F(Play, KeysAreCountedAndBankedWithTheClear) {
    auto r = Record(10, {5, 1}, {{0, 0}}, {{4, 0}}); // three plain cells: every one gets a key
    Begin(r);
    RecordPrefs();
    Swipe(D::RIGHT);
    Settle(&Runner(0));
    // Picked-up keys are counted for this board at once but are not in the total until the clear
    // banks them.
    app->AdvanceSeconds(0.3);
    EXPECT_EQ(State().currentKey, 3);
    EXPECT_EQ(State().totalKey, 0);
    // With one row the clear comes 0.95 + 0.1 + 0.3 = 1.35 s after arrival, and 1.8 s have passed
    // by the end of this.
    app->AdvanceSeconds(1.5);
    EXPECT_EQ(State().state, State::CLEAR);
    EXPECT_EQ(State().totalKey, 3);
    EXPECT_EQ(Prefs::GetInt("Key"), 3);
    EXPECT_EQ(Prefs::GetInt("StageNum"), 11);
    EXPECT_EQ(Prefs::GetInt("CurrentStageNum"), 11);
}

TEST_F(Play, ObstaclesTurnIntoLakesInTheWaveAndOtherPiecesOnlyDip) {
    // One swipe along row 0 clears the stage, so the pieces on row 3 are never touched and change
    // through the wave alone.
    auto r = Record(1, {5, 5}, {{0, 0}}, {{4, 0}});
    r->obstacleIndex = {{2, 3}};
    r->coinIndex = {{1, 3}};
    Begin(r);
    Swipe(D::RIGHT);
    Settle(&Runner(0));
    // The connection takes 0.95 s and a wave of five rows 0.8 s, so all is over after 1.75 s.
    app->AdvanceSeconds(3.0);
    ASSERT_EQ(State().state, State::CLEAR);
    auto* obstacle = ContentOf({2, 3})->GetComponent<MeshRenderer>();
    const auto& lake = app->Content().settings.lakeColor;
    // Material m takes lake colour m, so lakeColor needs an entry for each material of the
    // obstacle.
    for (int m = 0; m < obstacle->MaterialCount(); ++m)
        EXPECT_EQ(obstacle->GetMaterial(m)->color, lake[static_cast<size_t>(m)]);
    EXPECT_EQ(ContentOf({2, 3})->GetComponentInChildren<ParticleSystem>()->playCount, 1);
    // The coin went through the same wave and must not have taken a lake colour.
    EXPECT_NE(ContentOf({1, 3})->GetComponentInChildren<MeshRenderer>()->GetMaterial(0)->color,
              lake[0]);
    EXPECT_EQ(Board().celeb[0]->playCount, 1);
    EXPECT_EQ(Board().celeb[1]->playCount, 1);
}

TEST_F(Play, PaintModeColoursCrossedCellsAndRepaintsOnlyAfterTheBounce) {
    auto r = Record(1, {5, 5}, {{0, 0}, {0, 1}}, {{4, 4}, {4, 3}});
    GameOptions o;
    o.paint = true;
    Begin(r, o);
    Player& p0 = Runner(0);
    Swipe(D::RIGHT);
    Settle(&p0);
    const auto& colours = app->Content().settings.selectedColors;
    EXPECT_EQ(TileAt({2, 0}).tileMaterial->color, colours[static_cast<size_t>(p0.colorNum)]);
    // Paint mode makes no line, so Line() must not be called in this test: it reads through this
    // pointer.
    EXPECT_EQ(p0.lineRenderer, nullptr);
    // A cell crossed during its bounce keeps its colour; after the bounce it takes the new one.
    Swipe(D::LEFT); // back over the same cells while they still bounce
    Settle(&p0);
    EXPECT_EQ(TileAt({2, 0}).tileMaterial->color, colours[static_cast<size_t>(p0.colorNum)]);
    app->AdvanceSeconds(0.5);
    // After half a second every bounce must have ended with its tile flat, those crossed twice
    // included.
    for (auto& row : Board().tileList)
        for (Tile* t : row) {
            EXPECT_FALSE(t->isTweeing);
            EXPECT_NEAR(t->gameObject->Position().y, 0.0f, 1e-4);
        }
}

TEST_F(Play, SwipesWhileMovingAreRefusedAndAHeldDragRestartsAfterEachMove) {
    // The building at (0, 4) is off the path right and then up, so neither move connects the pair
    // and the runner stays selected.
    auto r = Record(1, {5, 5}, {{0, 0}}, {{0, 4}});
    r->obstacleIndex = {{2, 2}};
    Begin(r);
    Player& p = Runner(0);
    Vec2 c = Centre();
    // One long held drag: right (moves at 101 px), then on up without lifting the finger.
    std::vector<Vec2> path;
    // Points 25 px apart, from 0 to 150. The one at 100 is just too short, so the move starts at
    // 125, and the next distance is measured from there.
    for (int i = 0; i <= 6; ++i)
        path.push_back(c + Vec2(i * 25.0f, 0));
    Pointer().Drag(path);
    RunPointer();
    EXPECT_TRUE(p.isMoving);
    // More drag while moving is not turned into a move.
    Pointer().Drag({c + Vec2(150, 60), c + Vec2(150, 120)});
    RunPointer();
    Settle(&p);
    EXPECT_EQ(p.index, (CellIndex{4, 0}));
    // After it stops, the same held drag moves it again once it is 100 px past the last trigger.
    Pointer().Drag({c + Vec2(125, 150), c + Vec2(125, 200), c + Vec2(125, 260)});
    RunPointer();
    Settle(&p);
    EXPECT_EQ(p.index, (CellIndex{4, 4}));
    Pointer().Release();
    RunPointer();
    // Lifting the finger puts the drag's start back to zero.
    EXPECT_EQ(Board().startPos, Vec3(0, 0, 0));
}

TEST_F(Play, TheClearWaveTakesATenthOfASecondPerRowAndThreeTenthsMore) {
    // The expected times are 0.4, 1.0 and 2.3 s.
    for (int rows : {1, 7, 20}) {
        auto r = Record(1, {3, rows}, {{0, 0}}, {{2, 0}});
        Begin(r);
        RecordPrefs();
        Swipe(D::RIGHT);
        Settle();
        app->AdvanceSeconds(1.0); // the 0.95 s connection effect starts the wave
        ASSERT_FALSE(prefWrites.empty()) << rows;
        // The first write comes as the wave starts, so it is the zero point for the measurement.
        double start = prefWrites.front().t;
        // The limit of 5 s makes a clear that never comes fail the check below rather than hang
        // the test.
        while (State().state != State::CLEAR && Time::realtimeSinceStartup < start + 5)
            app->Step();
        EXPECT_NEAR(Time::realtimeSinceStartup - start, 0.1 * rows + 0.3, 0.035) << rows << " rows";
        pointer.reset();
        app.reset();
        // Without this, front() would give the start of the previous round's wave.
        prefWrites.clear();
    }
}
