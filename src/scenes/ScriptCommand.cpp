// The play-script reader: one JSON object per line, each holding one command.
#include "scenes/ScriptCommand.h"

#include <nlohmann/json.hpp>

#include "base/JsonReader.h"
#include "platform/app/headless/PointerScript.h"
#include "platform/services/CivilTime.h"

using json = nlohmann::json;
using Kind = ScriptCommand::Kind;

namespace {
struct Word {
    const char* name;
    Kind kind;
};
// Searched both ways: ParseScriptLine goes from name to kind, and Name() from kind to name. A kind
// without a row cannot be written in a script and shows as "?" in errors.
constexpr Word kWords[] = {
    {"wait", Kind::WAIT},       {"swipe", Kind::SWIPE},     {"press", Kind::PRESS},
    {"drag", Kind::DRAG},       {"release", Kind::RELEASE}, {"tap", Kind::TAP},
    {"select", Kind::SELECT},   {"solve", Kind::SOLVE},     {"dump", Kind::DUMP},
    {"restart", Kind::RESTART}, {"clock", Kind::CLOCK},     {"pause", Kind::PAUSE},
    {"focus", Kind::FOCUS},
};

bool ReadPoint(const json& j, Vec2& out) {
    // The size is checked before the elements are indexed. On false, out is left as it was.
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

constexpr double kLongestWaitSeconds = 3600;

// Fills the command's value; the empty string when it is good, else why not.
std::string ReadValue(ScriptCommand& c, const json& v) {
    switch (c.kind) {
    case Kind::WAIT:
        // Beyond an hour the virtual clock would step for days, or not at all once the number
        // of steps overflows.
        if (!v.is_number() || !(v.get<double>() >= 0 && v.get<double>() <= kLongestWaitSeconds))
            return "takes a number of seconds from 0 to 3600";
        c.seconds = v.get<double>();
        return "";
    case Kind::SWIPE: {
        // A value that is not text becomes an empty word, matches no direction and ends as NONE,
        // so a wrong type and a wrong word share one refusal. Case counts: "Up" is refused.
        std::string d = v.is_string() ? v.get<std::string>() : "";
        c.direction = d == "up"      ? SwapDirection::UP
                      : d == "down"  ? SwapDirection::DOWN
                      : d == "left"  ? SwapDirection::LEFT
                      : d == "right" ? SwapDirection::RIGHT
                                     : SwapDirection::NONE;
        if (c.direction == SwapDirection::NONE)
            return "takes \"up\", \"down\", \"left\" or \"right\"";
        return "";
    }
    case Kind::PRESS: {
        Vec2 p;
        if (!ReadPoint(v, p)) return "takes [x, y]";
        // Exactly one point is stored; QueuePointer takes points[0] without checking.
        c.points = {p};
        return "";
    }
    case Kind::DRAG:
        // A bare point is not a path: in [3, 4] each element is a number, so ReadPoint refuses it,
        // while [[3, 4]] is a drag of one point.
        if (!v.is_array() || v.empty()) return "takes a list of [x, y]";
        for (const auto& p : v) {
            Vec2 q;
            if (!ReadPoint(p, q)) return "takes a list of [x, y]";
            c.points.push_back(q);
        }
        return "";
    case Kind::TAP: {
        Vec2 p;
        // Only a non-empty name sets control, because an empty control is how IsPointerOnly and
        // QueuePointer recognise a tap at a point. An empty name falls through to ReadPoint and is
        // refused.
        if (v.is_string() && !v.get<std::string>().empty())
            c.control = v.get<std::string>();
        else if (ReadPoint(v, p))
            c.points = {p};
        else
            return "takes the name of a control or [x, y]";
        return "";
    }
    case Kind::SELECT:
        // The range is checked on the wide integer before it is narrowed to int below. A number
        // written as 2.0 is refused, since it is not stored as an integer.
        if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 1000)
            return "takes a pair number";
        c.pair = v.get<int>();
        return "";
    case Kind::RELEASE:
    case Kind::SOLVE:
    case Kind::DUMP:
        return ""; // the value is not read ({"release": true} by custom)
    case Kind::RESTART:
        // Only the kind is kept, so an accepted false would be indistinguishable from a real
        // restart.
        if (!v.is_boolean() || !v.get<bool>()) return "takes true";
        return "";
    case Kind::PAUSE:
    case Kind::FOCUS:
        if (!v.is_boolean()) return "takes true or false";
        c.on = v.get<bool>();
        return "";
    case Kind::CLOCK:
        return ""; // read from the whole line, below
    }
    return "";
}

// {"clock": "YYYY-MM-DDTHH:MM:SS", "tz": "ZONE"}, either part alone: the one command of two keys.
bool IsClockLine(const json& j) {
    // An object with "clock" or "tz" plus another key, such as "wait", is no clock line;
    // ParseScriptLine then refuses it for holding two commands.
    if (!j.is_object() || j.empty() || j.size() > 2) return false;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "clock" && it.key() != "tz") return false;
    return true;
}

std::string ReadClock(ScriptCommand& c, const json& j) {
    // Indexing a const json object with a missing key is not allowed, so each part is looked up
    // with contains first.
    if (j.contains("clock")) {
        int64_t ticks = 0;
        // The parse only checks the text: ticks is thrown away and the command keeps the time as
        // written.
        if (!j["clock"].is_string() || !CivilTime::ParseDateTime(j["clock"], ticks))
            return "\"clock\" takes a local time \"YYYY-MM-DDTHH:MM:SS\"";
        c.clock = j["clock"];
    }
    if (j.contains("tz")) {
        if (!j["tz"].is_string() || j["tz"].get<std::string>().empty())
            return "\"tz\" takes the name of a time zone";
        c.zone = j["tz"];
    }
    return "";
}
} // namespace

const char* ScriptCommand::Name() const {
    for (const Word& w : kWords)
        if (w.kind == kind) return w.name;
    return "?";
}

bool ScriptCommand::IsPointerOnly() const {
    switch (kind) {
    case Kind::WAIT:
    case Kind::SWIPE:
    case Kind::PRESS:
    case Kind::DRAG:
    case Kind::RELEASE:
        return true;
    case Kind::TAP:
        return control.empty();
    default:
        return false;
    }
}

std::string ScriptCommand::Error(const std::string& why) const {
    return "script line " + std::to_string(line) + " (" + Name() + "): " + why;
}

Result<std::optional<ScriptCommand>> ParseScriptLine(const std::string& text, int lineNumber) {
    // Success with an empty optional, so that ParseScript can tell a blank line from a failed one.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
        return std::optional<ScriptCommand>();
    // For faults found before the kind is known. ScriptCommand::Error would name the default kind
    // there and blame "wait".
    auto bad = [&](const std::string& why) {
        return Failure("script line " + std::to_string(lineNumber) + ": " + why);
    };
    json j = ParseJsonOrDiscarded(text);
    // Clock lines are taken first because one with both keys would fail the one-key test below.
    if (!j.is_discarded() && IsClockLine(j)) {
        ScriptCommand c;
        c.line = lineNumber;
        c.kind = Kind::CLOCK;
        std::string why = ReadClock(c, j);
        if (!why.empty()) return Failure(c.Error(why));
        return std::optional<ScriptCommand>(std::move(c));
    }
    if (j.is_discarded() || !j.is_object() || j.size() != 1)
        return bad("each line must be one JSON object with one command");
    auto first = j.begin(); // the iterator must outlive the key and value read from it
    const std::string name = first.key();
    ScriptCommand c;
    c.line = lineNumber;
    const Word* word = nullptr;
    for (const Word& w : kWords)
        if (name == w.name) word = &w;
    if (!word) return bad("unknown command \"" + name + "\"");
    c.kind = word->kind;
    std::string why = ReadValue(c, first.value());
    if (!why.empty()) return Failure(c.Error(why));
    return std::optional<ScriptCommand>(std::move(c));
}

Result<std::vector<ScriptCommand>> ParseScript(const std::string& text) {
    std::vector<ScriptCommand> commands;
    int number = 0;
    // The <= lets the text after the last newline be read as a line. For "a\n" (size 2) the second
    // pass starts at 2, reads an empty line and adds nothing; at then becomes 3 and the loop ends.
    // Empty text gives an empty list.
    for (size_t at = 0; at <= text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        // The number goes up for blank lines too, so errors point to the line as an editor counts
        // it.
        auto line = ParseScriptLine(text.substr(at, end - at), ++number);
        at = end + 1;
        if (!line) return Failure(line.Error());
        if (*line) commands.push_back(std::move(**line));
    }
    return commands;
}

Vec2 SwipeVector(SwapDirection d) {
    // A swipe up the screen moves a runner one row up, one to the right one column right.
    CellIndex step = StepOf(d);
    return {static_cast<float>(step.x), static_cast<float>(step.y)};
}

// Expects a command that came through ParseScriptLine, which guarantees the point that PRESS and
// TAP index. False means nothing was queued. WAIT gives false as well, although IsPointerOnly
// accepts it, so the caller has to do the waiting.
bool QueuePointer(const ScriptCommand& c, PointerScript& pointer) {
    switch (c.kind) {
    case Kind::SWIPE:
        pointer.FingerSwipe(SwipeVector(c.direction));
        return true;
    case Kind::PRESS:
        pointer.Press(c.points[0]);
        return true;
    case Kind::DRAG:
        pointer.Drag(c.points);
        return true;
    case Kind::RELEASE:
        pointer.Release();
        return true;
    case Kind::TAP:
        if (!c.control.empty()) return false;
        pointer.Press(c.points[0]);
        pointer.Release();
        return true;
    default:
        return false;
    }
}
