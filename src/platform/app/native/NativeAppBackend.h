// The desktop target: a GLFW window with an OpenGL ES 3.0 context (Mesa natively, also under
// Xvfb), the mouse as the pointer, and a frame loop that sleeps on window events when idle.
#pragma once

#include <string>

#include "base/Callback.h"
#include "platform/PrefsBackend.h"
#include "platform/app/AppBackend.h"
#include "platform/services/VideoPlayer.h"

struct GLFWwindow;

class NativeAppBackend : public AppBackend {
  public:
    NativeAppBackend() = default;
    ~NativeAppBackend() override;

    bool Init(const AppConfig& config, std::string& error) override;
    void Run(const Callback<bool(double dt)>& frame) override;
    // The sleep happens after the frame has been shown, before the next one starts.
    void WaitForWork(double timeoutSeconds) override;
    int FramebufferWidth() const override { return fbWidth; }
    int FramebufferHeight() const override { return fbHeight; }
    PortraitFrame Frame() const override { return FitPortrait(fbWidth, fbHeight); }
    bool IsHandheld() const override { return false; }
    bool KeepsPicture() const override { return preservedSwap; }
    void KeepPicture() override { keepPicture = true; }
    bool TakePictureLost() override;
    void Mark(const char* name) override;
    // Clips decoded by FFmpeg on a worker thread.
    VideoBackend MakeVideoBackend(const std::string& assetDir) override;
    std::unique_ptr<HttpClient> MakeHttpClient() override;
    std::unique_ptr<EventStore> MakeEventStore() override;

    // Starts GLFW and opens a window with a current OpenGL ES 3.0 context (shared with the
    // tools' window); none, with the reason, when that cannot be had. preferEgl: made through
    // EGL where it can be, whose swap can be asked to preserve the back buffer.
    static GLFWwindow* OpenWindow(const AppConfig& config, std::string& error,
                                  bool preferEgl = false);

    // Window coordinates (origin top left, y down) to framebuffer pixels (origin bottom left).
    static void WindowToPixels(double x, double y, int windowW, int windowH, int fbW, int fbH,
                               float& px, float& py);

  private:
    void UpdateSizes();

    GLFWwindow* window = nullptr;
    int fbWidth = 0, fbHeight = 0, winWidth = 0, winHeight = 0;
    bool virtualClock = false;
    bool waitRequested = false;
    bool firstFrameShown = false;
    bool keepPicture = false; // the frame drew nothing: no swap
    bool pictureLost = false;
    bool preservedSwap = false; // the swap keeps the back buffer's contents
    double waitTimeout = 0;
};
