// The authoring scene: a camera over the editor's grid root, with the stage editor holding the
// game's templates, colour tables and camera table. It is built for editing, never for play.
#pragma once

#include <memory>

#include "scenes/SceneSettings.h"
#include "stage/StageData.h"

class StageEditor;
class World;

inline constexpr const char* kAuthoringSceneName = "StageEditor";

struct AuthoringSceneContent {
    GameSceneSettings settings;
    std::shared_ptr<StageData> stages;
    int openBuildingCount = 1;
};

// Marks the world as edited (not played) and builds the scene in it; answers the editor.
StageEditor* BuildAuthoringScene(World& world, const AuthoringSceneContent& content);
