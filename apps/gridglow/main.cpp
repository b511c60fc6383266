// The game program, the same main() on every target: the options, the start-up of the game and
// the window (or the browser's canvas), the frame loop that draws what changed and sleeps while
// nothing moves, and the shut-down. With --screenshot it plays on the virtual clock instead,
// saves one frame and exits.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "PlayScript.h"
#include "Screenshot.h"
#include "base/Log.h"
#include "base/TextFile.h"
#include "platform/FrameDriver.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "platform/Time.h"
#include "platform/app/AppBackend.h"
#include "platform/gl/GlFramePainter.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/RenderView.h"
#include "platform/gl/SceneCollector.h"
#include "platform/services/VideoPlayer.h"
#include "platform/ui/UiDrawList.h"
#include "scenes/GameApp.h"

namespace {
struct Options {
    GameOptions game;
    std::string screenshot, script;
    std::string drawLog;      // one line per frame: what it drew (nothing, interface, scene)
    bool redrawScene = false; // every frame draws its scene in full (reference pictures)
    double after = 2.0;
    int frames = 1;        // with more than one, FILE-000.png, FILE-001.png, ... (clip recording)
    double fps = 15;       // the pace of those frames
    double quitAfter = -1; // real seconds; < 0: run until the window closes
    int width = 540, height = 960;
};

int Usage() {
    std::fprintf(
        stderr,
        "usage: gridglow [--data-dir DIR] [--stages FILE] [--stage N] [--paint] [--seed N]\n"
        "                [--size WxH] [--script FILE] [--screenshot FILE.png [--after SECONDS]]\n"
        "                [--frames N [--fps F]] [--quit-after SECONDS] [--promo-list FILE]\n"
        "                [--draw-log FILE] [--redraw-scene]\n");
    return 2;
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--paint")
            o.game.paint = true;
        else if (a == "--redraw-scene")
            o.redrawScene = true;
        else if (!(v = value()))
            return false;
        else if (a == "--data-dir")
            o.game.dataDir = v;
        else if (a == "--stages")
            o.game.stagesPath = v;
        else if (a == "--promo-list")
            o.game.promoListPath = v;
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
        else if (a == "--draw-log")
            o.drawLog = v;
        else if (a == "--screenshot")
            o.screenshot = v;
        else if (a == "--after")
            o.after = std::atof(v);
        else if (a == "--frames")
            o.frames = std::max(1, std::atoi(v));
        else if (a == "--fps")
            o.fps = std::max(1.0, std::atof(v));
        else if (a == "--quit-after")
            o.quitAfter = std::atof(v);
        else if (a == "--size") {
            // WxH, read without scanf, which would weigh on the web build for nothing.
            const char* end = v + std::strlen(v);
            auto w = std::from_chars(v, end, o.width);
            if (w.ec != std::errc() || w.ptr == end || *w.ptr != 'x') return false;
            auto h = std::from_chars(w.ptr + 1, end, o.height);
            if (h.ec != std::errc() || h.ptr != end || o.width < 16 || o.height < 16) return false;
        } else
            return false;
    }
    return true;
}

// Everything the frame loop uses. On the web Run() hands control to the browser and never
// returns, so the program lives on the heap for as long as the page does.
struct Program {
    Options opts;
    std::unique_ptr<AppBackend> backend;
    std::unique_ptr<GameApp> app;
    GlRenderer renderer;
    GlFramePainter painter{renderer};
    SceneCollector collector;
    DrawList list;
    UiDrawList ui;
    std::unique_ptr<PlayScript> script;
    std::FILE* drawLog = nullptr;
    double elapsed = 0; // real seconds since the loop began (--quit-after)
    int exitCode = 0;
};

int Fail(const std::string& message, int code) {
    std::fprintf(stderr, "gridglow: %s\n", message.c_str());
    return code;
}

void LogErrorsToStderr() {
    Log::AddSink([](LogLevel level, const std::string& text) {
        if (level == LogLevel::Error) std::fprintf(stderr, "%s\n", text.c_str());
    });
}

// The window (hidden for screenshots) and its GL context. 0, or the exit code.
int StartBackend(Program& p) {
    p.backend = MakeAppBackend();
    AppConfig config;
    config.width = p.opts.width;
    config.height = p.opts.height;
    config.visible = p.opts.screenshot.empty();
    config.virtualClock = !p.opts.screenshot.empty();
    std::string error;
    if (!p.backend->Init(config, error)) return Fail(error, 1);
    AppBackend* be = p.backend.get();
    p.opts.game.prefsBackend = [be] { return be->MakePrefsBackend(); };
    p.opts.game.eventStore = [be] { return be->MakeEventStore(); };
    p.opts.game.handheld = be->IsHandheld();
    // A window plays in real time: the splash keeps animating until the game's data is in.
    p.opts.game.waitForLoad = !p.opts.screenshot.empty();
    VideoPlayer::SetBackend(be->MakeVideoBackend(p.opts.game.assetDir));
    ServiceOptions& services = p.opts.game.services;
    services.http = [be] { return be->MakeHttpClient(); };
    services.deviceId = be->DeviceIdKeeper();
    services.shortDate = be->ShortDate();
    for (auto& [key, value] : be->SettingOverrides())
        services.settings[key] = value;
    return 0;
}

int LoadScript(Program& p) {
    if (p.opts.script.empty()) return 0;
    std::string text;
    if (!ReadTextFile(p.opts.script, text)) return Fail("cannot read " + p.opts.script, 2);
    p.script = std::make_unique<PlayScript>(p.app->GetWorld());
    if (auto loaded = p.script->Load(text); !loaded) return Fail(loaded.Error(), 2);
    PlayScript* script = p.script.get();
    p.app->Driver().beforeFrame = [script](double dt) { script->BeforeFrame(dt); };
    return 0;
}

// The game, the script and its first scene, then the renderer. 0, or the exit code.
int StartGame(Program& p) {
    // The hint's hand finds the runner where the renderer frames it.
    p.opts.game.worldToScreen = [](Vec3 world) {
        Vec3 px = MakeRenderView(Camera::main, Screen::width, Screen::height).ToPixels(world);
        return Vec2(px.x, px.y);
    };
    // The shader programs compile (in the browser's GPU process) while the game is set up and
    // its splash scene built; the renderer waits for them only after that.
    p.renderer.StartPrograms();
    p.app = std::make_unique<GameApp>(p.opts.game);
    if (!p.app->Ok()) return Fail(p.app->Error(), 2);
    if (int code = LoadScript(p)) return code;
    if (!p.opts.screenshot.empty()) {
        const PortraitFrame f = FitPortrait(p.opts.width, p.opts.height);
        Screen::width = f.width;
        Screen::height = f.height;
    }
    GameApp* app = p.app.get();
    p.backend->onPause = [app](bool paused) { app->SetPaused(paused); };
    p.backend->onFocus = [app](bool focused) { app->SetFocus(focused); };
    AppBackend* be = p.backend.get();
    p.app->onContentReady = [be] { be->Mark("gridglow-game-ready"); };
    p.app->Start();
    p.backend->Mark("gridglow-app");
    std::string error;
    if (!p.renderer.Init(error)) return Fail("renderer: " + error, 1);
    p.backend->Mark("gridglow-renderer");
    return 0;
}

// The game draws in its portrait frame; a wider window shows this backdrop beside it.
constexpr Color kBackdrop{0.067f, 0.094f, 0.188f, 1};

void LogWork(Program& p, FrameWork work) {
    if (p.drawLog) std::fprintf(p.drawLog, "%s\n", FrameWorkName(work));
}

// Plays on the virtual clock, so the same options always give the same picture, then saves
// the last frame.
int TakeScreenshot(Program& p) {
    const int w = p.opts.width, h = p.opts.height;
    const PortraitFrame frame = FitPortrait(w, h);
    FrameDriver& driver = p.app->Driver();
    if (!p.app->CheckContent()) return Fail(p.app->Error(), 2);
    GLuint target = p.renderer.CreateOffscreenTarget(w, h);
    if (!target) return Fail("no offscreen target", 1);
    FrameTarget into{target, w, h, frame.x, frame.y, frame.width, frame.height, kBackdrop};
    into.keepsPicture = true; // an offscreen target is only ever drawn by us
    double due = p.opts.after;
    long stepped = 0;
    for (int shot = 0; shot < p.opts.frames; ++shot, due += 1.0 / p.opts.fps) {
        for (const long frames = FrameDriver::FramesFor(due, driver.FrameDuration());
             stepped < frames; ++stepped) {
            driver.Step();
            p.collector.Collect(p.app->GetWorld(), frame.width, frame.height, p.list);
        }
        p.ui.Build(p.app->GetWorld());
        // Each shot is a frame of the frame loop's kind: a shot that shows nothing new leaves
        // the target as the last one drew it.
        LogWork(p, p.painter.Paint(p.list, p.ui, into));
        std::string path = p.opts.screenshot;
        if (p.opts.frames > 1) {
            char n[16];
            std::snprintf(n, sizeof n, "-%03d", shot);
            size_t dot = path.rfind(".png");
            path.insert(dot == std::string::npos ? path.size() : dot, n);
        }
        if (!WritePng(path, w, h, p.renderer.ReadPixels(target, w, h)))
            return Fail("cannot write " + path, 1);
    }
    return 0;
}

// Draws what changed since the frame shown; answers whether anything was drawn.
bool DrawFrame(Program& p) {
    const PortraitFrame f = p.backend->Frame();
    p.collector.Collect(p.app->GetWorld(), f.width, f.height, p.list);
    p.ui.Build(p.app->GetWorld());
    if (p.backend->TakePictureLost()) p.painter.change.Forget(false);
    FrameTarget target;
    target.surfaceWidth = p.backend->FramebufferWidth();
    target.surfaceHeight = p.backend->FramebufferHeight();
    target.x = f.x, target.y = f.y, target.width = f.width, target.height = f.height;
    target.backdrop = kBackdrop;
    target.keepsPicture = p.backend->KeepsPicture();
    const FrameWork work = p.painter.Paint(p.list, p.ui, target);
    LogWork(p, work);
    if (work == FrameWork::Nothing) {
        p.backend->KeepPicture();
        return false;
    }
    const PixelRect& part = p.painter.Painted();
    p.backend->ShowPart(part.x0, part.y0, part.x1, part.y1);
    return true;
}

// One display frame: advance, draw, then sleep until the next wake-up. False to stop.
bool LoopFrame(Program& p, double dt) {
    const double quitAfter = p.opts.quitAfter;
    p.elapsed += dt;
    if (quitAfter >= 0 && p.elapsed >= quitAfter) return false;
    FrameDriver& driver = p.app->Driver();
    bool presented = false;
    if (driver.Frame(dt))
        presented = DrawFrame(p);
    else
        p.backend->KeepPicture(); // paused: the last picture stays
    if (!p.app->Ok()) {
        p.exitCode = Fail(p.app->Error(), 2); // the game scene's data could not be loaded
        return false;
    }
    // Outside the world, the renderer's effects and a running script keep frames coming, and
    // --quit-after ends any sleep in time.
    double other = p.collector.NextWakeIn() == 0 || (p.script && !p.script->Done()) ? 0 : -1;
    if (quitAfter >= 0 && other != 0) other = std::max(0.0, quitAfter - p.elapsed);
    const double wake = driver.SleepAfterFrame(other, presented);
    if (wake != 0) p.backend->WaitForWork(wake);
    return true;
}

void RunLoop(Program& p) {
    p.app->Driver().canSleep = p.backend->CanSleep();
    p.backend->Run([&p](double dt) { return LoopFrame(p, dt); });
}

// The script's pointer hook lives in the game's world, so the script goes first.
void ShutDown(Program& p) {
    p.script.reset();
    p.app.reset();
    if (p.drawLog) std::fclose(std::exchange(p.drawLog, nullptr));
}

int RunProgram(Program& p) {
    LogErrorsToStderr();
    if (!p.opts.drawLog.empty() && !(p.drawLog = std::fopen(p.opts.drawLog.c_str(), "w")))
        return Fail("cannot write " + p.opts.drawLog, 2);
    if (p.drawLog) std::setvbuf(p.drawLog, nullptr, _IOLBF, 0); // whole lines, even if killed
    p.painter.change.alwaysDrawScene = p.opts.redrawScene;
    if (int code = StartBackend(p)) return code;
    if (int code = StartGame(p)) return code;
    if (!p.opts.screenshot.empty()) {
        int code = TakeScreenshot(p);
        ShutDown(p);
        return code;
    }
    RunLoop(p); // on the web this hands over to the browser and never returns
    ShutDown(p);
    return p.exitCode;
}
} // namespace

int main(int argc, char** argv) {
    // On the web, Run() unwinds main's stack without returning, so the program is not a local.
    auto* program = new Program;
    if (!Parse(argc, argv, program->opts)) return Usage();
    int code = RunProgram(*program);
    delete program;
    return code;
}
