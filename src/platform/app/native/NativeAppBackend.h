// The desktop target: a GLFW window with an OpenGL ES 3.0 context (Mesa natively, also under
// Xvfb), the mouse as the pointer, and a frame loop that sleeps on window events when idle and
// shows only the part of the window a frame drew where the window system lets it.
#pragma once

#include <memory>
#include <string>

#include "base/Callback.h"
#include "platform/PrefsBackend.h"
#include "platform/app/AppBackend.h"
#include "platform/services/VideoPlayer.h"

struct GLFWwindow;
class PartialPresent;

class NativeAppBackend : public AppBackend {
  public:
    NativeAppBackend();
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
    void ShowPart(int x0, int y0, int x1, int y1) override;
    bool TakePictureLost() override;
    // How the window shows the part of its picture a frame drew: "copy" (that part copied from
    // the back buffer), "damage" (a preserved swap told the part) or "swap" (all of it).
    const char* ShowsPartsBy() const;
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
    // Shows what the frame drew: the part it named where the window can show a part.
    void Show();

    GLFWwindow* window = nullptr;
    int fbWidth = 0, fbHeight = 0, winWidth = 0, winHeight = 0;
    bool virtualClock = false;
    bool waitRequested = false;
    bool firstFrameShown = false;
    bool keepPicture = false; // the frame drew nothing: no swap
    bool pictureLost = false;
    bool preservedSwap = false; // the back buffer keeps its contents from frame to frame
    std::unique_ptr<PartialPresent> partial; // how it shows part of its picture, if it can
    int part[4] = {0, 0, 0, 0};              // x0, y0, x1, y1 of what this frame drew
    bool partNamed = false;
    double waitTimeout = 0;
};
