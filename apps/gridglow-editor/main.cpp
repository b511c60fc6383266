// gridglow-editor: the designers' stage editor. The authoring scene's grid in our renderer, with
// Dear ImGui panels over it; --script runs operations and cell edits from JSON lines first, and
// --screenshot saves the window after that and exits.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "../gridglow/Screenshot.h"
#include "EditorWindow.h"
#include "base/Log.h"
#include "base/TextFile.h"
#include "editor/AuthoringScene.h"
#include "editor/EditorScript.h"
#include "editor/EditorSession.h"
#include "editor/StageEditor.h"
#include "platform/FilePrefsBackend.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "platform/app/native/ImGuiHost.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/SceneCollector.h"
#include "stage/StageCheck.h"
#include "stage/StageFile.h"

namespace {
struct Options {
    std::string stages = std::string(GRIDGLOW_ASSET_DIR) + "/stages.json";
    std::string settings = std::string(GRIDGLOW_ASSET_DIR) + "/scenes/game.json";
    // Empty means not given: the default preference store, no script, and the interactive window
    // instead of a screenshot.
    std::string dataDir, script, screenshot;
    int width = 1280, height = 900;
    int openBuildings = 1;
    // Any negative value counts as no seed; main then chooses one.
    long long seed = -1;
    CellIndex select{-1, -1}; // the cell the inspector opens on
};

int Usage() {
    std::fprintf(stderr,
                 "usage: gridglow-editor [--stages FILE] [--data-dir DIR] [--open-buildings N]\n"
                 "                       [--seed N] [--size WxH] [--script FILE]\n"
                 "                       [--select X,Y] [--screenshot FILE.png]\n");
    return 2;
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Every option takes a value, so a last argument standing alone is refused whatever it is.
        // On false the options may be half filled, and main leaves with the usage text.
        if (i + 1 >= argc) return false;
        const char* v = argv[++i];
        if (a == "--stages")
            o.stages = v;
        else if (a == "--data-dir")
            o.dataDir = v;
        else if (a == "--script")
            o.script = v;
        else if (a == "--screenshot")
            o.screenshot = v;
        else if (a == "--open-buildings")
            o.openBuildings = std::atoi(v);
        else if (a == "--seed")
            o.seed = std::atoll(v);
        else if (a == "--select") {
            // Both numbers must be read: "3,5" gives 2 and passes, "3" gives 1 and is refused.
            if (std::sscanf(v, "%d,%d", &o.select.x, &o.select.y) != 2) return false;
        } else if (a == "--size") {
            // At the smallest width of 320 the two panels leave no room, and ViewWidth gives the
            // scene a single pixel column.
            if (std::sscanf(v, "%dx%d", &o.width, &o.height) != 2 || o.width < 320 ||
                o.height < 240)
                return false;
        } else
            return false;
    }
    return true;
}

// The scene between the panels, drawn offscreen at its own size and copied in.
struct SceneView {
    GlRenderer renderer;
    SceneCollector collector;
    DrawList list;
    // 0 stands for no target yet.
    GLuint target = 0;
    int width = 0, height = 0;

    // Makes sure there is a target of exactly this size and keeps the present one while the size
    // is unchanged. After a failed creation target is 0, so the next call tries again even for the
    // same size.
    bool Fit(int w, int h) {
        if (target && w == width && h == height) return true;
        width = w, height = h;
        target = renderer.CreateOffscreenTarget(w, h);
        return target != 0;
    }
};

// One frame: the scene, then the panels over it, into target (w x h).
bool Frame(ImGuiHost& host, EditorWindow& window, World& world, SceneView& scene, GLuint target,
           int w, int h) {
    const int sw = EditorWindow::ViewWidth(w);
    // Tested before BeginFrame, so that a failure does not leave a begun ImGui frame behind.
    if (!scene.Fit(sw, h)) return false;
    // Collecting has to come before window.Draw: it fills list.view, which the overlay and the
    // cell picking need to turn world positions into screen points.
    scene.collector.Collect(world, sw, h, scene.list);
    host.BeginFrame();
    window.Draw(scene.list.view);
    scene.renderer.Draw(scene.list, nullptr, scene.target, sw, h);
    const Color bg = scene.list.background;
    // The scene goes in at ViewLeft, the same offset ToScreen adds; if the two differed, overlay
    // and clicks would miss the cells.
    host.Compose(scene.target, sw, h, target, EditorWindow::ViewLeft(), w, h, bg.r, bg.g, bg.b);
    host.EndFrame(target, w, h);
    return true;
}
} // namespace

int main(int argc, char** argv) {
    Options o;
    // The exit code is 2 for bad input (arguments, settings, stage list or script) and 1 when the
    // window, the renderer or the picture fails.
    if (!Parse(argc, argv, o)) return Usage();
    const bool shot = !o.screenshot.empty();
    Log::AddSink([](LogLevel level, const std::string& text) {
        std::fprintf(level == LogLevel::Error ? stderr : stdout, "%s\n", text.c_str());
    });

    auto settings = LoadGameSceneSettings(o.settings);
    if (!settings.Ok()) {
        std::fprintf(stderr, "gridglow-editor: %s\n", settings.Error().c_str());
        return 2;
    }
    auto file = LoadStageFile(o.stages);
    if (!file.Ok()) {
        std::fprintf(stderr, "gridglow-editor: %s\n", file.Error().c_str());
        return 2;
    }

    ImGuiHost host;
    std::string error;
    if (!host.Init(o.width, o.height, !shot, "Gridglow stage editor", error)) {
        std::fprintf(stderr, "gridglow-editor: %s\n", error.c_str());
        return 1;
    }
    // ImGui::GetIO needs a context, so this waits until the host has been set up.
    EditorWindow::SetUpFonts();
    // Declared after host and therefore destroyed before it, so the renderer goes while the host
    // still exists.
    SceneView scene;
    if (!scene.renderer.Init(error)) {
        std::fprintf(stderr, "gridglow-editor: renderer: %s\n", error.c_str());
        return 1;
    }

    const GameSceneSettings& s = settings.Value();
    const int colours = static_cast<int>(s.colors.size());
    // Shared ownership: the authoring scene is given the same list that the check below reads.
    auto stages = std::make_shared<StageData>(std::move(file.Value()));
    // The preference store and the random source belong to the world.
    World world;
    Prefs::UseBackend(o.dataDir.empty() ? std::make_unique<FilePrefsBackend>()
                                        : std::make_unique<FilePrefsBackend>(o.dataDir));
    // A seed from the command line wins. Without one a screenshot takes 1, so that repeated runs
    // draw the same numbers, and an interactive run takes a random one. This comes before the
    // scene is built, so anything random in building it follows the seed.
    Random::Seed(o.seed >= 0 ? static_cast<uint64_t>(o.seed) : (shot ? 1 : std::random_device{}()));
    StageEditor* editor = BuildAuthoringScene(world, {s, stages, o.openBuildings});
    EditorSession session(world, *editor, o.stages, colours);
    // Broken records are kept so that the designer can mend them; the check says what is wrong.
    const StageCheckReport check = CheckStageList(*stages, colours);
    // Findings go to the log and do not stop the start, unlike a file that cannot be loaded at
    // all.
    for (const std::string& e : check.errors)
        Log::Error(e);
    for (const std::string& w : check.warnings)
        Log::Info("warning: " + w);
    EditorWindow window(session, s.colors, static_cast<int>(s.buildingModels.size()));
    window.Select(o.select);

    // Runs before either mode below, so both the screenshot and the interactive window start from
    // the script's result. A script that fails ends the program before anything is drawn.
    if (!o.script.empty()) {
        std::string text;
        if (!ReadTextFile(o.script, text)) {
            std::fprintf(stderr, "gridglow-editor: cannot read %s\n", o.script.c_str());
            return 2;
        }
        if (!RunEditorScript(session, text, error)) {
            std::fprintf(stderr, "gridglow-editor: %s: %s\n", o.script.c_str(), error.c_str());
            return 2;
        }
    }

    if (shot) {
        const int w = o.width, h = o.height;
        // The picture is composed in a target of its own at the size asked for, and read back from
        // there.
        const GLuint target = scene.renderer.CreateOffscreenTarget(w, h);
        if (!target) {
            std::fprintf(stderr, "gridglow-editor: no offscreen target\n");
            return 1;
        }
        // Panels that size themselves take a frame or two to settle.
        for (int f = 0; f < 3; ++f)
            if (!Frame(host, window, world, scene, target, w, h)) return 1;
        if (!WritePng(o.screenshot, w, h, scene.renderer.ReadPixels(target, w, h))) {
            std::fprintf(stderr, "gridglow-editor: cannot write %s\n", o.screenshot.c_str());
            return 1;
        }
        return 0;
    }

    while (!window.Quit()) {
        host.Poll(true, 1.0 / 30.0);
        // A close request does not end the loop by itself. RequestQuit either sets the quit flag
        // or has the next frames ask, and the loop goes on until Quit() is true.
        if (host.CloseRequested()) {
            host.Keep();
            window.RequestQuit();
        }
        const int w = host.FramebufferWidth(), h = host.FramebufferHeight();
        // A minimised window can have a framebuffer of size zero, for which no target could be
        // made; the frame is skipped and polling goes on.
        if (w <= 0 || h <= 0) continue;
        // Target 0 is OpenGL's default framebuffer, the window itself.
        if (!Frame(host, window, world, scene, 0, w, h)) {
            std::fprintf(stderr, "gridglow-editor: no offscreen target of %d x %d\n", w, h);
            return 1;
        }
        host.Present();
    }
    return 0;
}
