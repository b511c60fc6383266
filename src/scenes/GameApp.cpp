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
#include "scenes/GameContentLoad.h"
#include "state/GameManager.h"
#include "ui/GameUI.h"
#include "ui/InterfaceBuilder.h"
#include "ui/UIController.h"

GameApp::GameApp(GameOptions opts) : options(std::move(opts)), world(std::make_unique<World>()) {
    // The new world is current and its engine state fresh: what follows configures it.
    Device::isHandheld = options.handheld;
    if (options.seed) Random::Seed(*options.seed);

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

    AdRequests::instance = &ads;
    InterstitialGate::instance = &ads;
    PlayEvents::instance = &events;
    driver = std::make_unique<FrameDriver>(*world);
    world->waitForPreparation = options.waitForLoad;
    world->RegisterScene(kSplashSceneIndex, kSplashSceneName,
                         [this](World& w) { BuildSplashScene(w, splash); });
    world->RegisterScene(
        kGameSceneIndex, kGameSceneName,
        [this](World& w) {
            if (Ok()) BuildGameScene(w, content);
        },
        [this] { return PrepareGameScene(); });
}

// One load per run: the game scene's reloads find its data ready.
std::shared_ptr<ScenePreparation> GameApp::PrepareGameScene() {
    if (load) return load;
    GameContentFiles files;
    files.settingsPath = options.settingsPath.empty() ? options.assetDir + "/scenes/game.json"
                                                      : options.settingsPath;
    files.stagesPath =
        options.stagesPath.empty() ? options.assetDir + "/stages.json" : options.stagesPath;
    files.layoutPath = options.assetDir + "/scenes/interface.json";
    files.linksPath = options.assetDir + "/settings/links.json";
    files.withInterface = !options.recordingInterface;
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
        content.buildInterface = [l](World& w) { BuildInterface(w, *l); };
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

void GameApp::Start() {
    if (services) services->BeforeFirstScene(*world);
    world->LoadSceneNow(kSplashSceneIndex);
}

// The reporting library's hook runs before this first scene too.
void GameApp::StartGameScene() {
    if (services) services->BeforeFirstScene(*world);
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
