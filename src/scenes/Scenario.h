// The scenario runner (gridglow-sim, and tests that script the game the same way): plays the real
// game scene headless on the virtual clock, driven by a script of JSON lines, and prints what
// happens as JSON lines.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/app/headless/PointerScript.h"
#include "scenes/GameApp.h"

class Scenario {
  public:
    Scenario(GameApp& app, std::ostream& out);
    ~Scenario();

    // Runs one script line; false with a message when the line is not a command.
    bool RunLine(const std::string& line, std::string& error);
    // Prints a line with the current virtual time.
    void Emit(nlohmann::ordered_json obj);
    // Prints a log line; the runner also replays through it the lines of the game's start-up,
    // written before this runner listened.
    void EmitLog(LogLevel level, const std::string& text);

  private:
    bool Swipe(const std::string& dir, std::string& error);
    void RunPointer();
    void Wait(double seconds);
    bool Solve(std::string& error);
    bool Tap(const std::string& name, std::string& error);
    bool WaitFor(const std::function<bool()>& done, double limitSeconds);

    GameApp& app;
    std::ostream& out;
    PointerScript pointer;
    std::vector<int> handles; // log, prefs, events, haptics, scene listeners
    int logSink = 0, prefsListener = 0, eventListener = 0, hapticListener = 0, sceneListener = 0;
};

// A colour as the dump writes it, "#rrggbb".
std::string HexColor(Color c);

nlohmann::ordered_json DumpGame();
// The interface part of the dump (empty when the interface is a stand-in).
nlohmann::ordered_json DumpInterface();
