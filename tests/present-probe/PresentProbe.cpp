// A window test program: draws three frames through the desktop backend's own frame loop and
// reads back what the X window shows after each, to see that a frame naming a part of the
// window shows that part only and that the back buffer keeps what was drawn into it.
// Prints how the window shows parts ("copy", "damage" or "swap"), then one line per check:
// "NAME R G B" of the window's pixel.
#include <cstdio>
#include <string>

#include "platform/app/native/NativeAppBackend.h"

#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>
#include <X11/Xutil.h>

namespace {
constexpr int kSize = 200;

void Fill(int x0, int y0, int x1, int y1, float r, float g, float b) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

// The window's pixel at (x, y) from the bottom left, as the X server shows it.
void Print(const char* name, int x, int y) {
    GLFWwindow* w = glfwGetCurrentContext();
    Display* display = glfwGetX11Display();
    XSync(display, False);
    XImage* image =
        XGetImage(display, glfwGetX11Window(w), x, kSize - 1 - y, 1, 1, AllPlanes, ZPixmap);
    if (!image) {
        std::printf("%s unreadable\n", name);
        return;
    }
    const unsigned long p = XGetPixel(image, 0, 0);
    std::printf("%s %lu %lu %lu\n", name, (p >> 16) & 255, (p >> 8) & 255, p & 255);
    XDestroyImage(image);
}

void PrintAll(const char* when) {
    const std::string w = when;
    Print((w + "-a").c_str(), 30, 30);
    Print((w + "-b").c_str(), 125, 125);
    Print((w + "-rest").c_str(), 180, 20);
}
} // namespace

int main() {
    NativeAppBackend backend;
    AppConfig config;
    config.width = config.height = kSize;
    config.title = "present probe";
    std::string error;
    if (!backend.Init(config, error)) {
        std::fprintf(stderr, "present-probe: %s\n", error.c_str());
        return 1;
    }
    if (backend.FramebufferWidth() != kSize || backend.FramebufferHeight() != kSize) {
        std::fprintf(stderr, "present-probe: the window is not %d pixels square\n", kSize);
        return 1;
    }
    std::printf("mode %s\n", backend.ShowsPartsBy());
    int frame = 0;
    backend.Run([&](double) {
        switch (frame++) {
        case 0: // red all over, shown whole
            Fill(0, 0, kSize, kSize, 1, 0, 0);
            return true;
        case 1: // blue at a, green at b, only a shown
            PrintAll("whole");
            Fill(10, 10, 50, 50, 0, 0, 1);
            Fill(100, 100, 150, 150, 0, 1, 0);
            backend.ShowPart(10, 10, 50, 50);
            return true;
        case 2: // nothing drawn, b shown: what the back buffer kept
            PrintAll("part");
            backend.ShowPart(100, 100, 150, 150);
            return true;
        default:
            PrintAll("kept");
            return false;
        }
    });
    return 0;
}
