// Frame timing: the app driver (or the headless virtual clock) advances it; game code only reads
// it.
#pragma once

struct Time {
    static constexpr double kFixedDeltaTime = 0.02;

    static inline double time = 0;                 // scaled seconds since start-up
    static inline double deltaTime = 0;            // scaled seconds of this frame
    static inline double unscaledDeltaTime = 0;    // real seconds of this frame
    static inline double realtimeSinceStartup = 0; // unscaled seconds since start-up
    static inline double fixedDeltaTime = kFixedDeltaTime;
    static inline double timeScale = 1;
    static inline long frameCount = 0;
    static inline bool inFixedStep = false;

    static void Reset() {
        time = deltaTime = unscaledDeltaTime = realtimeSinceStartup = 0;
        fixedDeltaTime = kFixedDeltaTime;
        timeScale = 1;
        frameCount = 0;
        inFixedStep = false;
    }
};

struct Application {
    static inline int targetFrameRate = -1; // -1: the platform's default rate
    static inline bool isPlaying = true;    // false while a scene is being edited
};
