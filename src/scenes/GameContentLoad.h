// The game scene's data, read and parsed away from the frame loop while the splash shows: the
// stage list, the board's and the interface's settings and layout, the interface atlas and the
// model catalogue. Only plain data crosses over; the scene's objects (and the atlas' texture)
// are made on the main thread afterwards. Where the target must fetch files first (the
// browser), every file named here is fetched before any is read.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/Callback.h"
#include "base/Log.h"
#include "platform/World.h"
#include "platform/ui/Font.h"
#include "scenes/SceneSettings.h"
#include "stage/StageData.h"

class BackgroundTask;
class FileFetchJob;
struct InterfaceLayout;

struct GameContentFiles {
    std::string stagesPath, settingsPath, layoutPath, linksPath;
    bool withInterface = true; // false: the interface layout is not read
    // The folder of the baked interface atlas; empty: not read (one is in already).
    std::string fontDir;
    // Files the scene's own components read once it is built (the promotion list): not read
    // here, only fetched where the target fetches.
    std::vector<std::string> sceneFiles;

    // Every file named above that is used: what a fetching target brings in.
    std::vector<std::string> Paths() const;
};

struct GameContentRead {
    std::string error; // the first file that could not be read, and why
    GameSceneSettings settings;
    std::shared_ptr<StageData> stages;
    std::set<int32_t> unplayable;
    std::shared_ptr<InterfaceLayout> layout;
    std::optional<FontAtlas> atlas; // when fontDir was given (read by the load, beside this)
    std::vector<LogLine> log;       // written while reading, replayed on the main thread

    // A read that failed: its reason and the log written so far, nothing else of what was read.
    static GameContentRead Failed(std::string error, std::vector<LogLine> log = {}) {
        GameContentRead r;
        r.error = std::move(error);
        r.log = std::move(log);
        return r;
    }
};

// Everything but the atlas. Safe on any thread: touches nothing but the files and what it
// returns.
GameContentRead ReadGameContent(const GameContentFiles& files);

class GameContentLoad : public ScenePreparation {
  public:
    // Starts fetching or reading at once. hold, when set, runs on the reading side after the
    // files are read (tests slow the load with it). ready runs once, on the main thread, with
    // what was read; the atlas read is installed just before.
    GameContentLoad(GameContentFiles files, Callback<void()> hold,
                    Callback<void(GameContentRead&)> ready);
    ~GameContentLoad() override;

    bool Ready() override;
    void Wait() override;

    // Fetched copies that did not parse are fetched again, past the caches, this many times
    // in all before the load gives up.
    static constexpr int kFetchAttempts = 3;

  private:
    void StartReading();
    bool ReadingDone() const;
    void JoinAtlas();
    bool FetchArrived();
    void Deliver();

    GameContentFiles files;
    Callback<void()> hold;
    GameContentRead read;
    Callback<void(GameContentRead&)> ready;
    std::unique_ptr<FileFetchJob> fetch;
    int fetchAttempts = 0;
    std::shared_ptr<BackgroundTask> task, atlasTask;
    Result<FontAtlas> atlas = Failure("not read");
    bool delivered = false;
};
