// The program's platform half: a window (or the browser's canvas) with a GL context, pointer
// events, and the frame loop. One implementation per target (native/, web/); main() is the same
// on every target and talks only to this interface.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "base/Callback.h"

class EventStore;
class HttpClient;
class PrefsBackend;
class VideoStream;

// Where the game draws in a drawable of w x h pixels: all of it up to a tablet's 3:4, and a
// centred portrait frame of 3:4 in anything wider (landscape), with a backdrop beside it.
struct PortraitFrame {
    int x = 0, y = 0, width = 1, height = 1;
    bool operator==(const PortraitFrame&) const = default;
};
inline PortraitFrame FitPortrait(int w, int h) {
    const int fw = w * 4 > h * 3 ? (h * 3 + 2) / 4 : w;
    return {(w - fw) / 2, 0, fw > 0 ? fw : 1, h > 0 ? h : 1};
}

struct AppConfig {
    int width = 540; // window size in screen coordinates (native); the canvas follows the page
    int height = 960;
    std::string title = "Gridglow";
    bool visible = true; // false: an offscreen window (screenshots)
    // The game runs on the virtual clock (screenshots): a clip's decoding keeps pace with the
    // clock, however fast the frames go, so the same options always give the same picture.
    bool virtualClock = false;
};

class AppBackend {
  public:
    virtual ~AppBackend() = default;

    // Creates the window or canvas and a GL ES 3 / WebGL2 context. False with a reason.
    virtual bool Init(const AppConfig& config, std::string& error) = 0;

    // Calls frame(dt) once per display frame until it returns false (native) or for ever (web,
    // where the browser's frame loop drives it). dt is real seconds since the previous frame;
    // the frame driver caps stalls.
    // Before each frame the backend feeds pointer events to Input (screen pixels, origin at the
    // bottom left) and keeps Screen::width/height equal to the drawable size in pixels.
    virtual void Run(const Callback<bool(double dt)>& frame) = 0;

    // Lets an idle program sleep until input arrives or the timeout passes (seconds; < 0: no
    // limit). Native waits on window events; the web ignores it (the browser paces frames).
    virtual void WaitForWork(double timeoutSeconds) = 0;
    // Whether WaitForWork really sleeps (the frame driver then counts a chosen sleep in full).
    virtual bool CanSleep() const { return true; }

    // Whether the drawable still holds what was drawn into it when the next frame begins (so a
    // frame may draw only what changed): a canvas that keeps its drawing buffer, a window whose
    // swap is set to preserve the back buffer.
    virtual bool KeepsPicture() const { return false; }
    // The frame just run drew nothing: what is shown stays as it is (natively, no swap; the
    // page's canvas keeps its drawing buffer anyway).
    virtual void KeepPicture() {}
    // The frame just run drew only this part of the drawable (pixels from (x0, y0) up to but not
    // including (x1, y1), origin bottom left): a backend that can show part of a picture shows
    // only that part. A drawn frame that names no part is shown whole.
    virtual void ShowPart(int /*x0*/, int /*y0*/, int /*x1*/, int /*y1*/) {}
    // Whether the picture shown was lost since the last call (a window uncovered or restored),
    // so the next frame must draw all of it again.
    virtual bool TakePictureLost() { return false; }

    // The drawable size in pixels.
    virtual int FramebufferWidth() const = 0;
    virtual int FramebufferHeight() const = 0;
    // The part of the drawable the game uses; Screen::width/height and the pointer are the
    // frame's. The page lays the browser's canvas out as its frame, so there it is all of it.
    virtual PortraitFrame Frame() const { return {0, 0, FramebufferWidth(), FramebufferHeight()}; }

    // Whether this device is a phone or tablet (touch-first).
    virtual bool IsHandheld() const = 0;

    // Application events, on the main thread between frames: the window minimised or the page
    // hidden (true) and back (false); focus gained (true) or lost (false).
    Callback<void(bool paused)> onPause;
    Callback<void(bool focused)> onFocus;

    // A start-up milestone for the benchmarks: a performance mark on the web; natively a line
    // on standard error with the monotonic clock's seconds, when GRIDGLOW_MARKS is set.
    virtual void Mark(const char* /*name*/) {}

    // Where this target keeps the preference store (the browser's storage), or null for the
    // default: the file in the user's data folder.
    virtual std::unique_ptr<PrefsBackend> MakePrefsBackend() { return nullptr; }
    // Likewise the store of queued play events (null: a file beside the preference file).
    virtual std::unique_ptr<EventStore> MakeEventStore() = 0;

    // How this target plays the video players' clips (addresses relative to assetDir); none
    // leaves them blank. (VideoPlayer's backend type, spelled out: this layer is below it.)
    virtual Callback<std::unique_ptr<VideoStream>(const std::string& clip,
                                                  const std::string& texture)>
    MakeVideoBackend(const std::string& /*assetDir*/) {
        return {};
    }
    // This target's HTTP client.
    virtual std::unique_ptr<HttpClient> MakeHttpClient() = 0;
    // Where this target keeps the device's identifier (the browser's storage), or null for the
    // default: a file in the data folder.
    virtual Callback<std::string()> DeviceIdKeeper() { return nullptr; }
    // The short date of a UTC day (100-ns ticks) in this target's culture, or null for the C
    // library's under LC_TIME.
    virtual Callback<std::string(int64_t)> ShortDate() { return nullptr; }
    // Build settings this run overrides (the browser tests point the page at their own server).
    virtual std::map<std::string, std::string> SettingOverrides() { return {}; }
};

// Implemented by the target's backend (native/ or web/).
std::unique_ptr<AppBackend> MakeAppBackend();
