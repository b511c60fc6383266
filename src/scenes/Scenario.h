// The scenario runner (gridglow-sim, and tests that script the game the same way): plays the real
// game scene headless on the virtual clock, driven by a script of JSON lines, and prints what
// happens as JSON lines.
#pragma once

#include "base/Callback.h"
#include "base/Result.h"

#include <iosfwd>
#include <string>

#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "platform/app/headless/PointerScript.h"
#include "scenes/GameApp.h"
#include "scenes/ScriptCommand.h"

class Scenario {
  public:
    // linesBefore: script lines already read by an earlier run of the same script.
    Scenario(GameApp& app, std::ostream& out, int linesBefore = 0);
    ~Scenario();

    // Reads and plays the next script line (lines are counted from 1 across calls); refused with
    // a message naming the line and its command when it is bad or cannot be played.
    Result<void> RunLine(const std::string& line);
    // Plays one command, or says why it cannot be played.
    Result<void> Run(const ScriptCommand& c);
    // A {"restart": true} was played: the program ends this run's world and starts the
    // application again with the same data folder.
    bool RestartRequested() const { return restartRequested; }
    int LinesRead() const { return lineNumber; }
    // Prints a line with the current virtual time.
    void Emit(nlohmann::ordered_json obj);
    // Prints a log line; the runner also replays through it the lines of the game's start-up,
    // written before this runner listened.
    void EmitLog(LogLevel level, const std::string& text);

  private:
    using Play = Result<void> (Scenario::*)(const ScriptCommand&);
    static Play Handler(ScriptCommand::Kind kind);

    Result<void> PlayWait(const ScriptCommand& c);
    Result<void> PlayPointer(const ScriptCommand& c);
    Result<void> PlayTap(const ScriptCommand& c);
    Result<void> PlaySelect(const ScriptCommand& c);
    Result<void> PlaySolve(const ScriptCommand& c);
    Result<void> PlayDump(const ScriptCommand& c);
    Result<void> PlayClock(const ScriptCommand& c);
    Result<void> PlayRestart(const ScriptCommand& c);
    Result<void> PlayAppEvent(const ScriptCommand& c);

    void RunPointer();
    void EmitPost(const std::string& url, const std::string& type, const std::string& body);
    bool WaitFor(const Callback<bool()>& done, double limitSeconds);

    GameApp& app;
    std::ostream& out;
    PointerScript pointer;
    int lineNumber = 0;
    bool restartRequested = false;
    int logSink = 0, prefsListener = 0, eventListener = 0, hapticListener = 0, sceneListener = 0;
    int promoListener = 0, urlListener = 0;
};
