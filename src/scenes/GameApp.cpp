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
#include "stage/StageCheck.h"
#include "state/GameManager.h"
#include "ui/GameUI.h"
#include "ui/InterfaceBuilder.h"
#include "ui/SwipeHint.h"
#include "ui/UIController.h"

GameApp::GameApp(GameOptions opts) : options(std::move(opts)) {
    Time::Reset();
    Application::targetFrameRate = -1;
    Application::isPlaying = true;
    Input::Reset();
    Device::isHandheld = options.handheld;
    if (options.seed) Random::Seed(*options.seed);

    std::unique_ptr<PrefsBackend> own = options.prefsBackend ? options.prefsBackend() : nullptr;
    if (own)
        Prefs::UseBackend(std::move(own));
    else if (options.memoryPrefs)
        Prefs::UseBackend(std::make_unique<MemoryPrefsBackend>());
    else if (!options.dataDir.empty())
        Prefs::UseBackend(std::make_unique<FilePrefsBackend>(options.dataDir));
    else
        Prefs::UseBackend(std::make_unique<FilePrefsBackend>());

    std::string settingsPath = options.settingsPath.empty() ? options.assetDir + "/scenes/game.json"
                                                            : options.settingsPath;
    auto settings = LoadGameSceneSettings(settingsPath);
    if (!settings.ok) {
        error = settings.error;
        return;
    }
    content.settings = settings.settings;
    if (options.paint) content.settings.gameManager.lineRedererMode = !*options.paint;
    if (options.videoRecord) content.settings.gameManager.videoRecordMode = true;
    if (options.callStageNum != 0) content.settings.gameManager.callStageNum = options.callStageNum;

    std::string stagesPath =
        options.stagesPath.empty() ? options.assetDir + "/stages.json" : options.stagesPath;
    auto stages = LoadStageList(stagesPath, static_cast<int>(content.settings.colors.size()));
    if (!stages.ok) {
        error = stages.error;
        return;
    }
    content.stages = std::make_shared<StageData>(std::move(stages.data));
    content.unplayable = stages.check.unplayable;
    if (options.recordingInterface) {
        content.buildInterface = [](World& w) {
            w.CreateObject("UI")->AddComponent<RecordingGameUI>();
        };
    } else {
        auto layout = LoadInterfaceLayout(options.assetDir + "/scenes/interface.json",
                                          options.assetDir + "/settings/links.json");
        if (!layout.ok) {
            error = layout.error;
            return;
        }
        std::shared_ptr<InterfaceLayout> l = layout.layout;
        auto project = options.worldToScreen;
        content.buildInterface = [l, project](World& w) {
            UIController* ui = BuildInterface(w, *l);
            if (ui && ui->swipeHint) ui->swipeHint->worldToScreen = project;
        };
    }

    AdRequests::instance = &ads;
    InterstitialGate::instance = &ads;
    PlayEvents::instance = &events;
    world = std::make_unique<World>();
    driver = std::make_unique<FrameDriver>(*world);
    GameSceneContent* c = &content;
    world->RegisterScene(kGameSceneIndex, kGameSceneName, [c](World& w) { BuildGameScene(w, *c); });
}

GameApp::~GameApp() {
    driver.reset();
    if (world) world->Clear();
    world.reset();
    if (AdRequests::instance == &ads) AdRequests::instance = nullptr;
    if (InterstitialGate::instance == &ads) InterstitialGate::instance = nullptr;
    if (PlayEvents::instance == &events) PlayEvents::instance = nullptr;
    GameManager::instance = nullptr;
    GameController::instance = nullptr;
    GameUI::instance = nullptr;
    UIController::instance = nullptr;
}

void GameApp::Start() {
    if (world) world->LoadSceneNow(kGameSceneIndex);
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
