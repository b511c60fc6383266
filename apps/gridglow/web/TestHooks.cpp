// Test hooks of the web build, read by the browser tests: the game's snapshot, with the screen
// pixel the renderer draws each cell, runner, line point and control at. Read-only: nothing here
// changes the game.
#include <emscripten/emscripten.h>

#include "platform/Input.h"
#include "platform/Render.h"
#include "platform/gl/RenderView.h"
#include "platform/services/Device.h"
#include "scenes/GameSnapshot.h"

// clang-format off
EM_JS(void, gg_test_publish, (const char* json), {
    Module['gridglowSnapshot'] = JSON.parse(UTF8ToString(json));
});
// clang-format on

// Publishes the snapshot as Module.gridglowSnapshot.
extern "C" EMSCRIPTEN_KEEPALIVE void gridglow_test_snapshot() {
    RenderView view = MakeRenderView(Camera::main, Screen::width, Screen::height);
    SnapshotView pixels;
    pixels.handheld = Device::isHandheld;
    pixels.toPixels = [&view](Vec3 world) {
        Vec3 p = view.ToPixels(world);
        return Vec2(p.x, p.y);
    };
    gg_test_publish(GameSnapshot::Take(&pixels).dump().c_str());
}
