// Program start-up and the virtual clock.
#include "scenes/GameApp.h"

#include "base/Log.h"
#include "board/GameController.h"
#include "platform/FilePrefsBackend.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/services/Device.h"
#include "platform/services/WallClock.h"
#include "scenes/ServiceComponents.h"
#include "stage/StageCheck.h"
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
    if (!options.services.utcNow) options.services.utcNow = [] { return WallClock::UtcNow(); };
    services =
        std::make_unique<RunServices>(options.services, options.assetDir, dataDir, serviceError);
    if (!serviceError.empty()) {
        error = serviceError;
        return;
    }

    std::string settingsPath = options.settingsPath.empty() ? options.assetDir + "/scenes/game.json"
                                                            : options.settingsPath;
    auto settings = LoadGameSceneSettings(settingsPath);
    if (!settings) {
        error = settings.Error();
        return;
    }
    content.settings = std::move(settings).Value();
    if (options.paint) content.settings.gameManager.lineRedererMode = !*options.paint;
    if (options.videoRecord) content.settings.gameManager.videoRecordMode = true;
    if (options.callStageNum != 0) content.settings.gameManager.callStageNum = options.callStageNum;

    std::string stagesPath =
        options.stagesPath.empty() ? options.assetDir + "/stages.json" : options.stagesPath;
    auto stages = LoadStageList(stagesPath, static_cast<int>(content.settings.colors.size()));
    if (!stages) {
        error = stages.Error();
        return;
    }
    content.stages = std::make_shared<StageData>(std::move(stages->data));
    content.unplayable = stages->check.unplayable;
    if (options.recordingInterface) {
        content.buildInterface = [](World& w) {
            w.CreateObject("UI")->AddComponent<RecordingGameUI>();
        };
    } else {
        auto layout = LoadInterfaceLayout(options.assetDir + "/scenes/interface.json",
                                          options.assetDir + "/settings/links.json");
        if (!layout) {
            error = layout.Error();
            return;
        }
        std::shared_ptr<InterfaceLayout> l = layout.Value();
        auto project = options.worldToScreen;
        content.buildInterface = [l, project](World& w) {
            UIController* ui = BuildInterface(w, *l);
            if (ui && ui->swipeHint) ui->swipeHint->worldToScreen = project;
        };
    }

    AdRequests::instance = &ads;
    InterstitialGate::instance = &ads;
    StartEventPipeline(dataDir);
    driver = std::make_unique<FrameDriver>(*world);
    driver->services = [this] { return PollServices(); };
    GameSceneContent* c = &content;
    world->RegisterScene(kGameSceneIndex, kGameSceneName, [c](World& w) { BuildGameScene(w, *c); });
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

// The reporting library starts before the first scene; the play events' object is made once and
// kept across loads.
void GameApp::Start() {
    if (services) services->BeforeFirstScene(*world);
    SceneObject* host = world->CreateObject("Services");
    world->DontDestroyOnLoad(host);
    AddServiceComponents(*host);
    world->LoadSceneNow(kGameSceneIndex);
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
