// The game is built headless on a fixed clock with the chosen record as its current stage; once
// the board has slid in, one frame of the scene goes to an offscreen target and out as a PNG.
#include "Thumbnail.h"

#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/app/AppBackend.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/SceneCollector.h"
#include "scenes/GameApp.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cmath>

namespace {
// Long enough for the board's slide-in (half a second) to end.
constexpr double kSettleSeconds = 1.0;
constexpr double kFrame = 1.0 / 60.0;
} // namespace

bool RenderThumbnail(const ThumbnailRequest& request, std::string& error) {
    std::unique_ptr<AppBackend> backend = MakeAppBackend();
    AppConfig config;
    config.width = request.width;
    config.height = request.height;
    config.visible = false;
    if (!backend->Init(config, error)) return false;

    GameOptions options;
    options.stagesPath = request.stagesFile;
    options.memoryPrefs = true;
    // The pairs' colours are drawn at random: a fixed seed draws the same picture every time.
    options.seed = 7;
    GameApp app(options);
    if (!app.Ok()) {
        error = app.Error();
        return false;
    }
    Prefs::SetInt("CurrentStageNum", request.stage);
    Prefs::SetInt("StageNum", request.stage);
    GlRenderer renderer;
    if (!renderer.Init(error)) return false;
    Screen::width = request.width;
    Screen::height = request.height;
    app.StartGameScene();

    SceneCollector collector;
    DrawList list;
    const long frames = std::lround(kSettleSeconds / kFrame);
    for (long f = 0; f < frames; ++f) {
        app.Frame(kFrame);
        collector.Collect(app.GetWorld(), request.width, request.height, list);
    }
    const GLuint target = renderer.CreateOffscreenTarget(request.width, request.height);
    if (!target) {
        error = "no offscreen target";
        return false;
    }
    renderer.Draw(list, nullptr, target, request.width, request.height);
    const std::vector<uint8_t> pixels = renderer.ReadPixels(target, request.width, request.height);
    if (!stbi_write_png(request.out.c_str(), request.width, request.height, 4, pixels.data(),
                        request.width * 4)) {
        error = "cannot write " + request.out;
        return false;
    }
    return true;
}
