// Frame timing: the app driver (or the headless virtual clock) advances it; game code only reads
// it. Each world's context holds its own clock and settings; these names read the current one.
#pragma once

#include "platform/ContextSlot.h"

struct TimeState {
    double time = 0;                 // scaled seconds since start-up
    double deltaTime = 0;            // scaled seconds of this frame
    double unscaledDeltaTime = 0;    // real seconds of this frame
    double realtimeSinceStartup = 0; // unscaled seconds since start-up
    double fixedDeltaTime = 0.02;
    double timeScale = 1;
    long frameCount = 0;
    bool inFixedStep = false;
};

struct Time {
    static constexpr double kFixedDeltaTime = 0.02;
    static_assert(TimeState{}.fixedDeltaTime == kFixedDeltaTime, "one physics step length");

    static inline ContextField<&TimeState::time> time;
    static inline ContextField<&TimeState::deltaTime> deltaTime;
    static inline ContextField<&TimeState::unscaledDeltaTime> unscaledDeltaTime;
    static inline ContextField<&TimeState::realtimeSinceStartup> realtimeSinceStartup;
    static inline ContextField<&TimeState::fixedDeltaTime> fixedDeltaTime;
    static inline ContextField<&TimeState::timeScale> timeScale;
    static inline ContextField<&TimeState::frameCount> frameCount;
    static inline ContextField<&TimeState::inFixedStep> inFixedStep;
};

struct ApplicationState {
    int targetFrameRate = -1; // -1: the platform's default rate
    bool isPlaying = true;    // false while a scene is being edited
};

struct Application {
    static inline ContextField<&ApplicationState::targetFrameRate> targetFrameRate;
    static inline ContextField<&ApplicationState::isPlaying> isPlaying;
};
