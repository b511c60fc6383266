// Every screen of the game on every portrait shape from 9:21 to 3:4, with and without a notch and
// with and without the banner: each control a player needs lies wholly on screen inside the safe
// area, the board lies inside it too, and neither the HUD, the clear screen's word and buttons
// nor the banner cover the board or a control.
#include <cstdio>

#include "ads/AdsManager.h"
#include "board/BoardFrame.h"
#include "interface/InterfaceFixture.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/gl/RenderView.h"
#include "platform/services/Mediation.h"
#include "platform/ui/Canvas.h"

using namespace testing_support;

namespace {
struct Shape {
    const char* name;
    int w, h;
    ScreenInsets safe; // pixels
};

const Shape kShapes[] = {
    {"tall_9x21", 360, 840, {}},
    {"phone_390x844", 390, 844, {}},
    {"phone_360x800", 360, 800, {}},
    {"phone_430x932", 430, 932, {}},
    {"reference_9x16", 1080, 1920, {}},
    {"tablet_768x1024", 768, 1024, {}},
    {"notched_390x844", 390, 844, {47, 0, 34, 0}},
    {"notched_9x21", 1080, 2520, {141, 0, 102, 0}},
    {"tablet_with_bars", 768, 1024, {24, 0, 20, 0}},
};

void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.name;
}

// Controls that sit on a panel drawn over the board, where covering it is their purpose.
bool OnAPanel(const std::string& name) {
    for (const char* n :
         {"soundSwitch", "hapticSwitch", "prevStageButton", "facebookButton", "instagramButton",
          "youtubeButton", "settingCloseButton", "continueButton"})
        if (name == n) return true;
    return false;
}

bool Overlap(const Rect& a, const Rect& b) {
    const float e = 0.5f; // touching edges do not cover anything
    return a.min.x < b.Max().x - e && b.min.x < a.Max().x - e && a.min.y < b.Max().y - e &&
           b.min.y < a.Max().y - e;
}

bool Inside(const Rect& inner, const Rect& outer) {
    const float e = 0.5f;
    return inner.min.x >= outer.min.x - e && inner.min.y >= outer.min.y - e &&
           inner.Max().x <= outer.Max().x + e && inner.Max().y <= outer.Max().y + e;
}

std::string Describe(const Rect& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "[%.1f,%.1f]-[%.1f,%.1f]", r.min.x, r.min.y, r.Max().x,
                  r.Max().y);
    return buf;
}

class ScreenFit : public InterfaceFixture, public ::testing::WithParamInterface<Shape> {
  protected:
    Rect safe;

    void SetUp() override {
        const Shape& s = GetParam();
        Screen::width = s.w;
        Screen::height = s.h;
        Screen::safeArea = s.safe;
        safe = {{s.safe.left, s.safe.bottom},
                {s.w - s.safe.left - s.safe.right, s.h - s.safe.top - s.safe.bottom}};
    }
    void TearDown() override {
        InterfaceFixture::TearDown();
        Screen::width = 1080;
        Screen::height = 1920;
        Screen::safeArea = ScreenInsets{};
    }

    // The board as the renderer draws it: every playable cell's floor up to the tallest piece.
    Rect BoardOnScreen() {
        RenderView view = MakeRenderView(Camera::main, Screen::width, Screen::height);
        Vec2 lo(1e30f), hi(-1e30f);
        for (auto& row : Board().tileList)
            for (Tile* t : row) {
                Vec3 a, b;
                t->gameObject->GetComponent<Collider>()->WorldBounds(a, b);
                for (int k = 0; k < 8; ++k) {
                    Vec3 p{k & 1 ? b.x : a.x, k & 2 ? BoardFrame::kPieceHeight : 0.0f,
                           k & 4 ? b.z : a.z};
                    Vec3 px = view.ToPixels(p);
                    lo = glm::min(lo, Vec2(px));
                    hi = glm::max(hi, Vec2(px));
                }
            }
        return {lo, hi - lo};
    }

    // The controls a player needs now are shown and lie inside the safe area, clear of the
    // board; any other control shown lies inside too, or wholly off screen (slid away).
    void Check(const char* phase, std::vector<std::string> needed, bool wordShown = false) {
        SCOPED_TRACE(phase);
        ASSERT_EQ(Screen::width.Get(), GetParam().w) << "the game's world has the shape's screen";
        ASSERT_EQ(Screen::height.Get(), GetParam().h);
        Rect board = BoardOnScreen();
        EXPECT_TRUE(Inside(board, safe)) << "board " << Describe(board);
        Rect screen{{0, 0},
                    {static_cast<float>(Screen::width), static_cast<float>(Screen::height)}};
        for (const std::string& name : InterfaceControl::Names()) {
            InterfaceControl c = InterfaceControl::Find(name);
            bool need = std::find(needed.begin(), needed.end(), name) != needed.end();
            if (need) {
                EXPECT_TRUE(c.Tappable()) << name << ": " << (c.Refusal() ? c.Refusal() : "");
            }
            if (!c.Found() || !c.shown || (!need && !Overlap(c.box, screen))) continue;
            EXPECT_TRUE(Inside(c.box, safe)) << name << " " << Describe(c.box);
            if (!OnAPanel(name)) {
                EXPECT_FALSE(Overlap(c.box, board))
                    << name << " " << Describe(c.box) << " covers the board " << Describe(board);
            }
        }
        Rect banner;
        if (MediationService::instance->ShownBannerRect(banner)) {
            EXPECT_TRUE(Inside(banner, screen)) << "banner " << Describe(banner);
            EXPECT_FALSE(Overlap(banner, board))
                << "the banner " << Describe(banner) << " covers the board " << Describe(board);
            for (const std::string& name : InterfaceControl::Names()) {
                InterfaceControl c = InterfaceControl::Find(name);
                if (!c.Found() || !c.shown || !Overlap(c.box, screen)) continue;
                EXPECT_FALSE(Overlap(c.box, banner))
                    << "the banner " << Describe(banner) << " covers " << name << " "
                    << Describe(c.box);
            }
        }
        if (wordShown) {
            Rect word = Ui().clearTextRect->ScreenRect();
            EXPECT_TRUE(Inside(word, safe)) << "praise word " << Describe(word);
            EXPECT_FALSE(Overlap(word, board)) << "praise word " << Describe(word);
        }
    }
    // The interface shows the banner when play starts for the second time in a run.
    void ShowBannerByPlayingAgain() {
        Tap("restartButton");
        ASSERT_TRUE(NextBoard());
        Rect banner;
        ASSERT_TRUE(MediationService::instance->ShownBannerRect(banner));
    }
    bool Settled(RectNode* r) {
        return Until([r] { return r->gameObject->localScale.x > 0.999f; }, 6);
    }
};
} // namespace

// The largest board (10 x 20) on a coin stage and a plain stage, the lobby with its settings
// panel, play with the HUD, and both clear screens.
TEST_P(ScreenFit, EveryControlOnScreenAndClearOfTheLargestBoard) {
    auto list = SimpleList(41);
    for (int n : {2, 3}) {
        auto big = Record(n, {10, 20}, {{0, 19}}, {{9, 19}});
        if (n == 2) big->coinIndex = {{4, 19}};
        list[static_cast<size_t>(n)] = big;
    }
    Open(list, 2);
    Check("lobby", {"settingButton"});
    Tap("settingButton");
    app->AdvanceSeconds(0.2);
    Check("settings", {"soundSwitch", "hapticSwitch", "prevStageButton", "facebookButton",
                       "instagramButton", "youtubeButton", "settingCloseButton"});
    Tap("settingCloseButton");
    app->AdvanceSeconds(0.2);
    TouchLobby();
    app->AdvanceSeconds(6.0); // the skip button slides in after 5 s
    Check("play", {"backButton", "restartButton", "skipButton"});
    Solve();
    ASSERT_TRUE(Settled(Ui().noThanksButton));
    Check("coin clear", {"coinClaimButton", "noThanksButton"}, true);
    Tap("noThanksButton");
    ASSERT_TRUE(NextBoard());
    Solve();
    ASSERT_TRUE(Settled(Ui().nextButton));
    Check("plain clear", {"nextButton"}, true);
}

// These two, also with the banner shown (the second start of play in the run).
TEST_P(ScreenFit, TheGiftsContinueButtonIsOnScreen) {
    for (bool banner : {false, true}) {
        SCOPED_TRACE(banner ? "with the banner" : "without a banner");
        auto list = SimpleList(41);
        list[10] = Record(10, {5, 1}, {{0, 0}}, {{4, 0}});
        Open(list, 10);
        TouchLobby();
        if (banner) ShowBannerByPlayingAgain();
        Solve();
        ASSERT_TRUE(Until([this] { return Ui().newHouseTrans != nullptr; }, 6));
        ASSERT_TRUE(Settled(Ui().newHouseRect));
        Check("new house", {"continueButton"});
    }
}

TEST_P(ScreenFit, TheRecordingModesStageJumpsAreOnScreen) {
    for (bool banner : {false, true}) {
        SCOPED_TRACE(banner ? "with the banner" : "without a banner");
        auto list = SimpleList(41);
        list[3] = Record(3, {10, 20}, {{0, 19}}, {{9, 19}});
        GameOptions o;
        o.videoRecord = true;
        Open(list, 3, o);
        TouchLobby();
        if (banner) ShowBannerByPlayingAgain();
        app->AdvanceSeconds(1.0);
        Check("recording", {"stageSkipNext", "stageSkipPrev", "backButton", "restartButton"});
    }
}

// Once play starts a second time in a run the banner shows for the rest of it: play, both clear
// screens and the lobby with its promotion button keep their controls and the board above it.
TEST_P(ScreenFit, TheBannerCoversNeitherTheBoardNorAControl) {
    auto list = SimpleList(41);
    for (int n : {2, 3}) {
        auto big = Record(n, {10, 20}, {{0, 19}}, {{9, 19}});
        if (n == 2) big->coinIndex = {{4, 19}};
        list[static_cast<size_t>(n)] = big;
    }
    Open(list, 2);
    TouchLobby();
    Rect banner;
    EXPECT_FALSE(MediationService::instance->ShownBannerRect(banner)) << "not at the first start";
    ShowBannerByPlayingAgain();
    app->AdvanceSeconds(6.0);
    Check("play over the banner", {"backButton", "restartButton", "skipButton"});
    Solve();
    ASSERT_TRUE(Settled(Ui().noThanksButton));
    Check("coin clear over the banner", {"coinClaimButton", "noThanksButton"}, true);
    // The board's room starts where the button band above the banner ends.
    ASSERT_TRUE(MediationService::instance->ShownBannerRect(banner));
    float scale = Ui().gameObject->GetComponent<Canvas>()->ScaleFactor();
    Rect room;
    ASSERT_TRUE(Ui().BoardScreenRect(room));
    EXPECT_NEAR(room.min.y, banner.Max().y + 320 * scale, 1);
    Tap("noThanksButton");
    ASSERT_TRUE(NextBoard());
    Solve();
    ASSERT_TRUE(Settled(Ui().nextButton));
    Check("plain clear over the banner", {"nextButton"}, true);
    Tap("nextButton");
    ASSERT_TRUE(NextBoard());
    Tap("backButton");
    ASSERT_TRUE(Until([] { return GameManager::instance->state == State::LOBBY; }));
    app->AdvanceSeconds(1.0);
    Check("lobby over the banner", {"settingButton", "promoButton"});

    // Hidden, the banner gives its room back.
    AdsManager::instance->DestroyBanner();
    app->AdvanceSeconds(0.1);
    EXPECT_FALSE(MediationService::instance->ShownBannerRect(banner));
    ASSERT_TRUE(Ui().BoardScreenRect(room));
    EXPECT_NEAR(room.min.y, safe.min.y + 320 * scale, 1);
    Check("lobby with the banner hidden", {"settingButton", "promoButton"});
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenFit, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });
