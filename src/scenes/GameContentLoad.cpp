// Fetching (where the target must), then reading the game scene's files on the background
// task and handing them to the main thread.
#include "scenes/GameContentLoad.h"

#include "base/BakedFile.h"
#include "platform/BackgroundTask.h"
#include "platform/FileFetch.h"
#include "scenes/models/Models.h"
#include "stage/StageBake.h"
#include "stage/StageCheck.h"
#include "ui/InterfaceBuilder.h"

std::vector<std::string> GameContentFiles::Paths() const {
    std::vector<std::string> out{settingsPath, stagesPath};
    if (withInterface) out.insert(out.end(), {layoutPath, linksPath});
    if (!fontDir.empty())
        for (std::string& f : FontAtlas::Files(fontDir))
            out.push_back(std::move(f));
    out.insert(out.end(), sceneFiles.begin(), sceneFiles.end());
    return out;
}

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
    // shows, and the rest when a board first needs them.
    for (const char* name : {"background", "cell", "power", "runner"})
        FindModel(name);
    Log::HoldOnThisThread(nullptr);
    // Nothing of a read that failed part-way is handed on.
    if (!out.error.empty())
        return GameContentRead::Failed(std::move(out.error), std::move(out.log));
    return out;
}

GameContentLoad::GameContentLoad(GameContentFiles f, Callback<void()> h,
                                 Callback<void(GameContentRead&)> whenReady)
    : files(std::move(f)), hold(std::move(h)), ready(std::move(whenReady)) {
    // Until the atlas arrives the splash draws with the built-in shapes, never reading the
    // atlas' files on the frame loop.
    if (!files.fontDir.empty()) FontAtlas::AwaitInstall(true);
    if (FileFetch::instance) {
        fetch = FileFetch::instance->Start(files.Paths(), false);
        fetchAttempts = 1;
    } else {
        StartReading();
    }
}

GameContentLoad::~GameContentLoad() {
    // The work writes into this object.
    if (task) task->Wait();
    if (atlasTask) atlasTask->Wait();
    if (!delivered && !files.fontDir.empty()) FontAtlas::AwaitInstall(false);
}

// The atlas is read on a task of its own: beside the rest on another thread natively, and in a
// browser task of its own on the web, so no splash frame waits for both.
void GameContentLoad::StartReading() {
    task = BackgroundTask::Start([this] {
        read = ReadGameContent(files);
        if (hold) hold();
    });
    if (files.fontDir.empty()) return;
    atlas = Failure("not read");
    atlasTask = BackgroundTask::Start([this] { atlas = FontAtlas::FromDirectory(files.fontDir); });
}

bool GameContentLoad::ReadingDone() const {
    return task->Done() && (!atlasTask || atlasTask->Done());
}

// Both reads are in: the atlas joins the rest, and without it (the interface would show no text
// at all) the load fails and keeps nothing.
void GameContentLoad::JoinAtlas() {
    if (!atlasTask) return;
    atlasTask.reset();
    if (!read.error.empty()) return;
    if (atlas) {
        read.atlas = std::move(atlas).Value();
    } else {
        read = GameContentRead::Failed("font atlas: " + atlas.Error(), std::move(read.log));
    }
    atlas = Failure("taken");
}

// The fetch has ended: reads what came, or gives up with the fetch's reason.
bool GameContentLoad::FetchArrived() {
    std::string error = fetch->Error();
    fetch.reset();
    if (!error.empty()) {
        read = GameContentRead::Failed(std::move(error));
        return false;
    }
    StartReading();
    return true;
}

bool GameContentLoad::Ready() {
    if (delivered) return true;
    if (fetch) {
        if (!fetch->Poll()) return false;
        if (!FetchArrived()) {
            Deliver();
            return true;
        }
    }
    if (!ReadingDone()) return false;
    JoinAtlas();
    // A fetched copy that does not parse (a body cut short on the way) is fetched again, and
    // nothing of the broken read is kept; its complaints are summed up in one line.
    if (FileFetch::instance && !read.error.empty() && fetchAttempts < kFetchAttempts) {
        Log::Info("Game data did not read (" + read.error + "); fetching it again");
        read = {};
        task.reset();
        fetch = FileFetch::instance->Start(files.Paths(), true);
        ++fetchAttempts;
        return false;
    }
    Deliver();
    return true;
}

void GameContentLoad::Wait() {
    while (!Ready()) {
        if (fetch) {
            // A target that fetches has no threads to block on: waiting here would never end.
            fetch.reset();
            read =
                GameContentRead::Failed("the game's data was waited for while still being fetched");
            Deliver();
            return;
        }
        task->Wait();
        if (atlasTask) atlasTask->Wait();
    }
}

void GameContentLoad::Deliver() {
    delivered = true;
    Log::Replay(read.log);
    read.log.clear();
    if (read.atlas) {
        FontAtlas::Install(std::move(*read.atlas));
        read.atlas.reset();
    } else if (!files.fontDir.empty()) {
        FontAtlas::AwaitInstall(false);
    }
    if (!read.error.empty() && FileFetch::instance) FileFetch::instance->ShowFailure(read.error);
    if (ready) ready(read);
}
