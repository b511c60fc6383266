// The game program, the same main() on every target: the options, the game, the window (or the
// browser's canvas) and the frame loop that draws the scene and sleeps while nothing moves.
// With --screenshot it plays on a fixed 60 Hz clock instead, saves one frame and exits.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "PlayScript.h"
#include "Screenshot.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/TextFile.h"
#include "platform/Time.h"
#include "platform/app/AppBackend.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/SceneCollector.h"
#include "platform/ui/UiDrawList.h"
#include "scenes/GameApp.h"

namespace {
struct Options {
    GameOptions game;
    std::string screenshot, script;
    double after = 2.0;
    double quitAfter = -1; // real seconds; < 0: run until the window closes
    int width = 540, height = 960;
};

int Usage() {
    std::fprintf(
        stderr,
        "usage: gridglow [--data-dir DIR] [--stages FILE] [--stage N] [--paint] [--seed N]\n"
        "                [--size WxH] [--script FILE] [--screenshot FILE.png [--after SECONDS]]\n"
        "                [--quit-after SECONDS]\n");
    return 2;
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--paint")
            o.game.paint = true;
        else if (!(v = value()))
            return false;
        else if (a == "--data-dir")
            o.game.dataDir = v;
        else if (a == "--stages")
            o.game.stagesPath = v;
        else if (a == "--stage") {
            // A number beyond 32 bits is refused, not cut.
            char* end = nullptr;
            errno = 0;
            long long n = std::strtoll(v, &end, 10);
            if (*v == '\0' || *end != '\0' || errno != 0 || n < INT32_MIN || n > INT32_MAX)
                return false;
            o.game.callStageNum = static_cast<int>(n);
        } else if (a == "--seed")
            o.game.seed = std::strtoull(v, nullptr, 10);
        else if (a == "--script")
            o.script = v;
        else if (a == "--screenshot")
            o.screenshot = v;
        else if (a == "--after")
            o.after = std::atof(v);
        else if (a == "--quit-after")
            o.quitAfter = std::atof(v);
        else if (a == "--size") {
            if (std::sscanf(v, "%dx%d", &o.width, &o.height) != 2 || o.width < 16 || o.height < 16)
                return false;
        } else
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options opts;
    if (!Parse(argc, argv, opts)) return Usage();
    const bool shot = !opts.screenshot.empty();
    Log::AddSink([](LogLevel level, const std::string& text) {
        if (level == LogLevel::Error) std::fprintf(stderr, "%s\n", text.c_str());
    });

    std::unique_ptr<AppBackend> backend = MakeAppBackend();
    AppConfig config;
    config.width = opts.width;
    config.height = opts.height;
    config.visible = !shot;
    std::string error;
    if (!backend->Init(config, error)) {
        std::fprintf(stderr, "gridglow: %s\n", error.c_str());
        return 1;
    }
    AppBackend* be = backend.get();
    opts.game.prefsBackend = [be] { return be->MakePrefsBackend(); };
    opts.game.handheld = backend->IsHandheld();

    // Everything the frame loop uses lives as long as the program: on the web Run() returns
    // control to the browser and the loop goes on from its frame callback.
    static GameApp* app = nullptr;
    app = new GameApp(opts.game);
    if (!app->Ok()) {
        std::fprintf(stderr, "gridglow: %s\n", app->Error().c_str());
        return 2;
    }
    static GlRenderer renderer;
    if (!renderer.Init(error)) {
        std::fprintf(stderr, "gridglow: renderer: %s\n", error.c_str());
        return 1;
    }
    static SceneCollector collector;
    static DrawList list;
    static UiDrawList ui;
    static std::unique_ptr<PlayScript> script;
    if (!opts.script.empty()) {
        std::string text;
        if (!ReadTextFile(opts.script, text)) {
            std::fprintf(stderr, "gridglow: cannot read %s\n", opts.script.c_str());
            return 2;
        }
        script = std::make_unique<PlayScript>(app->GetWorld());
        if (!script->Load(text, error)) {
            std::fprintf(stderr, "gridglow: %s\n", error.c_str());
            return 2;
        }
    }
    if (shot) {
        Screen::width = opts.width;
        Screen::height = opts.height;
    }
    app->Start();

    if (shot) {
        // A fixed clock: the same options always give the same picture.
        const long frames = std::lround(opts.after * 60.0);
        for (long f = 0; f < frames; ++f) {
            if (script) script->BeforeFrame(1.0 / 60.0);
            app->Frame(1.0 / 60.0);
            collector.Collect(app->GetWorld(), opts.width, opts.height, list);
        }
        GLuint target = renderer.CreateOffscreenTarget(opts.width, opts.height);
        if (!target) {
            std::fprintf(stderr, "gridglow: no offscreen target\n");
            return 1;
        }
        ui.Build(app->GetWorld());
        renderer.Draw(list, &ui, target, opts.width, opts.height);
        auto pixels = renderer.ReadPixels(target, opts.width, opts.height);
        if (!WritePng(opts.screenshot, opts.width, opts.height, pixels)) {
            std::fprintf(stderr, "gridglow: cannot write %s\n", opts.screenshot.c_str());
            return 1;
        }
        script.reset(); // its pointer hook lives in the game's world
        delete app;
        return 0;
    }

    static double quitAfter = opts.quitAfter, elapsed = 0;
    backend->Run([be](double dt) {
        const auto frameStart = std::chrono::steady_clock::now();
        elapsed += dt;
        if (quitAfter >= 0 && elapsed >= quitAfter) return false;
        // A stall (a dragged window) must not fast-forward the game; sleeps were chosen by the
        // game itself, so their whole length counts.
        static bool slept = false;
        if (!slept && dt > 0.25) dt = 0.25;
        if (script) script->BeforeFrame(dt);
        app->Frame(dt);
        const int w = be->FramebufferWidth(), h = be->FramebufferHeight();
        collector.Collect(app->GetWorld(), w, h, list);
        ui.Build(app->GetWorld());
        renderer.Draw(list, &ui, 0, w, h);

        double wake = app->GetWorld().NextWakeIn();
        if (collector.NextWakeIn() == 0 || (script && !script->Done())) wake = 0;
        // Busy frames are paced by the display's vertical sync; where swaps do not wait for it
        // (a virtual display), by sleeping out the rest of the frame. Idle frames sleep until
        // input or the game's next timed event.
        using Clock = std::chrono::steady_clock;
        const double budget =
            1.0 / (Application::targetFrameRate > 0 ? Application::targetFrameRate : 60);
        // Ten busy frames in a row faster than the rate: the swaps are not waiting for a display.
        static int quickFrames = 0;
        static bool pace = false;
        if (!pace && !slept) quickFrames = dt > 0 && dt < budget * 0.8 ? quickFrames + 1 : 0;
        pace = pace || quickFrames >= 10;
        if (wake == 0 && pace) {
            double spent = std::chrono::duration<double>(Clock::now() - frameStart).count();
            if (spent < budget) wake = budget - spent;
        }
        if (quitAfter >= 0 && wake != 0) {
            double left = std::max(0.0, quitAfter - elapsed);
            wake = wake < 0 ? left : std::min(wake, left);
        }
        slept = wake != 0 && !(pace && wake <= budget);
        if (wake != 0) be->WaitForWork(wake);

        return true;
    });
    return 0;
}
