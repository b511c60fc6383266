// Frame pacing, the stall cap, sleeping until the game's next wake-up, and the virtual clock.
#include "platform/FrameDriver.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/Time.h"
#include "platform/World.h"

namespace {
double SteadySeconds() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// The sooner of two wake-ups, where a negative one means "only input".
double Sooner(double a, double b) {
    if (a < 0) return b;
    if (b < 0) return a;
    return std::min(a, b);
}
} // namespace

FrameDriver::FrameDriver(World& w, Callback<double()> clock)
    : world(w), now(clock ? std::move(clock) : SteadySeconds) {}

double FrameDriver::FrameDuration() const {
    int rate = Application::targetFrameRate > 0 ? Application::targetFrameRate : 60;
    return 1.0 / rate;
}

void FrameDriver::Advance(double dt, int maxPhysicsSteps) {
    if (paused) return;
    if (beforeFrame) beforeFrame(dt);
    world.Frame(dt, maxPhysicsSteps);
    if (services) servicesWakeIn = services();
}

void FrameDriver::Step() {
    Advance(FrameDuration());
}

long FrameDriver::FramesFor(double seconds, double frameDuration) {
    return std::lround(std::ceil(seconds / frameDuration - 1e-6));
}

void FrameDriver::AdvanceSeconds(double seconds) {
    const long frames = FramesFor(seconds, FrameDuration());
    for (long i = 0; i < frames; ++i)
        Step();
}

bool FrameDriver::Frame(double dt) {
    frameStart = now();
    if (paused) return false;
    if (resumedAt >= 0) {
        dt = std::min(dt, std::max(0.0, frameStart - resumedAt));
        resumedAt = -1;
    }
    // A sleep the game chose counts in full: a wait of three seconds that slept three seconds
    // must end now. Any other long frame is a stall.
    if (!slept && dt > kStallCap) dt = kStallCap;
    Advance(dt, dt > kStallCap ? kCatchUpSteps : -1);
    if (!pace && !slept) quickFrames = dt > 0 && dt < FrameDuration() * 0.8 ? quickFrames + 1 : 0;
    pace = pace || quickFrames >= kQuickFramesToPace;
    return true;
}

double FrameDriver::SleepAfterFrame(double otherWakeIn, bool presented) {
    if (paused) return -1;
    double wake = Sooner(Sooner(world.NextWakeIn(), otherWakeIn), servicesWakeIn);
    // Busy frames are paced by the display's vertical sync; where swaps do not wait for it, or
    // the frame showed nothing new and swapped nothing, by sleeping out the rest of the frame.
    // Idle frames sleep until input or the next timed event.
    const double budget = FrameDuration();
    const bool sleepOut = wake == 0 && (pace || !presented);
    if (sleepOut) {
        double spent = now() - frameStart;
        if (spent < budget) wake = budget - spent;
    }
    slept = canSleep && wake != 0 && !sleepOut && !(pace && wake <= budget);
    return wake;
}

void FrameDriver::Pause() {
    paused = true;
}

void FrameDriver::Resume() {
    if (!paused) return;
    paused = false;
    resumedAt = now();
    slept = false; // a sleep from before the pause does not excuse the first frame after it
}
