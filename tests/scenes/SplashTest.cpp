// The splash scene on the virtual clock: the logo's fade, the held background load and its
// hand-over, a load that ends late, the scene changer's single instance, the tall-screen scale,
// pause and focus, and the kept-alive services object across reloads.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "platform/FrameDriver.h"
#include "platform/ui/Image.h"
#include "scenes/AsyncSceneTransfer.h"
#include "scenes/InGameScaler.h"
#include "scenes/SceneChangeManager.h"
#include "scenes/SplashScene.h"
#include "support/GameFixture.h"

using namespace testing_support;

namespace {
// Sits on the services object; counts its copies and the application events it hears.
struct ServiceProbe : Component {
    // Shared by all probes, raised in the constructor and lowered in the destructor, so it counts
    // those alive now, wherever in the world they sit.
    static inline int live = 0;
    std::vector<std::string> heard;
    ServiceProbe() { ++live; }
    ~ServiceProbe() override { --live; }
    void OnApplicationPause(bool p) override { heard.push_back(p ? "pause" : "resume"); }
    void OnApplicationFocus(bool f) override { heard.push_back(f ? "focus" : "blur"); }
};

// Looks at root objects only, so a copy parented under another object is not counted. Each
// comparison adds 0 or 1.
int RootsNamed(World& w, const std::string& name) {
    int n = 0;
    for (auto& r : w.Roots())
        n += r->name == name;
    return n;
}
} // namespace

class Splash : public GameFixture {
  protected:
    GameApp& Run(GameOptions o = {}) {
        Make(SimpleList(32), o);
        app->Start();
        return *app;
    }
    World& W() { return app->GetWorld(); }
    // Gives null once the splash scene has been replaced, so callers can also use it to see
    // whether the logo is still there.
    Image* Logo() {
        SceneObject* logo = W().Find("Logo");
        return logo ? logo->GetComponent<Image>() : nullptr;
    }
    // Usable only while the splash scene is up: the SceneTransfer object is looked up without a
    // null check, and the pointer returned still belongs to its component.
    AsyncOperation* Load() {
        auto* t = W().Find("SceneTransfer")->GetComponent<AsyncSceneTransfer>();
        return t->async.get();
    }
    // Frames until the game time reaches t (the first frame runs the start-ups).
    void StepTo(double t) {
        // Frame times are added up and can fall a hair short of t. The 1e-9 margin keeps that
        // rounding from costing one frame too many, which matters where a test stops just before a
        // scene change.
        while (Time::time + 1e-9 < t)
            app->Step();
    }
};

TEST_F(Splash, TheLogoFadesInHoldsAndFadesOutAndOnlyThenTheGameSceneTakesOver) {
    Run();
    EXPECT_EQ(W().ActiveSceneIndex(), kSplashSceneIndex);
    app->Step();
    ASSERT_NE(Logo(), nullptr);
    EXPECT_LT(Logo()->color.a, 0.02f) << "invisible on the first frame";
    EXPECT_EQ(Logo()->color.r, 1.0f);
    struct Sample {
        double t;
        float alpha;
    };
    // The logo is fully shown at 1 s and still at 2 s, then fades until 3 s, so halfway through,
    // at 2.5 s, its alpha is 0.5.
    for (Sample s : {Sample{1.0, 1.0f}, Sample{2.0, 1.0f}, Sample{2.5, 0.5f}}) {
        StepTo(s.t);
        EXPECT_NEAR(Logo()->color.a, s.alpha, 0.02f) << "at " << s.t << " s";
        EXPECT_EQ(W().ActiveSceneIndex(), kSplashSceneIndex) << "at " << s.t << " s";
        EXPECT_FALSE(Load()->isDone) << "held while the logo shows";
    }
    // The data is in long before the fade ends, yet the load stays held.
    app->Content();
    // Stops one frame of 1/60 s before the fade ends, where the alpha is about 0.017: small, but
    // still above zero.
    StepTo(3.0 - 1.0 / 60);
    EXPECT_EQ(W().ActiveSceneIndex(), kSplashSceneIndex);
    // A load that is finished but not yet allowed to activate rests at 0.9 and does not count as
    // done.
    EXPECT_NEAR(Load()->progress, 0.9f, 1e-6);
    EXPECT_FALSE(Load()->isDone);
    EXPECT_GT(Logo()->color.a, 0.0f);
    app->Step(); // the frame in which the fade-out ends
    EXPECT_EQ(W().ActiveSceneIndex(), kGameSceneIndex);
    EXPECT_EQ(W().Find("Logo"), nullptr);
    EXPECT_EQ(W().NextWakeIn(), 0) << "a real-time loop must not sleep before the scene starts";
    app->AdvanceSeconds(0.5);
    ASSERT_NE(app->Board(), nullptr);
    EXPECT_NE(app->State(), nullptr);
}

TEST_F(Splash, ALoadThatEndsAfterTheFadeTakesOverAsSoonAsItEnds) {
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    GameOptions o;
    o.waitForLoad = false; // real-time behaviour: the splash plays on while the data is read
    // Keeps the loading side waiting until release.set_value(), so the fade is certain to end
    // first, however fast the files are read.
    o.holdLoad = [gate] { gate.wait(); };
    Run(o);
    // A full second past the end of the fade, so the splash is waiting for the load alone.
    StepTo(4.0);
    EXPECT_EQ(W().ActiveSceneIndex(), kSplashSceneIndex) << "still loading";
    EXPECT_FALSE(Load()->isDone);
    EXPECT_TRUE(Load()->allowSceneActivation) << "the fade has ended and let it activate";
    // The logo has faded out and stays invisible while the wait goes on.
    EXPECT_FLOAT_EQ(Logo()->color.a, 0.0f);
    release.set_value();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The end of the load depends on a real thread, so the loop steps the game and sleeps briefly,
    // with 10 s of real time as its limit.
    while (W().ActiveSceneIndex() != kGameSceneIndex && std::chrono::steady_clock::now() < until) {
        app->Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(W().ActiveSceneIndex(), kGameSceneIndex);
    EXPECT_GT(Time::time, 4.0);
    app->AdvanceSeconds(0.5);
    EXPECT_NE(app->Board(), nullptr);
}

TEST_F(Splash, ABadStageFileStopsTheRunWithItsReasonAndNoGameScene) {
    GameOptions o;
    o.stagesPath = dir + "/missing.json";
    MakeShipped(o);
    app->Start();
    // Runs past the 3 s at which the game scene would otherwise have taken over.
    app->AdvanceSeconds(3.5);
    EXPECT_FALSE(app->Ok());
    EXPECT_NE(app->Error().find("missing.json"), std::string::npos) << app->Error();
    EXPECT_EQ(app->Board(), nullptr);
    EXPECT_TRUE(log.ContainsError("Game scene not loaded: " + app->Error()));
    bool refusal = false; // written on the loading side, replayed on the main thread
    for (auto& text : log.Texts(LogLevel::Error))
        refusal |= text.rfind("Stage list refused: ", 0) == 0;
    EXPECT_TRUE(refusal);
}

TEST_F(Splash, ASecondSceneChangerDestroysItsOwnObjectAndTheFirstStays) {
    Run();
    app->Step();
    SceneChangeManager* first = SceneChangeManager::instance;
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->canvasGroup, nullptr);
    std::weak_ptr<void> second;
    {
        // `obj` is destroyed inside AddComponent(), so it must not be touched after that call. The
        // life token taken beforehand is what can still be asked whether the object exists.
        SceneObject* obj = W().CreateObject("SceneChangeManager (2)");
        second = obj->LifeToken();
        obj->AddComponent<SceneChangeManager>();
    }
    EXPECT_TRUE(second.expired()) << "destroyed at once, at its creation";
    EXPECT_EQ(SceneChangeManager::instance.Get(), first);
    // Past the change at 3 s, which removes the splash scene's own objects.
    StepTo(3.5);
    EXPECT_EQ(SceneChangeManager::instance.Get(), first) << "kept alive into the game scene";
    EXPECT_EQ(RootsNamed(W(), "SceneChangeManager"), 1);
}

TEST_F(Splash, PauseStopsTheClockAndTheDrawingAndPauseAndFocusReachTheLifecycle) {
    ServiceProbe* probe = nullptr;
    MakeShipped();
    // The services are created when the app starts, so the probe has to be added between
    // MakeShipped() and Start(). The lambda hands the component's address back through the local
    // pointer.
    app->splash.services.push_back(
        [&probe](SceneObject& s) { probe = s.AddComponent<ServiceProbe>(); });
    app->Start();
    StepTo(0.5);
    ASSERT_NE(probe, nullptr);
    const double t = Time::time;
    const float alpha = Logo()->color.a;
    // Half a second in, the logo is still fading in, so a clock that kept running would show in
    // its alpha as well as in the time.
    app->SetPaused(true);
    app->AdvanceSeconds(2.0);
    EXPECT_FALSE(app->Driver().Frame(0.1)) << "nothing to draw while paused";
    EXPECT_DOUBLE_EQ(Time::time, t);
    EXPECT_FLOAT_EQ(Logo()->color.a, alpha);
    // Focus changes are sent while the app is paused, to show that they still reach the
    // components.
    app->SetFocus(false);
    app->SetFocus(true);
    app->SetPaused(false);
    EXPECT_TRUE(app->Driver().WantsDraw());
    app->AdvanceSeconds(0.5);
    // Only the half second after resuming is counted; the 2 s spent paused are not caught up.
    EXPECT_NEAR(Time::time, t + 0.5, 1e-6);
    EXPECT_GT(Logo()->color.a, alpha);
    // Compared as a whole list, so the order matters and a repeated or missing event fails the
    // test.
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"pause", "blur", "focus", "resume"}));
}

TEST_F(Splash, ReloadsOfTheGameSceneMakeNoFurtherCopiesOfTheServices) {
    MakeShipped();
    app->splash.services.push_back([](SceneObject& s) { s.AddComponent<ServiceProbe>(); });
    app->Start();
    StepTo(3.5);
    ASSERT_EQ(W().ActiveSceneIndex(), kGameSceneIndex);
    // Each reload builds the game scene again while the kept-alive objects stay, so a scene that
    // made its own services would add one copy per round.
    for (int reload = 0; reload < 3; ++reload) {
        W().LoadSceneAsync(kGameSceneIndex);
        app->AdvanceSeconds(1.0);
        ASSERT_NE(app->Board(), nullptr);
    }
    EXPECT_EQ(RootsNamed(W(), kServicesObjectName), 1);
    // Complements the count by name: it would also catch a probe on a renamed or parented object.
    EXPECT_EQ(ServiceProbe::live, 1);
    EXPECT_EQ(RootsNamed(W(), "SceneChangeManager"), 1);
    EXPECT_EQ(RootsNamed(W(), "GameController"), 1);
}

TEST(TallScreen, OnlyScreensNarrowerThanOneToTwoAreScaled) {
    struct Case {
        int w, h;
        float scale;
    };
    // Width over height decides: 1125/2436 is about 0.462 and 1170/2532 about 0.462, both below
    // 0.5 and scaled to 0.9. 1080/2160 is exactly 0.5 and stays at 1, as does 1080/1920 at 0.5625.
    for (Case c : {Case{1125, 2436, 0.9f}, Case{1080, 2160, 1.0f}, Case{1080, 1920, 1.0f},
                   Case{1170, 2532, 0.9f}}) {
        World world;
        // The screen size must be set before the component is added, because the scaler reads it
        // as it wakes, which here happens inside AddComponent().
        Screen::width = c.w;
        Screen::height = c.h;
        auto* obj = world.CreateObject("Board");
        obj->AddComponent<InGameScaler>();
        EXPECT_FLOAT_EQ(obj->localScale.x, c.scale) << c.w << " x " << c.h;
        EXPECT_FLOAT_EQ(obj->localScale.y, c.scale) << c.w << " x " << c.h;
        // Only x and y are scaled; depth keeps its size.
        EXPECT_FLOAT_EQ(obj->localScale.z, 1.0f);
    }
    World world;
    Screen::width = 1125;
    Screen::height = 2436;
    // Between BeginConstruction() and EndConstruction() new components do not wake, which leaves
    // time to set iPhoneXScale. Without it the scaler would already have applied its default of
    // 0.9.
    world.BeginConstruction(); // the scene's own value, set before it wakes
    auto* obj = world.CreateObject("Board");
    obj->AddComponent<InGameScaler>()->iPhoneXScale = 0.8f;
    world.EndConstruction();
    EXPECT_FLOAT_EQ(obj->localScale.x, 0.8f);
}
