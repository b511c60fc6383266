// The browser target: the page's canvas with a WebGL2 context, pointer input from touch and
// mouse, the browser's frame loop, and the browser's haptics, links and storage.
#pragma once

#include <memory>
#include <string>

#include "base/Callback.h"
#include "platform/app/AppBackend.h"

class WebAppBackend : public AppBackend {
  public:
    WebAppBackend();
    ~WebAppBackend() override;

    bool Init(const AppConfig& config, std::string& error) override;
    // Hands the frame to the browser's frame loop and never returns to the caller: the
    // caller's locals stay alive for as long as the page lives.
    void Run(const Callback<bool(double dt)>& frame) override;
    void WaitForWork(double) override {}
    bool CanSleep() const override { return false; } // the browser paces frames
    bool KeepsPicture() const override { return keepsDrawingBuffer; }
    int FramebufferWidth() const override { return width; }
    int FramebufferHeight() const override { return height; }
    bool IsHandheld() const override { return handheld; }
    std::unique_ptr<PrefsBackend> MakePrefsBackend() override;
    void Mark(const char* name) override;
    std::unique_ptr<EventStore> MakeEventStore() override;
    std::unique_ptr<HttpClient> MakeHttpClient() override;
    Callback<std::string()> DeviceIdKeeper() override;
    Callback<std::string(int64_t)> ShortDate() override;
    std::map<std::string, std::string> SettingOverrides() override;
    // Clips played by the page's video elements, fetched by their URL.
    Callback<std::unique_ptr<VideoStream>(const std::string&, const std::string&)>
    MakeVideoBackend(const std::string& assetDir) override;

    // One turn of the browser's frame loop (called from the loop's callback).
    void Tick();
    // The page's lifecycle: kind 0 paused or resumed, 1 focus gained or lost.
    void AppEvent(int kind, bool on);

  private:
    void FitCanvas();

    Callback<bool(double)> frame;
    int context = 0;
    int width = 0, height = 0;
    bool handheld = false;
    double lastFrameMs = -1;
    bool firstFrameShown = false;
    bool paused = false;             // the page is hidden
    bool keepsDrawingBuffer = false; // the context keeps what was drawn between frames
};
