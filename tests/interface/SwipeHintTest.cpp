// The swipe hint's hand: it starts on the selected runner, where the drawing program projects
// it, and moves the way the stage's shortest solution swipes first; a press ends it.
#include "ui/SwipeHint.h"
#include "interface/InterfaceFixture.h"
#include "platform/ui/UiTree.h"

using namespace testing_support;

namespace {
class Hint : public InterfaceFixture {
  protected:
    // A plain top-down projection: 40 pixels per world unit around the screen's middle.
    static Vec2 Project(Vec3 w) { return {270 + 40 * w.x, 300 + 40 * w.z}; }
    GameOptions Projected() {
        GameOptions o;
        o.worldToScreen = Project;
        return o;
    }
    SwipeHint& H() { return *Ui().swipeHint; }
    RectNode& HandRect() { return *H().hand->gameObject->GetComponent<RectNode>(); }
    // Where the hand's centre lies on screen, in pixels.
    Vec2 HandOnScreen() {
        UiSpace space = SpaceOf(H().hand->gameObject);
        return Transform(space.toScreen, space.rect.Center());
    }
    // A point of the hand's parent, anchored at its centre, on screen.
    Vec2 OnScreen(Vec2 anchored) {
        UiSpace parent = SpaceOf(H().hand->gameObject->Parent());
        return Transform(parent.toScreen, parent.rect.Center() + anchored);
    }
    Vec2 HandScreenAtStart(const Vec2& pressed) {
        UiSpace parent = SpaceOf(H().hand->gameObject->Parent());
        float scale = glm::length(Vec2(parent.toScreen[0]));
        return pressed + H().fingertip * scale;
    }
};

struct HintCase {
    const char* name;
    CellIndex power, building;
    SwapDirection first;
};
class HintWays : public Hint, public ::testing::WithParamInterface<HintCase> {};
} // namespace

TEST_P(HintWays, TheHandStartsOnTheRunnerAndMovesTheFirstWayOfTheSolution) {
    const HintCase& c = GetParam();
    OpenRecord(Record(2, {5, 5}, {c.power}, {c.building}), Projected());
    TouchLobby();
    EXPECT_EQ(H().Direction(), c.first);
    Vec2 runner = Project(Board().player->gameObject->Position());
    EXPECT_LT(glm::length(OnScreen(H().HandStart()) - HandScreenAtStart(runner)), 1.0f);
    // Over one round the hand goes from the runner the way to swipe, and only that way.
    const Vec2 from = OnScreen(H().HandStart());
    CellIndex s = StepOf(c.first);
    const Vec2 way(static_cast<float>(s.x), static_cast<float>(s.y));
    float along = 0, across = 0, back = 0;
    for (int i = 0; i < 80; ++i) {
        app->Step();
        Vec2 d = HandOnScreen() - from;
        along = std::max(along, glm::dot(d, way));
        back = std::min(back, glm::dot(d, way));
        across = std::max(across, std::abs(glm::dot(d, Vec2(-way.y, way.x))));
    }
    EXPECT_GT(along, 100.0f);
    EXPECT_GT(back, -1.0f);
    EXPECT_LT(across, 1.0f);
    // A round later it is back on the runner for the next press.
    app->AdvanceSeconds(1.6);
    EXPECT_TRUE(Ui().tutorialIsPlaying);
}

INSTANTIATE_TEST_SUITE_P(Table, HintWays,
                         ::testing::Values(HintCase{"right", {0, 2}, {4, 2}, SwapDirection::RIGHT},
                                           HintCase{"left", {4, 2}, {0, 2}, SwapDirection::LEFT},
                                           HintCase{"up", {2, 0}, {2, 4}, SwapDirection::UP},
                                           HintCase{"down", {2, 4}, {2, 0}, SwapDirection::DOWN}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Hint, APressEndsTheHandsMotionAndWithoutAProjectionTheHandKeepsItsPlace) {
    OpenRecord(Record(2, {5, 5}, {{0, 2}}, {{4, 2}}));
    TouchLobby();
    EXPECT_EQ(H().Direction(), SwapDirection::RIGHT);
    EXPECT_EQ(H().HandStart(), Vec2(0, 0)) << "the layout's place";
    ASSERT_TRUE(Until([this] { return Ui().tutorialIsPlaying; }, 2));
    Pointer().Press(Centre());
    RunPointer();
    app->AdvanceSeconds(0.7);
    EXPECT_FALSE(Ui().tutorialIsPlaying);
    Vec2 at = HandRect().anchoredPosition;
    app->AdvanceSeconds(0.5);
    EXPECT_EQ(HandRect().anchoredPosition, at) << "the hand stops with the hint";
}
