// The game scene, built in code from its settings: game state, interface, camera, background,
// the 200 pre-placed cells, the celebration effects and the board controller.
#pragma once

#include <memory>
#include <set>

#include "base/Callback.h"
#include "scenes/SceneSettings.h"
#include "stage/StageData.h"

class World;

struct GameSceneContent {
    GameSceneSettings settings;
    std::shared_ptr<StageData> stages;
    std::set<int32_t> unplayable;
    // Builds the interface object of the scene (created after the game state, before the board).
    Callback<void(World&)> buildInterface;
};

inline constexpr int kGameSceneIndex = 1;
inline constexpr const char* kGameSceneName = "Game";

void BuildGameScene(World& world, const GameSceneContent& content);
