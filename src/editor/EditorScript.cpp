// Reading and running the editor's script lines.
#include "editor/EditorScript.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "editor/EditorSession.h"
#include "editor/StageEditor.h"
#include "pieces/Tile.h"
#include "platform/Random.h"

namespace {
using Json = nlohmann::json;

// Reads into a wider type first, so that 3000000000 is refused instead of wrapping round in an
// int. A number written as 3.0 is refused as well, and on failure out keeps its value.
bool Int(const Json& j, int& out) {
    if (!j.is_number_integer()) return false;
    const auto v = j.get<long long>();
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

bool Cell(const Json& j, CellIndex& out) {
    return j.is_array() && j.size() == 2 && Int(j[0], out.x) && Int(j[1], out.y);
}

// One line; empty on success, else why not.
std::string RunLine(EditorSession& session, const Json& j) {
    // The key present picks the command: "op" first, then "set", then "cell"; anything else must
    // be a one-key command. Refusing an empty object here is what lets j.begin() be read further
    // down.
    if (!j.is_object() || j.empty()) return "expected an object";
    StageEditor& editor = session.Editor();
    if (j.contains("op")) {
        if (!j["op"].is_string()) return "\"op\" must name an operation";
        const std::string op = j["op"].get<std::string>();
        int stage = 0, other = 0;
        // An unknown name also gives 0, so with no arguments it gets as far as Run, which rejects
        // it.
        const int wanted = EditorSession::StageArguments(op);
        // Any key the operation does not take stops the line before anything has run. A known key
        // with a bad value falls through to the same message, as with "stage": "5".
        for (const auto& [key, value] : j.items()) {
            if (key == "op") continue;
            if (key == "stage" && wanted >= 1 && Int(value, stage)) continue;
            if (key == "with" && wanted == 2 && Int(value, other)) continue;
            return "\"" + key + "\" is not an argument of " + op;
        }
        // Without this, a left-out number would run as stage 0.
        if ((wanted >= 1 && !j.contains("stage")) || (wanted == 2 && !j.contains("with")))
            return op + " needs " + (wanted == 2 ? "\"stage\" and \"with\"" : "\"stage\"");
        return session.Run(op, stage, other) ? "" : "unknown operation \"" + op + "\"";
    }
    if (j.contains("set")) {
        if (j.size() != 1 || !j["set"].is_object()) return "\"set\" takes an object of fields";
        // Fields are stored as they are met, so the ones before a bad field stay set. This changes
        // the editor's settings and leaves the cells alone.
        for (const auto& [key, value] : j["set"].items()) {
            bool ok = false;
            if (key == "mapSize")
                ok = Cell(value, editor.mapSize);
            else if (key == "colorCount")
                ok = Int(value, editor.colorCount);
            else if (key == "openBuildingCount")
                ok = Int(value, editor.openBuildingCount);
            else if (key == "stageNum")
                ok = Int(value, editor.stageNum);
            else
                return "unknown field \"" + key + "\"";
            if (!ok) return "bad value for \"" + key + "\"";
        }
        return "";
    }
    if (j.contains("cell")) {
        CellIndex at;
        if (!Cell(j["cell"], at)) return "\"cell\" must be [x, y]";
        const Tile* tile = editor.CellAt(at);
        if (!tile) return "no cell at [" + std::to_string(at.x) + ", " + std::to_string(at.y) + "]";
        // Starts from the cell's current state, so a power of pair 2 given just "tileInfo":
        // "BUILDING" becomes the building of pair 2. The fields go into this copy, and the cell is
        // edited once all of them have passed, so a bad field leaves it untouched.
        CellState s = CellInspector::Read(*tile);
        for (const auto& [key, value] : j.items()) {
            bool ok = true;
            if (key == "cell") continue;
            if (key == "tileInfo") {
                auto kind =
                    value.is_string() ? ParseTileInfo(value.get<std::string>()) : std::nullopt;
                ok = kind.has_value();
                if (ok) s.tileInfo = *kind;
            } else if (key == "direction") {
                auto d =
                    value.is_string() ? ParseSwapDirection(value.get<std::string>()) : std::nullopt;
                ok = d.has_value();
                if (ok) s.directionChanger = *d;
            } else if (key == "num") {
                ok = Int(value, s.num);
            } else if (key == "exit") {
                ok = Cell(value, s.teleportExitIndex);
            } else if (key == "coin") {
                ok = value.is_boolean();
                if (ok) s.hasCoin = value.get<bool>();
            } else {
                return "unknown cell field \"" + key + "\"";
            }
            if (!ok) return "bad value for \"" + key + "\"";
        }
        // The result can be dropped: an edit fails just when the grid has no such cell, and that
        // was ruled out above.
        session.EditCell(at, s);
        return "";
    }
    if (j.size() != 1) return "one command to a line";
    const std::string key = j.begin().key();
    const Json& value = j.begin().value();
    if (key == "seed") {
        int seed = 0;
        // Int must run first, as the sign test reads what it stored. A negative seed would turn
        // into a huge unsigned one in the cast below.
        if (!Int(value, seed) || seed < 0) return "\"seed\" takes a whole number";
        Random::Seed(static_cast<uint64_t>(seed));
        return "";
    }
    // The value is tested before the name, so {"undo": false} is an error, not a line that does
    // nothing.
    if (!value.is_boolean() || !value.get<bool>()) return "\"" + key + "\" takes true";
    if (key == "undo") return session.Undo() ? "" : "nothing to undo";
    if (key == "redo") return session.Redo() ? "" : "nothing to redo";
    if (key == "write") return session.WriteList() ? "" : "the list could not be written";
    return "unknown command \"" + key + "\"";
}
} // namespace

bool RunEditorScript(EditorSession& session, const std::string& text, std::string& error) {
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // With exceptions turned off, text that does not parse comes back as a discarded value,
        // which becomes an ordinary line error. Each command has to fit on one line, since lines
        // are parsed one by one.
        Json j = Json::parse(line, nullptr, false);
        std::string why = j.is_discarded() ? "not JSON" : RunLine(session, j);
        if (!why.empty()) {
            // Blank lines are counted too, so the number matches the one a text editor shows.
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
    }
    return true;
}
