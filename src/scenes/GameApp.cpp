// Program start-up and the virtual clock.
#include "scenes/GameApp.h"

#include "base/Log.h"
#include "board/GameController.h"
#include "platform/FilePrefsBackend.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/services/Device.h"
#include "platform/services/WallClock.h"
#include "scenes/DonDestroyObj.h"
#include "scenes/GameContentLoad.h"
#include "scenes/ServiceComponents.h"
#include "state/GameManager.h"
#include "ui/GameUI.h"
#include "ui/InterfaceBuilder.h"
#include "ui/SwipeHint.h"
#include "ui/UIController.h"

namespace {
// Where the event queue lives: the target's own store, else beside the preference file (in
// memory when the preferences are).
std::unique_ptr<EventStore> MakeEventStore(const GameOptions& o, const std::string& dataDir) {
    if (auto own = o.eventStore ? o.eventStore() : nullptr) return own;
    if (dataDir.empty()) return std::make_unique<MemoryEventStore>();
    return std::make_unique<FileEventStore>(dataDir + "/events.jsonl");
}
} // namespace

GameApp::GameApp(GameOptions opts) : options(std::move(opts)), world(std::make_unique<World>()) {
    // The new world is current and its engine state fresh: what follows configures it.
    Device::isHandheld = options.handheld;
    if (options.seed) Random::Seed(*options.seed);
    Resources::SetFolder(options.assetDir + "/promo");
    if (!options.promoListPath.empty())
        Resources::Override("VideoList", options.promoListPath);
    else if (options.bakedData)
        Resources::Override("VideoList", DataPath("promo/VideoList"));
    if (options.timeZone) WallClock::SetZone(*options.timeZone);
    if (options.localClock) WallClock::SetLocal(*options.localClock);

    std::unique_ptr<PrefsBackend> own = options.prefsBackend ? options.prefsBackend() : nullptr;
    const bool ownStore = own != nullptr;
    if (own)
        Prefs::UseBackend(std::move(own));
    else if (options.memoryPrefs)
        Prefs::UseBackend(std::make_unique<MemoryPrefsBackend>());
    else {
        auto file = std::make_unique<FilePrefsBackend>(
            options.dataDir.empty() ? FilePrefsBackend::DefaultFolder() : options.dataDir);
        const FilePrefsBackend* opened = file.get();
        Prefs::UseBackend(std::move(file));
        // Two games on one folder would save over each other's progress.
        if (!opened->LockError().empty()) {
            error = "the data folder " + opened->LockError();
            return;
        }
    }

    std::string serviceError;
    const bool keepsFiles = !ownStore && !options.memoryPrefs;
    const std::string dataDir = !keepsFiles               ? std::string()
                                : options.dataDir.empty() ? FilePrefsBackend::DefaultFolder()
                                                          : options.dataDir;
    // The reporting library reads the same wall clock as the play events.
    if (options.services.reportingPath.empty())
        options.services.reportingPath = DataPath("settings/reporting");
    if (!options.services.utcNow) options.services.utcNow = [] { return WallClock::UtcNow(); };
    services =
        std::make_unique<RunServices>(options.services, options.assetDir, dataDir, serviceError);
    if (!serviceError.empty()) {
        error = serviceError;
        return;
    }

    StartEventPipeline(dataDir);
    auto ads = LoadAdSettings(DataPath("settings/ads"));
    if (!ads) {
        error = ads.Error();
        return;
    }
    adSettings = std::move(ads).Value();
    if (options.adNetwork) options.adNetwork(adSettings.testNetwork);
    if (options.interstitialInterval)
        adSettings.interstitialInterval = *options.interstitialInterval;
    adNetwork = std::make_unique<TestAdNetwork>(adSettings.testNetwork);
    attribution = std::make_unique<QueuedAttribution>(
        &eventPipeline->Queue(),
        std::map<std::string, std::string>{{adSettings.interstitialEventToken, "is"},
                                           {adSettings.rewardedEventToken, "rv"}});
    MediationService::instance = adNetwork.get();
    AttributionService::instance = attribution.get();
    driver = std::make_unique<FrameDriver>(*world);
    driver->services = [this] { return PollServices(); };
    world->waitForPreparation = options.waitForLoad;
    // The play events, the ad manager and the interstitial gate sit on the splash's kept-alive
    // "Services" object, made once per run.
    splash.services.push_back(
        [this](SceneObject& host) { AddServiceComponents(host, adSettings); });
    world->RegisterScene(kSplashSceneIndex, kSplashSceneName,
                         [this](World& w) { BuildSplashScene(w, splash); });
    world->RegisterScene(
        kGameSceneIndex, kGameSceneName,
        [this](World& w) {
            if (Ok()) BuildGameScene(w, content);
        },
        [this] { return PrepareGameScene(); });
}
std::string GameApp::DataPath(const std::string& stem) const {
    return options.assetDir + "/" + stem + (options.bakedData ? ".bin" : ".json");
}

// One load per run: the game scene's reloads find its data ready.
std::shared_ptr<ScenePreparation> GameApp::PrepareGameScene() {
    if (load) return load;
    GameContentFiles files;
    files.settingsPath =
        options.settingsPath.empty() ? DataPath("scenes/game") : options.settingsPath;
    files.stagesPath = options.stagesPath.empty() ? DataPath("stages") : options.stagesPath;
    files.layoutPath = DataPath("scenes/interface");
    files.linksPath = DataPath("settings/links");
    files.withInterface = !options.recordingInterface;
    // Read once per process: a later run (tests make many) finds it in.
    if (files.withInterface && !FontAtlas::Installed()) files.fontDir = FontAtlas::Directory();
    files.sceneFiles.push_back(Resources::PathOf("VideoList"));
    load = std::make_shared<GameContentLoad>(std::move(files), options.holdLoad,
                                             [this](GameContentRead& read) { TakeContent(read); });
    return load;
}

void GameApp::TakeContent(GameContentRead& read) {
    if (!read.error.empty()) {
        error = read.error;
        Log::Error("Game scene not loaded: " + error);
        return;
    }
    content.settings = std::move(read.settings);
    if (options.paint) content.settings.gameManager.lineRedererMode = !*options.paint;
    if (options.videoRecord) content.settings.gameManager.videoRecordMode = true;
    if (options.callStageNum != 0) content.settings.gameManager.callStageNum = options.callStageNum;
    content.stages = std::move(read.stages);
    content.unplayable = std::move(read.unplayable);
    if (options.recordingInterface) {
        content.buildInterface = [](World& w) {
            w.CreateObject("UI")->AddComponent<RecordingGameUI>();
        };
    } else {
        std::shared_ptr<InterfaceLayout> l = read.layout;
        auto project = options.worldToScreen;
        content.buildInterface = [l, project](World& w) {
            UIController* ui = BuildInterface(w, *l);
            if (ui && ui->swipeHint) ui->swipeHint->worldToScreen = project;
        };
    }
    if (onContentReady) onContentReady();
}

const GameSceneContent& GameApp::Content() {
    PrepareGameScene()->Wait();
    return content;
}

bool GameApp::CheckContent() {
    PrepareGameScene()->Wait();
    return Ok();
}

// The world goes first: its objects may still report to the stand-in services, and the single
// instances registered in its context go with it.
GameApp::~GameApp() {
    driver.reset();
    world.reset();
}

// The play events go through the durable queue to the collector the build names.
void GameApp::StartEventPipeline(const std::string& dataDir) {
    EventQueueSettings queue;
    queue.collectorUrl = services->EventsUrl();
    eventPipeline =
        std::make_unique<EventPipeline>(MakeEventStore(options, dataDir), services->Http(), queue);
    AppEventService::instance = &eventPipeline->Service();
    AppEventService::AddListener([this](const AppEvent& e) { events.push_back(e); });
}

// The HTTP client is polled by the run's services each frame; the queue starts its next batch
// after that, and the answer keeps frames coming while anything is under way.
double GameApp::PollServices() {
    HttpClient* http = services->Http();
    double wake = eventPipeline->Poll(Time::realtimeSinceStartup);
    // Transfers in flight are looked at every physics step's worth of time, not in a busy loop.
    if (http && http->Pending() > 0 && (wake < 0 || wake > Time::kFixedDeltaTime))
        wake = Time::kFixedDeltaTime;
    return wake;
}

// The reporting library starts before the first scene; the play events' object is made once, in
// the splash scene, and kept across loads.
void GameApp::Start() {
    if (services) services->BeforeFirstScene(*world);
    // The ad network's cards, kept alive above every scene; the ad manager itself sits on the
    // splash's services object, before the game state asks it for an interstitial.
    if (adNetwork) adNetwork->Attach(*world);
    world->LoadSceneNow(kSplashSceneIndex);
}

// Without the splash the same kept-alive services object is made here, before the game scene.
void GameApp::StartGameScene() {
    if (services) services->BeforeFirstScene(*world);
    if (adNetwork) adNetwork->Attach(*world);
    SceneObject* host = world->CreateObject(kServicesObjectName);
    host->AddComponent<DonDestroyObj>();
    for (auto& add : splash.services)
        add(*host);
    world->LoadSceneNow(kGameSceneIndex);
}

// The lifecycle hears a pause before the clock stops and a resume after it runs again, so a
// component that reacts schedules its work on a running clock.
void GameApp::SetPaused(bool paused) {
    if (!driver || paused == driver->Paused()) return;
    world->MakeCurrent();
    if (paused) {
        world->SetPaused(true);
        driver->Pause();
    } else {
        driver->Resume();
        world->SetPaused(false);
    }
}

void GameApp::SetFocus(bool focused) {
    world->MakeCurrent();
    world->SetFocus(focused);
}

void GameApp::Frame(double dt) {
    if (driver) driver->Advance(dt);
}

double GameApp::FrameDuration() const {
    return driver ? driver->FrameDuration() : 1.0 / 60;
}

void GameApp::Step() {
    if (driver) driver->Step();
}

void GameApp::AdvanceSeconds(double seconds) {
    if (driver) driver->AdvanceSeconds(seconds);
}

GameController* GameApp::Board() const {
    return GameController::instance;
}
GameManager* GameApp::State() const {
    return GameManager::instance;
}
