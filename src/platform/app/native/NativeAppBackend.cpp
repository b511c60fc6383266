// GLFW window, context, pointer events and the frame loop of the desktop program.
#include "platform/app/native/NativeAppBackend.h"

#include "platform/app/native/CurlHttpClient.h"
#include "platform/services/EventQueue.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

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
} // namespace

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

GLFWwindow* NativeAppBackend::OpenWindow(const AppConfig& config, std::string& error) {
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
    glfwWindowHint(GLFW_VISIBLE, config.visible ? GLFW_TRUE : GLFW_FALSE);
    // The scene draws into the renderer's own targets; the house shown over the interface is
    // drawn last, straight into the window, and needs a depth buffer there.
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    GLFWwindow* w =
        glfwCreateWindow(config.width, config.height, config.title.c_str(), nullptr, nullptr);
    if (!w) {
        // Some drivers only offer ES contexts through EGL.
        glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
        w = glfwCreateWindow(config.width, config.height, config.title.c_str(), nullptr, nullptr);
    }
    if (!w) {
        error = "no OpenGL ES 3.0 context could be created";
        return nullptr;
    }
    glfwMakeContextCurrent(w);
    glfwSwapInterval(1);
    return w;
}

bool NativeAppBackend::Init(const AppConfig& config, std::string& error) {
    window = OpenWindow(config, error);
    if (!window) return false;
    glfwSetWindowUserPointer(window, this);
    glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int button, int action, int) {
        if (button != GLFW_MOUSE_BUTTON_LEFT) return;
        Pointer(w, action == GLFW_PRESS ? &Input::PointerDown : &Input::PointerUp);
    });
    glfwSetCursorPosCallback(
        window, [](GLFWwindow* w, double, double) { Pointer(w, &Input::PointerMove); });
    glfwSetFramebufferSizeCallback(window, [](GLFWwindow* w, int, int) { Self(w)->UpdateSizes(); });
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

void NativeAppBackend::WaitForWork(double timeoutSeconds) {
    waitRequested = true;
    waitTimeout = timeoutSeconds;
}

void NativeAppBackend::Run(const std::function<bool(double dt)>& frame) {
    double last = glfwGetTime();
    while (!glfwWindowShouldClose(window)) {
        glfwPollEvents();
        UpdateSizes();
        double now = glfwGetTime();
        double dt = now - last;
        last = now;
        if (!frame(dt)) break;
        glfwSwapBuffers(window);
        if (waitRequested) {
            waitRequested = false;
            if (waitTimeout < 0)
                glfwWaitEvents();
            else if (waitTimeout > 0)
                glfwWaitEventsTimeout(waitTimeout);
        }
    }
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
