// The view a camera has of a board, for tests that find cells in a saved picture: the camera
// table's framing of a board size (the authoring scene), or the game's own framing of a stage
// between its interface bands on a screen of a given size.
#pragma once

#include <string>

#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "platform/gl/RenderView.h"
#include "scenes/GameApp.h"
#include "scenes/SceneSettings.h"

// `world` keeps the camera object alive while the view is used.
inline RenderView BoardView(World& world, const GameSceneSettings& s, int columns, int rows,
                            int width, int height) {
    SceneObject* camObj = world.CreateObject("Main Camera");
    auto* cam = camObj->AddComponent<Camera>();
    camObj->SetEulerAngles(s.cameraRotation);
    camObj->SetPosition(
        s.cameraSetting[static_cast<size_t>(columns)].cameraPos[static_cast<size_t>(rows)]);
    cam->orthographicSize =
        s.cameraSetting[static_cast<size_t>(columns)].cameraSize[static_cast<size_t>(rows)];
    return MakeRenderView(cam, width, height);
}

// The stage list played headless up to the board's build, and the game's camera read then.
inline RenderView GameBoardView(const std::string& stagesFile, int stage, int width, int height) {
    // The screen is set while no world is current, so the game's world starts with it.
    Screen::width = width;
    Screen::height = height;
    RenderView view;
    {
        GameOptions o;
        o.stagesPath = stagesFile;
        o.memoryPrefs = true;
        o.seed = 7;
        GameApp game(o);
        Prefs::SetInt("CurrentStageNum", stage);
        Prefs::SetInt("StageNum", stage);
        game.Start();
        game.AdvanceSeconds(1.0);
        view = MakeRenderView(Camera::main, width, height);
    }
    Screen::width = 1080;
    Screen::height = 1920;
    return view;
}
