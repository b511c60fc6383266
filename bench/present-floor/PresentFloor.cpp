// The least a frame of the lobby can cost here: the game's window (540x960, the desktop
// backend) and frame loop (the game's frame driver pacing it), each frame one box cleared and
// shown, no more. scripts/measure-paused-cpu measures the lobby against it, so its figure reads
// on any machine.
//   gridglow-present-floor [--box X0,Y0,X1,Y1] [--quit-after SECONDS] [--draw-log FILE]
// The box is in window pixels from the bottom left, up to but not including (X1, Y1); the draw
// log gets one line per frame, as the game's does: "whole" for the first, then "box".
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/FrameDriver.h"
#include "platform/World.h"
#include "platform/app/native/NativeAppBackend.h"

#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>

namespace {
struct Options {
    int box[4] = {143, 58, 398, 102}; // the lobby's "Touch to Start" prompt
    double quitAfter = -1;            // real seconds; < 0: until the window closes
    std::string drawLog;
};

bool ParseBox(std::string_view text, int (&box)[4]) {
    const char* at = text.data();
    const char* end = at + text.size();
    for (int i = 0; i < 4; ++i) {
        auto [next, ec] = std::from_chars(at, end, box[i]);
        if (ec != std::errc() || (i < 3 ? next == end || *next != ',' : next != end)) return false;
        at = next + 1;
    }
    return box[0] >= 0 && box[1] >= 0 && box[2] > box[0] && box[3] > box[1];
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        if (i + 1 >= argc) return false;
        const std::string_view a = argv[i], v = argv[++i];
        if (a == "--box" && ParseBox(v, o.box)) continue;
        if (a == "--draw-log") {
            o.drawLog = v;
            continue;
        }
        if (a != "--quit-after") return false;
        auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), o.quitAfter);
        if (ec != std::errc() || end != v.data() + v.size()) return false;
    }
    return true;
}

void Clear(int x0, int y0, int x1, int y1, float r, float g, float b) {
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}
} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: gridglow-present-floor [--box X0,Y0,X1,Y1] "
                             "[--quit-after SECONDS] [--draw-log FILE]\n");
        return 2;
    }
    std::FILE* log = nullptr;
    if (!o.drawLog.empty() && !(log = std::fopen(o.drawLog.c_str(), "w"))) {
        std::fprintf(stderr, "gridglow-present-floor: cannot write %s\n", o.drawLog.c_str());
        return 2;
    }
    if (log) std::setvbuf(log, nullptr, _IOLBF, 0); // whole lines, even if killed
    NativeAppBackend backend;
    AppConfig config;
    config.title = "present floor";
    std::string error;
    if (!backend.Init(config, error)) {
        std::fprintf(stderr, "gridglow-present-floor: %s\n", error.c_str());
        return 1;
    }
    // An empty world: the driver's pacing is the game's, its world costs next to nothing.
    World world;
    FrameDriver driver(world);
    driver.canSleep = backend.CanSleep();
    glEnable(GL_SCISSOR_TEST);
    const int* b = o.box;
    long frame = 0;
    double elapsed = 0;
    backend.Run([&](double dt) {
        elapsed += dt;
        if (o.quitAfter >= 0 && elapsed >= o.quitAfter) return false;
        driver.Frame(dt);
        if (frame == 0) { // the whole window once, as the game's first frame
            Clear(0, 0, backend.FramebufferWidth(), backend.FramebufferHeight(), 0.07f, 0.09f,
                  0.19f);
        } else {
            // A new colour every frame: the box really changes, as the prompt's pulse does.
            const float t = static_cast<float>(frame % 60) / 59;
            Clear(b[0], b[1], b[2], b[3], t, 0.5f, 1 - t);
            backend.ShowPart(b[0], b[1], b[2], b[3]);
        }
        if (log) std::fprintf(log, "%s\n", frame == 0 ? "whole" : "box");
        ++frame;
        // Always busy, as the pulsing lobby is; the driver sleeps out the rest of each frame.
        const double wake = driver.SleepAfterFrame(0, true);
        if (wake != 0) backend.WaitForWork(wake);
        return true;
    });
    if (log) std::fclose(log);
    return 0;
}
