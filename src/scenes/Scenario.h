// The scenario runner (gridglow-sim, and tests that script the game the same way): plays the real
// game scene headless on the virtual clock, driven by a script of JSON lines, and prints what
// happens as JSON lines.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/app/headless/PointerScript.h"
#include "scenes/GameApp.h"
#include "scenes/ScriptCommand.h"

class Scenario {
  public:
    Scenario(GameApp& app, std::ostream& out);
    ~Scenario();

    // Reads and plays the next script line (lines are counted from 1 across calls); false with
    // a message naming the line and its command when it is bad or cannot be played.
    bool RunLine(const std::string& line, std::string& error);
    // Plays one command; false with a message when it cannot be played.
    bool Run(const ScriptCommand& c, std::string& error);
    // Prints a line with the current virtual time.
    void Emit(nlohmann::ordered_json obj);

  private:
    using Play = bool (Scenario::*)(const ScriptCommand&, std::string&);
    static Play Handler(ScriptCommand::Kind kind);

    bool PlayWait(const ScriptCommand& c, std::string& error);
    bool PlayPointer(const ScriptCommand& c, std::string& error);
    bool PlayTap(const ScriptCommand& c, std::string& error);
    bool PlaySelect(const ScriptCommand& c, std::string& error);
    bool PlaySolve(const ScriptCommand& c, std::string& error);
    bool PlayDump(const ScriptCommand& c, std::string& error);
    bool PlayAppEvent(const ScriptCommand& c, std::string& error);

    void RunPointer();
    bool WaitFor(const std::function<bool()>& done, double limitSeconds);

    GameApp& app;
    std::ostream& out;
    PointerScript pointer;
    int lineNumber = 0;
    int logSink = 0, prefsListener = 0, eventListener = 0, hapticListener = 0, sceneListener = 0;
};
