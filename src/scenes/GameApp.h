// Start-up shared by every program: the preference store, the stand-in services, the splash
// scene (build index 0) and the game scene (1), whose data loads in the background while the
// splash shows. The driver (window, browser or virtual clock) then advances frames.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ads/AdSettings.h"
#include "base/BakedFile.h"
#include "base/Callback.h"
#include "platform/FrameDriver.h"
#include "platform/PrefsBackend.h"
#include "platform/World.h"
#include "platform/services/AppEvents.h"
#include "platform/services/Attribution.h"
#include "platform/services/EventPipeline.h"
#include "platform/services/TestAdNetwork.h"
#include "scenes/GameScene.h"
#include "scenes/RunServices.h"
#include "scenes/SplashScene.h"

class GameController;
class GameManager;

struct GameOptions {
    std::string assetDir = GRIDGLOW_ASSET_DIR;
    // assetDir holds the baked data files (".bin" where the sources have ".json").
    bool bakedData = kShipsBakedData;
    std::string stagesPath;    // default: assetDir/stages.json
    std::string settingsPath;  // default: assetDir/scenes/game.json
    std::string promoListPath; // default: the resource VideoList (assetDir/promo/VideoList.json)
    std::string dataDir;       // preference folder; empty with memoryPrefs off: the user's folder
    bool memoryPrefs = false;  // keep preferences in memory only
    // The target's own preference store (the browser's storage); when it answers one, it wins
    // over dataDir and memoryPrefs.
    Callback<std::unique_ptr<PrefsBackend>()> prefsBackend;
    bool handheld = false;
    std::optional<bool> paint; // override of the scene's line/paint switch
    bool videoRecord = false;  // turns the scene's recording-mode switch on
    int callStageNum = 0;      // the designers' start-stage override
    std::optional<uint64_t> seed;
    // The target's own store of queued play events (the browser's storage); none: a file in
    // the data folder, or memory with memoryPrefs.
    Callback<std::unique_ptr<EventStore>()> eventStore;
    // The wall clock at start-up: a zone of the time-zone database, and a local time in it
    // (ticks since 0001-01-01); unset, the machine's.
    std::optional<std::string> timeZone;
    std::optional<int64_t> localClock;
    // Tests of the board alone swap the interface for a stand-in that only records its calls.
    bool recordingInterface = false;
    // Runs on the loading side once the game scene's files are read, before the load counts as
    // finished: tests slow the load with it.
    Callback<void()> holdLoad;
    // Virtual-clock runs wait for the game scene's data when the splash hands over, so the
    // hand-over comes at the same game time on any machine; real-time runs keep the splash
    // animating until the data is in.
    bool waitForLoad = true;
    // The network, the device's identity and the reporting library's view of the device.
    ServiceOptions services;
    // Changes to the test ad network's build settings (the runner's --ads, tests).
    Callback<void(TestAdNetworkSettings&)> adNetwork;
    std::optional<float> interstitialInterval; // overrides the build setting
    // How the program that draws the board puts a world point on screen (pixels, origin bottom
    // left); the swipe hint's hand starts on the runner with it.
    Callback<Vec2(Vec3)> worldToScreen;
};

class GameContentLoad;
struct GameContentRead;

class GameApp {
  public:
    explicit GameApp(GameOptions options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // False once the game scene's data failed to load (programs stop then).
    bool Ok() const { return error.empty(); }
    const std::string& Error() const { return error; }
    // Finishes the game scene's data load (starting it if no load has), then answers Ok().
    bool CheckContent();

    // Starts the run in the splash scene, as every program does.
    void Start();
    // Tools and tests about the game alone: the game scene at once, its data read here.
    void StartGameScene();
    // The application loses or regains the screen (window minimised, page hidden) or focus.
    // While paused nothing is drawn and the game's clock stands still.
    void SetPaused(bool paused);
    void SetFocus(bool focused);
    World& GetWorld() { return *world; }
    // The game scene's data; asked before the splash has loaded it, it is loaded now.
    const GameSceneContent& Content();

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
    // Runs on the main thread once the game scene's data is in (start-up figures).
    Callback<void()> onContentReady;
    // What sits on the splash's kept-alive "Services" object (see SplashScene.h).
    SplashSceneContent splash;
    // The run's ad network and attribution backend; the ad manager and the interstitial gate
    // live on the kept-alive "Services" object, so the interval spans stages.
    TestAdNetwork& AdNetwork() { return *adNetwork; }
    QueuedAttribution& Attribution() { return *attribution; }

  private:
    // assetDir's file of a data path without its extension ("scenes/game"), in the form read.
    std::string DataPath(const std::string& stem) const;
    std::shared_ptr<ScenePreparation> PrepareGameScene();
    void TakeContent(GameContentRead& read);
    void StartEventPipeline(const std::string& dataDir);
    double PollServices();

    GameOptions options;
    std::shared_ptr<GameContentLoad> load;
    std::string error;
    GameSceneContent content;
    std::unique_ptr<RunServices> services;        // outlives the world, whose objects may post
    std::unique_ptr<EventPipeline> eventPipeline; // likewise; its queue posts through services
    AdSettings adSettings;
    std::unique_ptr<TestAdNetwork> adNetwork; // outlive the world, whose objects call them
    std::unique_ptr<QueuedAttribution> attribution;
    std::unique_ptr<World> world;
    std::unique_ptr<FrameDriver> driver;
};
