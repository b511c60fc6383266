// Pointer input, polled per physics step, and the screen. Backends (window, browser, scripts)
// report raw presses and moves at any time; each physics step latches them. Both live in the
// current world's context.
#pragma once

#include "platform/ContextSlot.h"
#include "platform/Math.h"

struct InputState {
    bool rawHeld = false;
    Vec2 rawPos{0, 0};
    bool pressedSince = false;
    bool releasedSince = false;
    // Latched for the current step.
    bool down = false, held = false, up = false;
    Vec2 pos{0, 0};
    bool multiTouchEnabled = true;
};

class Input {
  public:
    // Read by game code. Positions are screen pixels, origin at the bottom left.
    static bool GetMouseButtonDown(int button = 0); // went down since the previous step
    static bool GetMouseButton(int button = 0);     // held now
    static bool GetMouseButtonUp(int button = 0);   // went up since the previous step
    static Vec3 mousePosition();
    static inline ContextField<&InputState::multiTouchEnabled> multiTouchEnabled;

    // Fed by the backends.
    static void PointerDown(Vec2 pos);
    static void PointerMove(Vec2 pos);
    static void PointerUp(Vec2 pos);
    static void BeginPhysicsStep();
    static bool RawHeld();
    static Vec2 RawPosition();
};

// Margins of the screen that the system covers or rounds off (notch, status bar, home
// indicator), in pixels; controls are kept inside them.
struct ScreenInsets {
    float top = 0, right = 0, bottom = 0, left = 0;
    friend bool operator==(const ScreenInsets&, const ScreenInsets&) = default;
};

// The drawable's size as the backend reports it. A new world starts with the size reported while
// no world existed (a window or canvas is made before the game's world).
struct ScreenState {
    int width = 1080;
    int height = 1920;
    float dpi = 420;
    ScreenInsets safeArea;
};

class Screen {
  public:
    static inline ContextField<&ScreenState::width> width;
    static inline ContextField<&ScreenState::height> height;
    static inline ContextField<&ScreenState::dpi> dpi;
    static inline ContextField<&ScreenState::safeArea> safeArea;
};
