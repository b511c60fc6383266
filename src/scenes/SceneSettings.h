// The designers' settings of the game scene, read from assets/scenes/game.json.
#pragma once

#include <string>
#include <vector>

#include "base/Result.h"
#include "board/ObjectPrefab.h"
#include "platform/Ease.h"
#include "platform/Math.h"

struct GameManagerSettings {
    int callStageNum = 0;
    bool videoRecordMode = false;
    bool lineRedererMode = true;
    bool usePostProcessing = false;
    bool showFrameRate = false; // the frame-rate label along the top of the screen
    friend bool operator==(const GameManagerSettings&, const GameManagerSettings&) = default;
};

struct GameSceneSettings {
    float cellSpacing = 2.0f;
    float boardStartZ = 40.0f;
    float runnerScale = 3.0f;
    Vec3 cameraRotation{55, 0, 0};
    Color floorColor{0.23f, 0.29f, 0.42f, 1};
    std::vector<Color> colors, playerColors, lineColors, selectedColors, BG_Color, lakeColor;
    std::vector<std::string> buildingModels, obstacleModels;
    float pointerMoveRange = 3.5f;
    bool playerControlMode = true;
    int TrailLendererLayerCount = 0;
    Curve animCurve = Curve::Linear();
    GameManagerSettings gameManager;
    std::vector<CameraSetting> cameraSetting;
    friend bool operator==(const GameSceneSettings&, const GameSceneSettings&) = default;
};

// Faults read "scene settings: <field path>: <what>". The baked form (scenes/SceneSettingsBake.h)
// is read as the settings it holds; a build that ships only baked data reads only that form.
Result<GameSceneSettings> LoadGameSceneSettings(const std::string& path);
Result<GameSceneSettings> ParseGameSceneSettings(const std::string& text);
