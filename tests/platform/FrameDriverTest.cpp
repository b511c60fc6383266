// The frame driver on a fake clock: the stall cap, the target rate, sleeping until the game's
// next wake-up, pacing of busy frames, physics steps per frame, and pause.
#include <gtest/gtest.h>

#include "platform/FrameDriver.h"
#include "platform/Input.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/World.h"

namespace {
// Counts physics steps; can keep the world busy (a routine resumed every frame) or wait.
class Ticker : public Component {
  public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
    void Busy() { StartRoutine(EveryFrame()); }
    void WaitFor(double seconds) { StartRoutine(Wait(seconds)); }

  private:
    Routine EveryFrame() {
        for (;;)
            co_await NextFrame{};
    }
    Routine Wait(double seconds) { co_await WaitSeconds{seconds}; }
};

class FrameDriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Application::targetFrameRate = 60;
        ticker = world.CreateObject("ticker")->AddComponent<Ticker>();
        driver.Advance(0); // the ticker starts
    }

    double clock = 100;
    World world;
    FrameDriver driver{world, [this] { return clock; }};
    Ticker* ticker = nullptr;
};
} // namespace

TEST_F(FrameDriverTest, AStallAdvancesTheGameByTheCapOnly) {
    const double before = Time::time;
    EXPECT_TRUE(driver.Frame(3.0));
    EXPECT_DOUBLE_EQ(Time::time - before, FrameDriver::kStallCap);
    EXPECT_EQ(ticker->steps, 12) << "a quarter second holds twelve whole physics steps";
}

TEST_F(FrameDriverTest, ASleepTheGameChoseCountsInFullWhereTheBackendSleeps) {
    for (bool canSleep : {true, false}) {
        SCOPED_TRACE(canSleep ? "native" : "browser");
        driver.canSleep = canSleep;
        ticker->WaitFor(3.0);
        EXPECT_NEAR(driver.SleepAfterFrame(), 3.0, 1e-9);
        const double before = Time::time;
        driver.Frame(3.0);
        EXPECT_DOUBLE_EQ(Time::time - before, canSleep ? 3.0 : FrameDriver::kStallCap);
        ticker->Busy();
        EXPECT_EQ(driver.SleepAfterFrame(), 0);
        const double busy = Time::time;
        driver.Frame(3.0); // no sleep was asked for before this one
        EXPECT_DOUBLE_EQ(Time::time - busy, FrameDriver::kStallCap);
        ticker->StopAllRoutines();
    }
}

TEST_F(FrameDriverTest, ALongSleepCountsInFullWithoutABurstOfPhysicsSteps) {
    struct Case {
        const char* name;
        double wait; // < 0: nothing scheduled, the sleep lasts until input
        double slept;
    };
    for (Case c : {Case{"until input", -1, 600.0}, Case{"timed", 3.0, 3.0}}) {
        SCOPED_TRACE(c.name);
        if (c.wait > 0) ticker->WaitFor(c.wait);
        driver.SleepAfterFrame();
        const double before = Time::time;
        ticker->steps = 0;
        driver.Frame(c.slept);
        EXPECT_DOUBLE_EQ(Time::time - before, c.slept) << "the game's clock loses nothing";
        EXPECT_EQ(ticker->steps, FrameDriver::kCatchUpSteps);
        EXPECT_LT(driver.SleepAfterFrame(), 0) << "a timed wait ends on the frame after it";
        // The physics time the sleep held is gone: the next frame runs only its own steps.
        ticker->steps = 0;
        driver.Frame(0.1);
        EXPECT_EQ(ticker->steps, 5);
    }
}

TEST_F(FrameDriverTest, ABusyFrameThatShowedNothingSleepsOutItsFrame) {
    ticker->Busy();
    const double budget = 1.0 / 60;
    for (int i = 0; i < 3 * FrameDriver::kQuickFramesToPace; ++i) {
        driver.Frame(budget);
        clock += 0.004;
        // No swap waited for the display, so the driver waits out the frame itself; a shown
        // frame's swap does.
        const bool shown = i % 3 == 0;
        EXPECT_NEAR(driver.SleepAfterFrame(-1, shown), shown ? 0.0 : budget - 0.004, 1e-9);
    }
    // Those sleeps were pacing, not the game's: a stall after one is still capped.
    driver.SleepAfterFrame(-1, false);
    const double before = Time::time;
    driver.Frame(2.0);
    EXPECT_DOUBLE_EQ(Time::time - before, FrameDriver::kStallCap);
}

TEST_F(FrameDriverTest, TheVirtualClockStepsAtTheTargetRate) {
    struct Case {
        int rate;
        double seconds;
        long frames;
    };
    for (Case c : {Case{60, 1.0, 60}, Case{30, 1.0, 30}, Case{-1, 0.5, 30}, Case{60, 0.01, 1},
                   Case{60, 0.0, 0}}) {
        SCOPED_TRACE(c.rate);
        Application::targetFrameRate = c.rate;
        const long before = Time::frameCount;
        const double t = Time::time;
        driver.AdvanceSeconds(c.seconds);
        EXPECT_EQ(Time::frameCount - before, c.frames);
        EXPECT_NEAR(Time::time - t, c.frames * driver.FrameDuration(), 1e-9);
    }
}

TEST_F(FrameDriverTest, EachFrameRunsThePhysicsStepsItsTimeHolds) {
    driver.Frame(0.1);
    EXPECT_EQ(ticker->steps, 5);
    for (int i = 0; i < 3; ++i)
        driver.Frame(0.01); // the half steps add up
    EXPECT_EQ(ticker->steps, 6);
}

TEST_F(FrameDriverTest, SleepsUntilTheNextWakeUpOrInput) {
    driver.Frame(1.0 / 60);
    EXPECT_EQ(driver.SleepAfterFrame(), -1) << "nothing scheduled: only input wakes it";
    EXPECT_EQ(driver.SleepAfterFrame(0.5), 0.5) << "a wake-up from outside the world";
    ticker->WaitFor(2.0);
    driver.Frame(0.5);
    EXPECT_NEAR(driver.SleepAfterFrame(), 1.5, 1e-9);
    EXPECT_NEAR(driver.SleepAfterFrame(0.25), 0.25, 1e-9) << "the sooner of the two";
    ticker->Busy();
    driver.Frame(1.0 / 60);
    EXPECT_EQ(driver.SleepAfterFrame(), 0) << "a busy world does not sleep";
}

TEST_F(FrameDriverTest, BusyFramesQuickerThanTheRateAreSleptOut) {
    ticker->Busy();
    const double budget = 1.0 / 60;
    for (int i = 0; i < FrameDriver::kQuickFramesToPace; ++i) {
        driver.Frame(0.001); // swaps that do not wait for the display
        clock += 0.004;      // the frame's own work
        const bool pacing = i + 1 == FrameDriver::kQuickFramesToPace;
        EXPECT_NEAR(driver.SleepAfterFrame(), pacing ? budget - 0.004 : 0.0, 1e-9);
    }
    driver.Frame(budget);
    clock += budget * 2; // a slow frame has nothing left to sleep
    EXPECT_EQ(driver.SleepAfterFrame(), 0);
    // Frames at the rate never start pacing.
    FrameDriver vsync(world, [this] { return clock; });
    for (int i = 0; i < 3 * FrameDriver::kQuickFramesToPace; ++i) {
        vsync.Frame(budget);
        EXPECT_EQ(vsync.SleepAfterFrame(), 0);
    }
}

TEST_F(FrameDriverTest, APausedDriverAdvancesNothingAndDrawsNothing) {
    ticker->Busy();
    driver.Pause();
    const double t = Time::time;
    const long frames = Time::frameCount;
    EXPECT_FALSE(driver.Frame(1.0 / 60));
    EXPECT_FALSE(driver.WantsDraw());
    driver.Step();
    driver.AdvanceSeconds(1);
    EXPECT_EQ(Time::time, t);
    EXPECT_EQ(Time::frameCount, frames);
    EXPECT_EQ(driver.SleepAfterFrame(), -1) << "paused: wait for the resume";

    clock += 60; // a minute paused
    driver.Resume();
    EXPECT_TRUE(driver.WantsDraw());
    clock += 0.05;
    EXPECT_TRUE(driver.Frame(60.05));
    EXPECT_NEAR(Time::time - t, 0.05, 1e-9) << "only the time since the resume counts";
}

TEST_F(FrameDriverTest, TheServicesRunAfterEveryFrameAndBoundTheSleep) {
    int polls = 0;
    double wants = -1;
    driver.services = [&] {
        ++polls;
        return wants;
    };
    driver.Frame(1.0 / 60);
    EXPECT_EQ(polls, 1);
    EXPECT_EQ(driver.SleepAfterFrame(), -1);
    wants = 0.75; // a retry due then
    driver.Frame(1.0 / 60);
    EXPECT_EQ(driver.SleepAfterFrame(), 0.75);
    EXPECT_EQ(driver.SleepAfterFrame(0.5), 0.5);
    driver.Pause();
    driver.Frame(1.0 / 60);
    EXPECT_EQ(polls, 2) << "a paused game polls nothing";
}
