// The view the game's camera has of a stage's board, as the board controller frames it between
// the interface's bands on a screen of the given size, for tests that find cells in a saved
// picture. The stage list is played headless up to the board's build.
#pragma once

#include <string>

#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Render.h"
#include "platform/gl/RenderView.h"
#include "scenes/GameApp.h"

inline RenderView BoardView(const std::string& stagesFile, int stage, int width, int height) {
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
