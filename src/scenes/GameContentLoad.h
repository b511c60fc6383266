// The game scene's data, read and parsed away from the frame loop while the splash shows: the
// stage list, the board's and the interface's settings and layout, and the model catalogue.
// Only plain data crosses over; the scene's objects are made on the main thread afterwards.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/Log.h"
#include "platform/World.h"
#include "scenes/SceneSettings.h"
#include "stage/StageData.h"

class BackgroundTask;
struct InterfaceLayout;

struct GameContentFiles {
    std::string stagesPath, settingsPath, layoutPath, linksPath;
    bool withInterface = true; // false: the interface layout is not read
};

struct GameContentRead {
    std::string error; // the first file that could not be read, and why
    GameSceneSettings settings;
    std::shared_ptr<StageData> stages;
    std::set<int32_t> unplayable;
    std::shared_ptr<InterfaceLayout> layout;
    std::vector<LogLine> log; // written while reading, replayed on the main thread
};

// Safe on any thread: touches nothing but the files and what it returns.
GameContentRead ReadGameContent(const GameContentFiles& files);

class GameContentLoad : public ScenePreparation {
  public:
    // Starts reading at once. hold, when set, runs on the reading side after the files are read
    // (tests slow the load with it). ready runs once, on the main thread, with what was read.
    GameContentLoad(GameContentFiles files, std::function<void()> hold,
                    std::function<void(GameContentRead&)> ready);
    ~GameContentLoad() override;

    bool Ready() override;
    void Wait() override;

  private:
    void Deliver();

    GameContentRead read;
    std::function<void(GameContentRead&)> ready;
    std::shared_ptr<BackgroundTask> task;
    bool delivered = false;
};
