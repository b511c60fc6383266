// The browser target: canvas sizing, the WebGL2 context, touch and mouse as one pointer, and
// the frame loop driven by requestAnimationFrame.
#include "platform/app/web/WebAppBackend.h"

#include <emscripten/emscripten.h>
#include <emscripten/heap.h>
#include <emscripten/html5.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdint>

#include "base/Log.h"
#include "platform/BackgroundTask.h"
#include "platform/Input.h"
#include "platform/app/web/FetchHttpClient.h"
#include "platform/app/web/LocalStorageEventStore.h"
#include "platform/app/web/LocalStoragePrefs.h"
#include "platform/app/web/WebFileFetch.h"
#include "platform/app/web/WebIdentity.h"
#include "platform/app/web/WebServices.h"
#include "platform/app/web/WebVideoStream.h"
#include "platform/services/Device.h"
#include "platform/ui/Font.h"

// Pointer events arrive here from the page's listeners, already in drawable pixels with the
// origin at the bottom left. kind: 0 down, 1 move, 2 up.
extern "C" EMSCRIPTEN_KEEPALIVE void gg_web_pointer(int kind, float x, float y) {
    Vec2 p{x, y};
    if (kind == 0)
        Input::PointerDown(p);
    else if (kind == 1)
        Input::PointerMove(p);
    else
        Input::PointerUp(p);
}

// Memory figures for the benchmarks: bytes handed out by malloc, the top of everything in use
// (static data, stack and heap), and the wasm memory's size.
extern "C" EMSCRIPTEN_KEEPALIVE double gridglow_heap_in_use() {
    return static_cast<double>(mallinfo().uordblks);
}
extern "C" EMSCRIPTEN_KEEPALIVE double gridglow_heap_top() {
    return static_cast<double>(reinterpret_cast<uintptr_t>(sbrk(0)));
}
extern "C" EMSCRIPTEN_KEEPALIVE double gridglow_heap_size() {
    return static_cast<double>(emscripten_get_heap_size());
}

// One finger (or the left mouse button) is followed at a time, as the game has multi-touch off:
// a second finger is ignored until the first lifts. Pointer capture keeps a drag that leaves
// the canvas ours until it ends. Touch events are cancelled so that the page never scrolls,
// zooms or takes an edge swipe for navigation.
// clang-format off
EM_JS(void, gg_install_pointer, (), {
    var canvas = Module['canvas'];
    var active = null;
    function send(kind, e) {
        var r = canvas.getBoundingClientRect();
        if (r.width <= 0 || r.height <= 0) return;
        var x = (e.clientX - r.left) * (canvas.width / r.width);
        var y = (r.bottom - e.clientY) * (canvas.height / r.height);
        _gg_web_pointer(kind, x, y);
    }
    canvas.addEventListener('pointerdown', function(e) {
        e.preventDefault();
        if (active !== null || (e.pointerType === 'mouse' && e.button !== 0)) return;
        active = e.pointerId;
        try { canvas.setPointerCapture(e.pointerId); } catch (err) {}
        send(0, e);
    });
    canvas.addEventListener('pointermove', function(e) {
        if (e.pointerId === active) send(1, e);
    });
    function end(e) {
        if (e.pointerId !== active) return;
        active = null;
        send(2, e);
    }
    canvas.addEventListener('pointerup', end);
    canvas.addEventListener('pointercancel', end);
    canvas.addEventListener('lostpointercapture', end);
    var stop = function(e) { if (e.cancelable) e.preventDefault(); };
    ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function(t) {
        canvas.addEventListener(t, stop, {passive: false});
    });
    document.addEventListener('touchmove', stop, {passive: false});
    ['gesturestart', 'gesturechange', 'contextmenu', 'dblclick'].forEach(function(t) {
        document.addEventListener(t, stop, {passive: false});
    });
});
// clang-format on

// Sets the canvas's drawing buffer to its laid-out size times the device pixel ratio; the page
// lays the canvas out (a portrait column). Answers width * 65536 + height.
// clang-format off
EM_JS(int, gg_fit_canvas, (), {
    var canvas = Module['canvas'];
    var r = canvas.getBoundingClientRect();
    var dpr = window.devicePixelRatio || 1;
    var w = Math.max(1, Math.round(r.width * dpr));
    var h = Math.max(1, Math.round(r.height * dpr));
    if (canvas.width !== w) canvas.width = w;
    if (canvas.height !== h) canvas.height = h;
    return w * 65536 + h;
});
// clang-format on

// The page's safe-area insets (CSS pixels, top, right, bottom, left) as they fall on the canvas,
// in drawing-buffer pixels: a canvas column narrower than the window keeps only what reaches it.
// clang-format off
EM_JS(void, gg_safe_area, (float* out), {
    var canvas = Module['canvas'];
    var r = canvas.getBoundingClientRect();
    var css = window['gridglowSafeArea'] || [0, 0, 0, 0];
    var sx = r.width > 0 ? canvas.width / r.width : 1;
    var sy = r.height > 0 ? canvas.height / r.height : 1;
    var inside = [
        Math.max(0, css[0] - r.top) * sy,
        Math.max(0, css[1] - (window.innerWidth - r.right)) * sx,
        Math.max(0, css[2] - (window.innerHeight - r.bottom)) * sy,
        Math.max(0, css[3] - r.left) * sx,
    ];
    for (var i = 0; i < 4; ++i) HEAPF32[(out >> 2) + i] = inside[i];
});
// clang-format on

// clang-format off
EM_JS(int, gg_is_coarse_pointer, (), {
    return (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) ? 1 : 0;
});
// clang-format on

// Start-up milestones for the benchmarks (performance marks).
// clang-format off
EM_JS(void, gg_mark, (const char* name), {
    if (window.performance && performance.mark) performance.mark(UTF8ToString(name));
});
// clang-format on

// clang-format off
EM_JS(void, gg_first_frame, (), {
    if (Module['onFirstFrame']) Module['onFirstFrame']();
});
// clang-format on

// Calls that need not come before the first frame (the game data's fetches, posts, the request
// for persistent storage) are held until it is handed to the browser: made in main() or in that
// frame, they would hold it back. They then run in a task of their own, in the order they came,
// and later ones run at once. A page hidden before its first frame draws nothing until it shows,
// so there they run as soon as it is hidden.
// clang-format off
EM_JS(void, gg_install_first_frame_gate, (), {
    var waiting = [];
    Module['ggAfterFirstFrame'] = function(run) {
        if (waiting) waiting.push(run); else run();
    };
    Module['ggOpenFirstFrameGate'] = function() {
        setTimeout(function() {
            var runs = waiting || [];
            waiting = null;
            runs.forEach(function(run) { run(); });
        }, 0);
    };
});
// clang-format on

// clang-format off
EM_JS(void, gg_open_first_frame_gate, (), {
    Module['ggOpenFirstFrameGate']();
});
// clang-format on

namespace {
void FrameCallback(void* self) {
    static_cast<WebAppBackend*>(self)->Tick();
}

WebAppBackend* gBackend = nullptr; // the page's one backend, for the page's event listeners

// The browser gives the program no threads: background work runs in a task of its own between
// two frames (the page keeps painting the frame before it).
void RunLater(Callback<void()> run) {
    auto* held = new Callback<void()>(std::move(run));
    emscripten_async_call(
        [](void* arg) {
            auto* fn = static_cast<Callback<void()>*>(arg);
            (*fn)();
            delete fn;
        },
        held, 0);
}
} // namespace

// The page's lifecycle, from its listeners: kind 0 pause (hidden, pagehide) or resume (visible,
// pageshow), kind 1 focus gained or lost.
extern "C" EMSCRIPTEN_KEEPALIVE void gg_web_app_event(int kind, int on) {
    if (gBackend) gBackend->AppEvent(kind, on != 0);
}

// A hidden page gets no animation frames; the game is paused as well, so that it draws nothing
// and its clock stands still until the page shows again. pagehide covers a page put into the
// back-forward cache, pageshow its return.
// clang-format off
EM_JS(void, gg_install_lifecycle, (), {
    var paused = false;
    function pause(on) {
        if (on === paused) return;
        paused = on;
        _gg_web_app_event(0, on ? 1 : 0);
    }
    document.addEventListener('visibilitychange', function() {
        pause(document.visibilityState === 'hidden');
    });
    window.addEventListener('pagehide', function() { pause(true); });
    window.addEventListener('pageshow', function() {
        pause(document.visibilityState === 'hidden');
    });
    window.addEventListener('focus', function() { _gg_web_app_event(1, 1); });
    window.addEventListener('blur', function() { _gg_web_app_event(1, 0); });
    if (document.visibilityState === 'hidden') pause(true);
});
// clang-format on

WebAppBackend::WebAppBackend() = default;

WebAppBackend::~WebAppBackend() {
    if (context > 0) emscripten_webgl_destroy_context(context);
}

bool WebAppBackend::Init(const AppConfig& config, std::string& error) {
    gg_mark("gridglow-main");
    gg_install_first_frame_gate();
    emscripten_set_window_title(config.title.c_str());
    FitCanvas();

    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = false;
    // The scene is drawn into its own multisampled target, so the page's buffer needs no
    // samples (a multisampled buffer that is kept costs tens of ms to make) and nothing draws
    // with a stencil; its depth buffer stays for the models drawn over the interface.
    attrs.depth = true;
    attrs.stencil = false;
    attrs.antialias = false;
    // Keeps the last frame readable, so a test can look at what was drawn.
    attrs.preserveDrawingBuffer = true;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    // The renderer uses core WebGL2 only; asking for every extension costs start-up time.
    attrs.enableExtensionsByDefault = false;
    context = emscripten_webgl_create_context("#canvas", &attrs);
    if (context <= 0) {
        error = "this browser gave no WebGL2 context";
        return false;
    }
    emscripten_webgl_make_context_current(context);
    // A canvas that keeps its drawing buffer still shows the last frame drawn, so frames that
    // change nothing draw nothing and others draw only what changed.
    keepsDrawingBuffer = attrs.preserveDrawingBuffer;
    gg_mark("gridglow-context");

    // The game scene's files, the interface atlas among them, are fetched from the site's data
    // folder into the asset folder (cmake/Web.cmake puts them there) while the splash shows.
    FontAtlas::SetDirectory("/assets/fonts");
    static WebFileFetch fetcher("/assets/", "data/");
    FileFetch::instance = &fetcher;

    handheld = gg_is_coarse_pointer() != 0;
    Device::isHandheld = handheld;
    Device::platform = WebPlatformName(); // a phone's browser counts as that phone
    Device::model = handheld ? "handheld browser" : "desktop browser";
    gg_install_pointer();
    gBackend = this;
    gg_install_lifecycle();
    BackgroundTask::SetRunner(RunLater);
    InstallWebServices();
    return true;
}

void WebAppBackend::Mark(const char* name) {
    gg_mark(name);
}

std::unique_ptr<PrefsBackend> WebAppBackend::MakePrefsBackend() {
    return std::make_unique<LocalStoragePrefs>();
}

std::unique_ptr<EventStore> WebAppBackend::MakeEventStore() {
    return std::make_unique<LocalStorageEventStore>();
}

std::unique_ptr<HttpClient> WebAppBackend::MakeHttpClient() {
    return std::make_unique<FetchHttpClient>();
}

Callback<std::string()> WebAppBackend::DeviceIdKeeper() {
    return WebDeviceId;
}

Callback<std::string(int64_t)> WebAppBackend::ShortDate() {
    return WebShortDate;
}

std::map<std::string, std::string> WebAppBackend::SettingOverrides() {
    return WebSettingOverrides();
}

void WebAppBackend::FitCanvas() {
    int packed = gg_fit_canvas();
    width = packed / 65536;
    height = packed % 65536;
    Screen::width = width;
    Screen::height = height;
    float in[4] = {0, 0, 0, 0};
    gg_safe_area(in);
    Screen::safeArea = ScreenInsets{in[0], in[1], in[2], in[3]};
}

void WebAppBackend::Tick() {
    double now = emscripten_get_now();
    double dt = lastFrameMs < 0 ? 0 : (now - lastFrameMs) / 1000.0;
    lastFrameMs = now;
    FitCanvas();
    if (!frame) return;
    // The bench tells the wait for the first frame's turn from that frame's own work.
    if (!firstFrameShown && !paused) gg_mark("gridglow-frame-start");
    // A hidden tab gets no frames; the frame driver caps the long one when it comes back.
    bool more = frame(dt);
    if (!firstFrameShown && !paused) { // a paused game draws nothing
        firstFrameShown = true;
        gg_first_frame();
        gg_open_first_frame_gate();
    }
    if (!more) {
        emscripten_cancel_main_loop();
        frame = nullptr;
    }
}

// A page that starts hidden says so while the backend starts, before the program has set its
// handlers: the pause is kept and handed over here, so the game is paused from its first frame.
void WebAppBackend::AppEvent(int kind, bool on) {
    if (kind == 0) paused = on;
    if (paused && !firstFrameShown) gg_open_first_frame_gate(); // no frame comes while hidden
    auto& handler = kind == 0 ? onPause : onFocus;
    if (handler) handler(on);
}

void WebAppBackend::Run(const Callback<bool(double dt)>& f) {
    frame = f;
    if (paused && onPause) onPause(true);
    gg_mark("gridglow-loop");
    // fps 0: requestAnimationFrame. The last argument unwinds main's caller, so this does not
    // return; main's objects are never destroyed.
    emscripten_set_main_loop_arg(FrameCallback, this, 0, 1);
}

std::unique_ptr<AppBackend> MakeAppBackend() {
    return std::make_unique<WebAppBackend>();
}

Callback<std::unique_ptr<VideoStream>(const std::string&, const std::string&)>
WebAppBackend::MakeVideoBackend(const std::string& /*assetDir: the clips are beside the page*/) {
    return [](const std::string& clip, const std::string& texture) -> std::unique_ptr<VideoStream> {
        return std::make_unique<WebVideoStream>(clip, texture);
    };
}
