// Start-up shared by every program: the preference store, the stage list, the scene settings,
// the stand-in services and the game scene. The driver (window, browser or virtual clock)
// then advances frames.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ads/AdRequests.h"
#include "platform/FrameDriver.h"
#include "platform/PrefsBackend.h"
#include "platform/World.h"
#include "platform/services/AppEvents.h"
#include "platform/services/EventPipeline.h"
#include "scenes/GameScene.h"
#include "scenes/RunServices.h"

class GameController;
class GameManager;

struct GameOptions {
    std::string assetDir = GRIDGLOW_ASSET_DIR;
    std::string stagesPath;   // default: assetDir/stages.json
    std::string settingsPath; // default: assetDir/scenes/game.json
    std::string dataDir;      // preference folder; empty with memoryPrefs off: the user's folder
    bool memoryPrefs = false; // keep preferences in memory only
    // The target's own preference store (the browser's storage); when it answers one, it wins
    // over dataDir and memoryPrefs.
    std::function<std::unique_ptr<PrefsBackend>()> prefsBackend;
    bool handheld = false;
    std::optional<bool> paint; // override of the scene's line/paint switch
    bool videoRecord = false;  // turns the scene's recording-mode switch on
    int callStageNum = 0;      // the designers' start-stage override
    std::optional<uint64_t> seed;
    // The target's own store of queued play events (the browser's storage); none: a file in
    // the data folder, or memory with memoryPrefs.
    std::function<std::unique_ptr<EventStore>()> eventStore;
    // The wall clock at start-up: a zone of the time-zone database, and a local time in it
    // (ticks since 0001-01-01); unset, the machine's.
    std::optional<std::string> timeZone;
    std::optional<int64_t> localClock;
    // Tests of the board alone swap the interface for a stand-in that only records its calls.
    bool recordingInterface = false;
    // The network, the device's identity and the reporting library's view of the device.
    ServiceOptions services;
    // How the program that draws the board puts a world point on screen (pixels, origin bottom
    // left); the swipe hint's hand starts on the runner with it.
    std::function<Vec2(Vec3)> worldToScreen;
};

class GameApp {
  public:
    explicit GameApp(GameOptions options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    bool Ok() const { return error.empty(); }
    const std::string& Error() const { return error; }

    // Loads the game scene.
    void Start();
    World& GetWorld() { return *world; }
    const GameSceneContent& Content() const { return content; }

    // The frame driver that advances the game's world, in real or virtual time.
    FrameDriver& Driver() { return *driver; }
    // The virtual clock, through the driver: one frame of dt seconds, a frame at the target
    // frame rate, or frames until seconds have passed.
    void Frame(double dt);
    double FrameDuration() const;
    void Step();
    void AdvanceSeconds(double seconds);

    // The run's services (HTTP, waits, the reporting library); null when start-up failed.
    RunServices* Services() { return services.get(); }

    GameController* Board() const;
    GameManager* State() const;

    // The play-event pipeline: the durable queue and the app-event service over it.
    EventPipeline& Events() { return *eventPipeline; }

    std::vector<AppEvent> events; // every app event logged in this run, in order
    NoAds ads;

  private:
    void StartEventPipeline(const std::string& dataDir);
    double PollServices();

    GameOptions options;
    std::string error;
    GameSceneContent content;
    std::unique_ptr<RunServices> services;        // outlives the world, whose objects may post
    std::unique_ptr<EventPipeline> eventPipeline; // likewise; its queue posts through services
    std::unique_ptr<World> world;
    std::unique_ptr<FrameDriver> driver;
};
