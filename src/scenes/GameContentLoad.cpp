// Reading the game scene's files on the background task and handing them to the main thread.
#include "scenes/GameContentLoad.h"

#include "base/BakedFile.h"
#include "platform/BackgroundTask.h"
#include "scenes/models/Models.h"
#include "stage/StageBake.h"
#include "stage/StageCheck.h"
#include "ui/InterfaceBuilder.h"

GameContentRead ReadGameContent(const GameContentFiles& files) {
    GameContentRead out;
    Log::HoldOnThisThread(&out.log);
    auto settings = LoadGameSceneSettings(files.settingsPath);
    if (!settings) out.error = settings.Error();
    if (out.error.empty()) {
        out.settings = std::move(settings).Value();
        const int colours = static_cast<int>(out.settings.colors.size());
        // A build that ships only baked data keeps no JSON stage reader, check or solver for it.
        auto stages = kShipsBakedData ? LoadBakedStageList(files.stagesPath, colours)
                                      : LoadStageList(files.stagesPath, colours);
        if (stages) {
            out.stages = std::make_shared<StageData>(std::move(stages->data));
            out.unplayable = stages->check.unplayable;
        } else {
            out.error = stages.Error();
        }
    }
    if (out.error.empty() && files.withInterface) {
        auto layout = LoadInterfaceLayout(files.layoutPath, files.linksPath);
        if (layout)
            out.layout = layout.Value();
        else
            out.error = layout.Error();
    }
    // Models are built on first use; those every board draws are made here, while the splash
    // shows, and the rest when a board first needs them. (The interface atlas is not: the
    // splash draws with it from its first frame.)
    for (const char* name : {"background", "cell", "power", "runner"})
        FindModel(name);
    Log::HoldOnThisThread(nullptr);
    return out;
}

GameContentLoad::GameContentLoad(GameContentFiles files, std::function<void()> hold,
                                 std::function<void(GameContentRead&)> whenReady)
    : ready(std::move(whenReady)) {
    task = BackgroundTask::Start([this, files = std::move(files), hold = std::move(hold)] {
        read = ReadGameContent(files);
        if (hold) hold();
    });
}

GameContentLoad::~GameContentLoad() {
    if (task) task->Wait(); // the work writes into this object
}

bool GameContentLoad::Ready() {
    if (!delivered && task->Done()) Deliver();
    return delivered;
}

void GameContentLoad::Wait() {
    task->Wait();
    if (!delivered) Deliver();
}

void GameContentLoad::Deliver() {
    delivered = true;
    Log::Replay(read.log);
    read.log.clear();
    if (ready) ready(read);
}
