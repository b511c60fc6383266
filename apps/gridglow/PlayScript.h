// Scripted input for the game program (screenshots and checks): the scenario runner's script
// lines that a finger could play, through the same polling a finger uses.
//   {"wait": seconds}   {"tap": [x, y]}   {"tap": "nextButton"}
//   {"swipe": "up" | "down" | "left" | "right"}   {"press": [x, y]}   {"drag": [[x, y], ...]}
//   {"release": true}
// Positions are screen pixels, origin at the bottom left; a swipe drags 150 pixels from the
// screen centre over six physics steps; a tap on a control taps its centre on screen.
#pragma once

#include <deque>
#include <string>

#include "platform/app/headless/PointerScript.h"
#include "scenes/ScriptCommand.h"

class World;

class PlayScript {
  public:
    explicit PlayScript(World& world);

    // Reads every line; false with the first bad line's message. The runner's own commands
    // (select, solve, dump) are refused: the program plays only what a finger could.
    Result<void> Load(const std::string& text);
    // Called once per frame before it runs: starts the next commands once the previous ones
    // (pointer actions or waits) are done.
    void BeforeFrame(double dt);
    bool Done() const { return commands.empty() && pointer.Idle() && waitLeft <= 0; }

  private:
    PointerScript pointer;
    std::deque<ScriptCommand> commands;
    double waitLeft = 0;
};
