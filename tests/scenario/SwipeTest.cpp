// Swipe classification through the pointer: the 100-pixel threshold, the four angle classes and
// their dead zones, and a drag that bends out of a wall into an open direction.
#include <cmath>

#include "platform/services/Haptics.h"
#include "support/GameFixture.h"

using namespace testing_support;

namespace {
struct SwipeCase {
    const char* name;
    float length;
    float angle; // drag angle: 0 down, 90 right, 180 up, 270 left
    SwapDirection expect;
};

class Swipes : public GameFixture, public ::testing::WithParamInterface<SwipeCase> {};

// The drag vector for a drag angle a, where a = atan2(dx, -dy).
Vec2 DragFor(float angle, float length) {
    float r = glm::radians(angle);
    return {std::sin(r) * length, -std::cos(r) * length};
}
} // namespace

TEST_P(Swipes, ClassifyByAngleAndLength) {
    const SwipeCase& c = GetParam();
    auto list = SimpleList(32);
    list[1] = Record(1, {5, 5}, {{2, 2}}, {{0, 0}}); // open on all four sides
    Make(list);
    Launch();
    StartPlay(0);
    Player& p = *Board().player;
    Vec2 start = Centre();
    Pointer().Drag({start, start + DragFor(c.angle, c.length)});
    RunPointer();
    app->AdvanceSeconds(0.2);
    CellIndex want{2, 2};
    if (c.expect != SwapDirection::NONE) {
        CellIndex s = StepOf(c.expect);
        want = {s.x == 0 ? 2 : (s.x > 0 ? 4 : 0), s.y == 0 ? 2 : (s.y > 0 ? 4 : 0)};
        if (want == CellIndex{0, 2} || want == CellIndex{2, 0}) {
        } // plain cells up to the edge
    }
    EXPECT_EQ(p.index, want) << c.name;
    if (c.expect == SwapDirection::NONE)
        EXPECT_EQ(Board().startPos, Vec3(start, 0)) << "start kept";
}

INSTANTIATE_TEST_SUITE_P(
    Table, Swipes,
    ::testing::Values(SwipeCase{"exactly 100 px does nothing", 100, 90, SwapDirection::NONE},
                      SwipeCase{"101 px moves", 101, 90, SwapDirection::RIGHT},
                      SwipeCase{"right", 150, 90, SwapDirection::RIGHT},
                      SwipeCase{"left", 150, 270, SwapDirection::LEFT},
                      SwipeCase{"up", 150, 180, SwapDirection::UP},
                      SwipeCase{"down", 150, 0, SwapDirection::DOWN},
                      SwipeCase{"down just inside 35", 150, 34, SwapDirection::DOWN},
                      SwipeCase{"dead 36", 150, 36, SwapDirection::NONE},
                      SwipeCase{"dead 45", 150, 45, SwapDirection::NONE},
                      SwipeCase{"dead 54", 150, 54, SwapDirection::NONE},
                      SwipeCase{"right just inside 55", 150, 56, SwapDirection::RIGHT},
                      SwipeCase{"right just inside 125", 150, 124, SwapDirection::RIGHT},
                      SwipeCase{"dead 135", 150, 135, SwapDirection::NONE},
                      SwipeCase{"up just inside 145", 150, 146, SwapDirection::UP},
                      SwipeCase{"up just inside 215", 150, 214, SwapDirection::UP},
                      SwipeCase{"dead 225", 150, 225, SwapDirection::NONE},
                      SwipeCase{"left just inside 235", 150, 236, SwapDirection::LEFT},
                      SwipeCase{"left just inside 305", 150, 304, SwapDirection::LEFT},
                      SwipeCase{"dead 315", 150, 315, SwapDirection::NONE},
                      SwipeCase{"down just inside 325", 150, 326, SwapDirection::DOWN}),
    [](const ::testing::TestParamInfo<SwipeCase>& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

class SwipeDrag : public GameFixture {
  protected:
    // A runner on the top row of an open board, selected and ready: up is closed.
    Player& PlayOnTopRow() {
        auto list = SimpleList(32);
        list[1] = Record(1, {5, 5}, {{2, 4}}, {{0, 0}});
        Make(list);
        Launch();
        StartPlay(0);
        return *Board().player;
    }
};

TEST_F(SwipeDrag, ADragIntoAWallKeepsItsStartAndMovesOnceItBendsIntoAnOpenWay) {
    Player& p = PlayOnTopRow();
    Vec2 s = Centre();
    Pointer().Drag({s, s + Vec2(0, 120), s + Vec2(0, 160)});
    RunPointer();
    app->AdvanceSeconds(0.1);
    EXPECT_EQ(p.index, (CellIndex{2, 4}));
    // Bending right: measured from the drag start, the angle comes within 35 degrees of right.
    Pointer().Drag({s + Vec2(150, 160), s + Vec2(260, 160)});
    RunPointer();
    Settle(&p);
    EXPECT_EQ(p.index, (CellIndex{4, 4}));
}

TEST_F(SwipeDrag, APressWhileTheTutorialPlaysStopsIt) {
    Make(SimpleList(32));
    Launch();
    StartPlay(0);
    UI().tutorialIsPlaying = true;
    Pointer().Press(Centre());
    RunPointer();
    EXPECT_FALSE(UI().tutorialIsPlaying);
    EXPECT_EQ(UI().calls.back(), "TutorialStop");
}

TEST_F(SwipeDrag, ASwipeIntoAWallBumpsTheRunnerOnceAndChangesNothing) {
    Player& p = PlayOnTopRow();
    SceneObject* model = p.playerModel;
    const Vec3 root = p.gameObject->Position();
    const size_t points = p.lineRenderer ? p.lineRenderer->positionCount() : 0;
    int pulses = 0;
    int h = Haptics::AddListener([&](HapticPattern) { ++pulses; });

    // One long drag straight up, held well past the bump: it leans once, toward +z (up the board).
    Vec2 s = Centre();
    Pointer().Drag({s, s + Vec2(0, 60), s + Vec2(0, 120), s + Vec2(0, 160), s + Vec2(0, 200)});
    float most = 0, least = 0;
    bool leaning = false;
    auto bumpsOver = [&](int steps) {
        int bumps = 0;
        for (int i = 0; i < steps; ++i) {
            app->Step();
            Vec3 lean = model->Position() - root;
            most = std::max(most, lean.z);
            least = std::min(least, lean.z);
            EXPECT_NEAR(lean.x, 0, 1e-4f);
            if (p.IsNudging() && !leaning) ++bumps;
            leaning = p.IsNudging();
        }
        return bumps;
    };
    EXPECT_EQ(bumpsOver(40), 1) << "a held drag bumps once per direction";
    Haptics::RemoveListener(h);
    EXPECT_GT(most, 0.05f) << "the model leans toward the wall";
    EXPECT_GE(least, -1e-4f) << "and never away from it";
    EXPECT_FALSE(p.IsNudging());
    EXPECT_NEAR(glm::length(model->Position() - root), 0, 1e-4f) << "back where it stood";
    EXPECT_EQ(p.gameObject->Position(), root);
    EXPECT_EQ(p.index, (CellIndex{2, 4}));
    EXPECT_TRUE(p.lastDir.empty());
    EXPECT_EQ(p.visitedTile.size(), 1u);
    EXPECT_EQ(p.lineRenderer ? p.lineRenderer->positionCount() : 0, points);
    EXPECT_EQ(State().state, State::PLAY);
    EXPECT_EQ(pulses, 0) << "a bump plays no haptic pulse";

    // A new drag into the wall bumps again; an open way still moves the runner normally.
    Pointer().Release();
    Pointer().FingerSwipe(SwipeVector(SwapDirection::UP));
    EXPECT_EQ(bumpsOver(30), 1);
    Swipe(SwapDirection::RIGHT);
    Settle(&p);
    EXPECT_EQ(p.index, (CellIndex{4, 4}));
}
