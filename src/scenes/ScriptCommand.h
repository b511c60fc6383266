// One command of a play script (a JSON object on one line), and the one reader of that
// vocabulary used by the scenario runner, the game program's --script and the tests.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/Result.h"
#include "platform/Math.h"
#include "stage/Stage.h"

class PointerScript;

struct ScriptCommand {
    enum class Kind { WAIT, SWIPE, PRESS, DRAG, RELEASE, TAP, SELECT, SOLVE, DUMP, RESTART, CLOCK };
    Kind kind = Kind::WAIT;
    int line = 0; // the script line it came from, counting from 1

    double seconds = 0;                            // WAIT
    SwapDirection direction = SwapDirection::NONE; // SWIPE
    std::vector<Vec2> points;                      // PRESS (one), DRAG, TAP at a point (one)
    std::string control;                           // TAP on a control, by name
    int pair = 0;                                  // SELECT
    std::string clock, zone; // CLOCK: the local wall clock and the zone to move to (either empty)

    // The command's name as a script writes it ("swipe").
    const char* Name() const;
    // True for the commands that only move the pointer (and wait): what any player can do.
    bool IsPointerOnly() const;
    // "script line 3 (swipe): why": how every error about this command is worded.
    std::string Error(const std::string& why) const;
};

// Reads one script line. A blank line gives no command and no error; a bad line is refused with
// its number and, when it has one, its command.
Result<std::optional<ScriptCommand>> ParseScriptLine(const std::string& text, int lineNumber);

// Reads every line of a script; stops at the first bad one.
Result<std::vector<ScriptCommand>> ParseScript(const std::string& text);

// The screen direction of a swipe (unit length; +y is up on screen).
Vec2 SwipeVector(SwapDirection d);

// Queues a pointer command (swipe, press, drag, release, tap at a point) on the pointer; false
// for any other command, which the caller plays itself.
bool QueuePointer(const ScriptCommand& c, PointerScript& pointer);
