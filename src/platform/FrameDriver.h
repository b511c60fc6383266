// The one frame driver: how much game time each frame advances, and how long the program may
// sleep after it. The window, the browser page, the headless runner and the screenshot path all
// advance the world through it.
#pragma once

#include "base/Callback.h"

class World;

class FrameDriver {
  public:
    // A frame that took longer than this (a dragged window, a tab in the background, a debugger
    // stop) advances the game by this much only, so the game resumes instead of fast-forwarding
    // through every physics step it missed. A quarter second keeps a short hitch invisible in
    // the game's timing while bounding the catch-up to 12 physics steps in one frame.
    static constexpr double kStallCap = 0.25;
    // Busy frames this many in a row quicker than the target rate mean the display's swap does
    // not wait for vertical sync, so the driver sleeps out the rest of each frame itself.
    static constexpr int kQuickFramesToPace = 10;
    // A sleep the game chose counts in full on the clock, but the physics steps it held are
    // not run one after another when it ends: no more than a stall-capped frame holds. While
    // the game sleeps nothing moves that a step would see, so the steps it skips change nothing.
    static constexpr int kCatchUpSteps = 12;

    // now: a monotonic clock in seconds (the real one by default; tests pass a fake one).
    explicit FrameDriver(World& world, Callback<double()> now = {});

    // Runs before every frame with the seconds it will advance (scripted input).
    Callback<void(double dt)> beforeFrame;
    // Runs after every frame: services that move on outside the game's clock (HTTP transfers,
    // the event queue). It answers how soon it wants the next frame, as NextWakeIn does.
    Callback<double()> services;
    // Whether the backend honours the sleeps asked for. Where it does not (the browser paces
    // frames itself), every long frame counts as a stall.
    bool canSleep = true;

    // The virtual clock: one frame of exactly dt seconds, or frames at the target frame rate (60
    // when the game sets none).
    void Advance(double dt) { Advance(dt, -1); }
    double FrameDuration() const;
    void Step();
    // Whole frames until the seconds have passed, so a wait of exactly n frames ends on the
    // frame it should.
    void AdvanceSeconds(double seconds);
    static long FramesFor(double seconds, double frameDuration);

    // Real time: one display frame, realDt seconds after the previous one. Advances the world
    // and answers whether anything should be drawn (false while paused).
    bool Frame(double realDt);
    // After the frame is drawn: how long the program may sleep before the next one (0: not at
    // all, < 0: until input). otherWakeIn is the same answer from outside the world (renderer
    // effects, a script), merged as the sooner of the two. presented: the frame drew and
    // showed a picture; one that did not has no display swap to wait on, so a busy one sleeps
    // out the rest of its frame.
    double SleepAfterFrame(double otherWakeIn = -1, bool presented = true);

    // A paused driver advances no clock and asks for no drawing; the time it spent paused does
    // not count when it resumes.
    void Pause();
    void Resume();
    bool Paused() const { return paused; }
    bool WantsDraw() const { return !paused; }

  private:
    void Advance(double dt, int maxPhysicsSteps);

    World& world;
    Callback<double()> now;
    double frameStart = 0;
    double resumedAt = -1; // clock time of the last resume, until the next frame
    int quickFrames = 0;
    bool pace = false;  // sleeping out the rest of busy frames
    bool slept = false; // the previous frame ended in a sleep the game chose
    bool paused = false;
    double servicesWakeIn = -1; // the services' answer after the last frame
};
