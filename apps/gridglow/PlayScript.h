// Scripted pointer input for the game program (screenshots and checks): JSON lines in the
// scenario runner's pointer vocabulary, played through the same polling a finger uses.
//   {"wait": seconds}   {"tap": [x, y]}   {"swipe": "up" | "down" | "left" | "right"}
//   {"press": [x, y]}   {"drag": [[x, y], ...]}   {"release": true}
// Positions are screen pixels, origin at the bottom left; a swipe drags 150 pixels from the
// screen centre over six physics steps.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "platform/app/headless/PointerScript.h"

class World;

class PlayScript {
  public:
    explicit PlayScript(World& world);

    // Reads every line; false with the first bad line's message.
    bool Load(const std::string& text, std::string& error);
    // Called once per frame before it runs: starts the next commands once the previous ones
    // (pointer actions or waits) are done.
    void BeforeFrame(double dt);
    bool Done() const { return commands.empty() && pointer.Idle() && waitLeft <= 0; }

  private:
    struct Command {
        std::string kind;
        std::vector<Vec2> points;
        double seconds = 0;
    };
    PointerScript pointer;
    std::deque<Command> commands;
    double waitLeft = 0;
};
