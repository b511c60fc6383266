// Program start-up and the virtual clock.
#include "scenes/GameApp.h"

#include <cmath>

#include "board/GameController.h"
#include "platform/FilePrefsBackend.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/services/Device.h"
#include "stage/StageCheck.h"
#include "state/GameManager.h"
#include "ui/GameUI.h"
#include "ui/InterfaceBuilder.h"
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

    std::string settingsPath = options.settingsPath.empty() ? options.assetDir + "/scenes/game.json"
                                                            : options.settingsPath;
    auto settings = LoadGameSceneSettings(settingsPath);
    if (!settings.ok) {
        error = settings.error;
        return;
    }
    content.settings = settings.settings;
    if (options.paint) content.settings.gameManager.lineRedererMode = !*options.paint;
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
        content.buildInterface = [l](World& w) { BuildInterface(w, *l); };
    }

    AdRequests::instance = &ads;
    InterstitialGate::instance = &ads;
    PlayEvents::instance = &events;
    world = std::make_unique<World>();
    GameSceneContent* c = &content;
    world->RegisterScene(kGameSceneIndex, kGameSceneName, [c](World& w) { BuildGameScene(w, *c); });
}

GameApp::~GameApp() {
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
    if (world) world->Frame(dt);
}

double GameApp::FrameDuration() const {
    int rate = Application::targetFrameRate > 0 ? Application::targetFrameRate : 60;
    return 1.0 / rate;
}

void GameApp::Step() {
    Frame(FrameDuration());
}

void GameApp::AdvanceSeconds(double seconds) {
    // Whole frames, so that a wait of exactly n frames ends on the frame it should.
    long frames = std::lround(std::ceil(seconds / FrameDuration() - 1e-6));
    for (long i = 0; i < frames; ++i)
        Step();
}

GameController* GameApp::Board() const {
    return GameController::instance;
}
GameManager* GameApp::State() const {
    return GameManager::instance;
}
