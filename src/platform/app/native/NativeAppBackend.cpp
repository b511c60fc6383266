// GLFW window, context, pointer events and the frame loop of the desktop program.
#include "platform/app/native/NativeAppBackend.h"

#include "base/Log.h"
#include "platform/app/native/CurlHttpClient.h"
#include "platform/app/native/FfmpegVideoStream.h"
#include "platform/app/native/PartialPresent.h"
#include "platform/services/EventQueue.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_EGL
#include <EGL/egl.h>
#include <GLFW/glfw3native.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/Input.h"
#include "platform/Math.h"

namespace {
NativeAppBackend* Self(GLFWwindow* w) {
    return static_cast<NativeAppBackend*>(glfwGetWindowUserPointer(w));
}

void Pointer(GLFWwindow* w, void (*feed)(Vec2)) {
    double x = 0, y = 0;
    glfwGetCursorPos(w, &x, &y);
    int ww = 0, wh = 0, fw = 0, fh = 0;
    glfwGetWindowSize(w, &ww, &wh);
    glfwGetFramebufferSize(w, &fw, &fh);
    float px = 0, py = 0;
    NativeAppBackend::WindowToPixels(x, y, ww, wh, fw, fh, px, py);
    const PortraitFrame f = FitPortrait(fw, fh);
    feed({px - static_cast<float>(f.x), py - static_cast<float>(f.y)});
}
// Asks an EGL window's swap to keep the back buffer's contents (so a frame can draw only what
// changed) and answers whether it will; a window made otherwise is left as it is.
bool PreserveBackBuffer(GLFWwindow* w) {
    if (glfwGetWindowAttrib(w, GLFW_CONTEXT_CREATION_API) != GLFW_EGL_CONTEXT_API) return false;
    EGLDisplay display = glfwGetEGLDisplay();
    EGLSurface surface = glfwGetEGLSurface(w);
    if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) return false;
    EGLint config = 0, surfaceType = 0, count = 0;
    EGLConfig chosen{};
    if (!eglQuerySurface(display, surface, EGL_CONFIG_ID, &config)) return false;
    const EGLint attrs[] = {EGL_CONFIG_ID, config, EGL_NONE};
    if (!eglChooseConfig(display, attrs, &chosen, 1, &count) || count < 1 ||
        !eglGetConfigAttrib(display, chosen, EGL_SURFACE_TYPE, &surfaceType) ||
        !(surfaceType & EGL_SWAP_BEHAVIOR_PRESERVED_BIT))
        return false;
    EGLint behaviour = 0;
    return eglSurfaceAttrib(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED) &&
           eglQuerySurface(display, surface, EGL_SWAP_BEHAVIOR, &behaviour) &&
           behaviour == EGL_BUFFER_PRESERVED;
}
} // namespace

NativeAppBackend::NativeAppBackend() = default;

NativeAppBackend::~NativeAppBackend() {
    if (window) glfwDestroyWindow(window);
    glfwTerminate();
}

void NativeAppBackend::WindowToPixels(double x, double y, int windowW, int windowH, int fbW,
                                      int fbH, float& px, float& py) {
    double sx = windowW > 0 ? static_cast<double>(fbW) / windowW : 1.0;
    double sy = windowH > 0 ? static_cast<double>(fbH) / windowH : 1.0;
    px = static_cast<float>(x * sx);
    py = static_cast<float>((windowH - y) * sy);
}

GLFWwindow* NativeAppBackend::OpenWindow(const AppConfig& config, std::string& error,
                                         bool preferEgl) {
    glfwSetErrorCallback([](int, const char*) {});
    if (!glfwInit()) {
        error = "GLFW could not start (is there a display? try xvfb-run)";
        return nullptr;
    }
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    // Shown by Init once it has chosen its window: a window tried and closed again never shows.
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    // The scene draws into the renderer's own targets; the house shown over the interface is
    // drawn last, straight into the window, and needs a depth buffer there.
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    auto create = [&](int api) {
        glfwWindowHint(GLFW_CONTEXT_CREATION_API, api);
        return glfwCreateWindow(config.width, config.height, config.title.c_str(), nullptr,
                                nullptr);
    };
    // Some drivers only offer ES contexts through EGL, others only through the native API.
    GLFWwindow* w = create(preferEgl ? GLFW_EGL_CONTEXT_API : GLFW_NATIVE_CONTEXT_API);
    if (!w) w = create(preferEgl ? GLFW_NATIVE_CONTEXT_API : GLFW_EGL_CONTEXT_API);
    if (!w) {
        error = "no OpenGL ES 3.0 context could be created";
        return nullptr;
    }
    glfwMakeContextCurrent(w);
    glfwSwapInterval(1);
    return w;
}

bool NativeAppBackend::Init(const AppConfig& config, std::string& error) {
    virtualClock = config.virtualClock;
    // Drawing in software, a GLX window that copies parts of its back buffer shows the least;
    // failing that, an EGL window whose swap keeps the back buffer; failing that, whatever window
    // can be had.
    window = OpenWindow(config, error, false);
    if (!window) return false;
    partial = PartialPresent::Copying(window);
    if (!partial &&
        glfwGetWindowAttrib(window, GLFW_CONTEXT_CREATION_API) != GLFW_EGL_CONTEXT_API) {
        glfwDestroyWindow(window);
        window = OpenWindow(config, error, true);
        if (!window) return false;
    }
    preservedSwap = partial || PreserveBackBuffer(window);
    if (!partial && preservedSwap) partial = PartialPresent::Damaging(window);
    if (config.visible) glfwShowWindow(window);
    glfwSetWindowUserPointer(window, this);
    glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int button, int action, int) {
        if (button != GLFW_MOUSE_BUTTON_LEFT) return;
        Pointer(w, action == GLFW_PRESS ? &Input::PointerDown : &Input::PointerUp);
    });
    glfwSetCursorPosCallback(
        window, [](GLFWwindow* w, double, double) { Pointer(w, &Input::PointerMove); });
    // Sizes are read when they change, not every frame: each read is a round trip to the X
    // server.
    glfwSetFramebufferSizeCallback(window, [](GLFWwindow* w, int, int) { Self(w)->UpdateSizes(); });
    glfwSetWindowSizeCallback(window, [](GLFWwindow* w, int, int) { Self(w)->UpdateSizes(); });
    // A minimised window pauses the game: the frame driver then asks to sleep until the next
    // window event, so the program waits in glfwWaitEvents and uses no CPU.
    glfwSetWindowIconifyCallback(window, [](GLFWwindow* w, int iconified) {
        if (iconified != GLFW_TRUE) Self(w)->pictureLost = true;
        if (auto& f = Self(w)->onPause) f(iconified == GLFW_TRUE);
    });
    // Frames that change nothing are not drawn, so the window's contents must be drawn again
    // whenever the window system lost them.
    glfwSetWindowRefreshCallback(window, [](GLFWwindow* w) { Self(w)->pictureLost = true; });
    glfwSetWindowFocusCallback(window, [](GLFWwindow* w, int focused) {
        if (auto& f = Self(w)->onFocus) f(focused == GLFW_TRUE);
    });
    UpdateSizes();
    return true;
}

void NativeAppBackend::UpdateSizes() {
    glfwGetFramebufferSize(window, &fbWidth, &fbHeight);
    glfwGetWindowSize(window, &winWidth, &winHeight);
    if (fbWidth > 0 && fbHeight > 0) {
        const PortraitFrame f = Frame();
        Screen::width = f.width;
        Screen::height = f.height;
    }
}

void NativeAppBackend::Mark(const char* name) {
    static const bool on = std::getenv("GRIDGLOW_MARKS") != nullptr;
    if (!on) return;
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    std::fprintf(stderr, "mark %s %.6f\n", name, ts.tv_sec + ts.tv_nsec * 1e-9);
}

bool NativeAppBackend::TakePictureLost() {
    const bool lost = pictureLost;
    pictureLost = false;
    return lost;
}

void NativeAppBackend::ShowPart(int x0, int y0, int x1, int y1) {
    part[0] = x0, part[1] = y0, part[2] = x1, part[3] = y1;
    partNamed = true;
}

const char* NativeAppBackend::ShowsPartsBy() const {
    return !partial ? "swap" : partial->CopiesParts() ? "copy" : "damage";
}

void NativeAppBackend::Show() {
    int x0 = 0, y0 = 0, x1 = fbWidth, y1 = fbHeight;
    if (partNamed) {
        x0 = std::clamp(part[0], 0, fbWidth), y0 = std::clamp(part[1], 0, fbHeight);
        x1 = std::clamp(part[2], x0, fbWidth), y1 = std::clamp(part[3], y0, fbHeight);
    }
    if (partial && partial->CopiesParts()) {
        // Nothing to copy is nothing to show; the back buffer is never swapped here.
        if (x1 > x0 && y1 > y0) partial->Show(x0, y0, x1 - x0, y1 - y0);
    } else if (partial && partNamed && x1 > x0 && y1 > y0) {
        partial->Show(x0, y0, x1 - x0, y1 - y0);
    } else {
        glfwSwapBuffers(window);
    }
}

void NativeAppBackend::WaitForWork(double timeoutSeconds) {
    waitRequested = true;
    waitTimeout = timeoutSeconds;
}

void NativeAppBackend::Run(const Callback<bool(double dt)>& frame) {
    double last = glfwGetTime();
    while (!glfwWindowShouldClose(window)) {
        glfwPollEvents();
        double now = glfwGetTime();
        double dt = now - last;
        last = now;
        keepPicture = false;
        partNamed = false;
        if (!frame(dt)) break;
        // A frame that drew nothing leaves the front buffer showing: swapping would bring up a
        // back buffer of whatever the driver left there.
        if (!keepPicture) {
            Show();
            if (!firstFrameShown) {
                firstFrameShown = true;
                Mark("gridglow-first-frame");
            }
        }
        if (waitRequested) {
            waitRequested = false;
            if (waitTimeout < 0)
                glfwWaitEvents();
            else if (waitTimeout > 0)
                glfwWaitEventsTimeout(waitTimeout);
        }
    }
}

VideoBackend NativeAppBackend::MakeVideoBackend(const std::string& assetDir) {
    return [assetDir,
            settle = virtualClock](const std::string& clip,
                                   const std::string& texture) -> std::unique_ptr<VideoStream> {
        std::string error;
        auto stream = FfmpegVideoStream::Open(assetDir + "/" + clip, texture, error);
        if (stream) stream->settle = settle;
        if (!stream) Log::Error("video: " + error);
        return stream;
    };
}

std::unique_ptr<HttpClient> NativeAppBackend::MakeHttpClient() {
    return std::make_unique<CurlHttpClient>();
}

std::unique_ptr<EventStore> NativeAppBackend::MakeEventStore() {
    return nullptr; // the game keeps them in a file of the data folder
}

std::unique_ptr<AppBackend> MakeAppBackend() {
    return std::make_unique<NativeAppBackend>();
}
