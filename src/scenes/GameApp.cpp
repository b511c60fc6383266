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
#include "stage/StageCheck.h"
#include "state/GameManager.h"
#include "ui/GameUI.h"
#include "ui/InterfaceBuilder.h"
#include "ui/UIController.h"

GameApp::GameApp(GameOptions opts) : options(std::move(opts)), world(std::make_unique<World>()) {
    // The new world is current and its engine state fresh: what follows configures it.
    Device::isHandheld = options.handheld;
    if (options.seed) Random::Seed(*options.seed);
    Resources::SetFolder(options.assetDir + "/promo");
    if (!options.promoListPath.empty()) Resources::Override("VideoList", options.promoListPath);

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
        content.buildInterface = [l](World& w) { BuildInterface(w, *l); };
    }

    AdRequests::instance = &ads;
    InterstitialGate::instance = &ads;
    PlayEvents::instance = &events;
    driver = std::make_unique<FrameDriver>(*world);
    GameSceneContent* c = &content;
    world->RegisterScene(kGameSceneIndex, kGameSceneName, [c](World& w) { BuildGameScene(w, *c); });
}

// The world goes first: its objects may still report to the stand-in services, and the single
// instances registered in its context go with it.
GameApp::~GameApp() {
    driver.reset();
    world.reset();
}

void GameApp::Start() {
    if (services) services->BeforeFirstScene(*world);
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
