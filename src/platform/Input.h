// Pointer input, polled per physics step, and the screen. Backends (window, browser, scripts)
// report raw presses and moves at any time; each physics step latches them.
#pragma once

#include "platform/Math.h"

class Input {
  public:
    // Read by game code. Positions are screen pixels, origin at the bottom left.
    static bool GetMouseButtonDown(int button = 0); // went down since the previous step
    static bool GetMouseButton(int button = 0);     // held now
    static bool GetMouseButtonUp(int button = 0);   // went up since the previous step
    static Vec3 mousePosition();
    static inline bool multiTouchEnabled = true;

    // Fed by the backends.
    static void PointerDown(Vec2 pos);
    static void PointerMove(Vec2 pos);
    static void PointerUp(Vec2 pos);
    static void BeginPhysicsStep();
    static void Reset();
    static bool RawHeld();
    static Vec2 RawPosition();
};

// Margins of the screen that the system covers or rounds off (notch, status bar, home
// indicator), in pixels; controls are kept inside them.
struct ScreenInsets {
    float top = 0, right = 0, bottom = 0, left = 0;
    friend bool operator==(const ScreenInsets&, const ScreenInsets&) = default;
};

class Screen {
  public:
    static inline int width = 1080;
    static inline int height = 1920;
    static inline float dpi = 420;
    static inline ScreenInsets safeArea;
};
