// Reads and writes the stage list asset with nlohmann::json, without exceptions: every type is
// tested before it is read, so a malformed file is refused, never thrown over.
#include "stage/StageFile.h"

#include "base/TextFile.h"
#include "stage/StageFileScan.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

using nlohmann::json;

namespace {

// Walks one record, remembering the first fault and where it was.
class Reader {
  public:
    std::string error;

    bool Failed() const { return !error.empty(); }
    void Fail(const std::string& where, const std::string& what) {
        if (error.empty()) error = where + ": " + what;
    }

    std::optional<int32_t> Int(const json& v, const std::string& where) {
        if (!v.is_number_integer()) {
            Fail(where, "expected an integer");
            return std::nullopt;
        }
        if (v.is_number_unsigned()) {
            if (v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
                Fail(where, "integer out of range");
                return std::nullopt;
            }
            return static_cast<int32_t>(v.get<uint64_t>());
        }
        const int64_t i = v.get<int64_t>();
        if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) {
            Fail(where, "integer out of range");
            return std::nullopt;
        }
        return static_cast<int32_t>(i);
    }

    std::optional<CellIndex> Cell(const json& v, const std::string& where) {
        if (!v.is_array() || v.size() != 2) {
            Fail(where, "expected [x, y]");
            return std::nullopt;
        }
        auto x = Int(v[0], where + "[0]");
        auto y = Int(v[1], where + "[1]");
        if (!x || !y) return std::nullopt;
        return CellIndex{*x, *y};
    }

    std::vector<CellIndex> Cells(const json& v, const std::string& where) {
        std::vector<CellIndex> out;
        if (!v.is_array()) {
            Fail(where, "expected a list of [x, y]");
            return out;
        }
        for (size_t i = 0; i < v.size() && !Failed(); ++i)
            if (auto c = Cell(v[i], where + "[" + std::to_string(i) + "]")) out.push_back(*c);
        return out;
    }

    const json* Field(const json& obj, const char* name, const std::string& where) {
        auto it = obj.find(name);
        if (it == obj.end()) {
            Fail(where, std::string("missing field \"") + name + "\"");
            return nullptr;
        }
        return &*it;
    }

    std::vector<DirectionChanger> Changers(const json& v, const std::string& where) {
        std::vector<DirectionChanger> out;
        if (!v.is_array()) {
            Fail(where, "expected a list of {\"direction\", \"index\"}");
            return out;
        }
        for (size_t i = 0; i < v.size() && !Failed(); ++i) {
            const std::string at = where + "[" + std::to_string(i) + "]";
            if (!v[i].is_object()) {
                Fail(at, "expected {\"direction\": NAME, \"index\": [x, y]}");
                break;
            }
            if (!OnlyFields(v[i], {"direction", "index"}, at)) break;
            const json* d = Field(v[i], "direction", at);
            const json* c = Field(v[i], "index", at);
            if (!d || !c) break;
            std::optional<SwapDirection> dir;
            if (d->is_string()) dir = ParseSwapDirection(d->get<std::string>());
            if (!dir) {
                Fail(at + ".direction", "expected one of NONE, UP, RIGHT, DOWN, LEFT");
                break;
            }
            if (auto cell = Cell(*c, at + ".index")) out.emplace_back(*dir, *cell);
        }
        return out;
    }

    std::vector<Teleport> Teleports(const json& v, const std::string& where) {
        std::vector<Teleport> out;
        if (!v.is_array()) {
            Fail(where, "expected a list of {\"index\", \"exitIndex\"}");
            return out;
        }
        for (size_t i = 0; i < v.size() && !Failed(); ++i) {
            const std::string at = where + "[" + std::to_string(i) + "]";
            if (!v[i].is_object()) {
                Fail(at, "expected {\"index\": [x, y], \"exitIndex\": [x, y]}");
                break;
            }
            if (!OnlyFields(v[i], {"index", "exitIndex"}, at)) break;
            const json* c = Field(v[i], "index", at);
            const json* e = Field(v[i], "exitIndex", at);
            if (!c || !e) break;
            auto cell = Cell(*c, at + ".index");
            auto exit = Cell(*e, at + ".exitIndex");
            if (cell && exit) out.emplace_back(*cell, *exit);
        }
        return out;
    }

    // A misspelt field would otherwise be dropped without a word on the next save.
    bool OnlyFields(const json& obj, std::initializer_list<const char*> names,
                    const std::string& where) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool known = false;
            for (const char* n : names)
                known = known || it.key() == n;
            if (!known) {
                Fail(where, "unknown field \"" + it.key() + "\"");
                return false;
            }
        }
        return true;
    }

    StagePtr Record(const json& v, const std::string& where) {
        if (!v.is_object()) {
            Fail(where, "expected a stage record object");
            return nullptr;
        }
        if (!OnlyFields(v,
                        {"stageNumber", "mapSize", "colorCount", "powersIndex", "buildingIndex",
                         "obstacleIndex", "emptyIndex", "directionChangerIndex", "teleportIndex",
                         "coinIndex"},
                        where))
            return nullptr;
        auto s = std::make_shared<Stage>();
        auto field = [&](const char* name) { return Field(v, name, where); };
        auto at = [&](const char* name) { return where + "." + name; };
        if (const json* f = field("stageNumber"))
            if (auto n = Int(*f, at("stageNumber"))) s->stageNumber = *n;
        if (const json* f = field("mapSize"))
            if (auto m = Cell(*f, at("mapSize"))) s->mapSize = *m;
        if (const json* f = field("colorCount"))
            if (auto n = Int(*f, at("colorCount"))) s->colorCount = *n;
        if (const json* f = field("powersIndex")) s->powersIndex = Cells(*f, at("powersIndex"));
        if (const json* f = field("buildingIndex"))
            s->buildingIndex = Cells(*f, at("buildingIndex"));
        if (const json* f = field("obstacleIndex"))
            s->obstacleIndex = Cells(*f, at("obstacleIndex"));
        if (const json* f = field("emptyIndex")) s->emptyIndex = Cells(*f, at("emptyIndex"));
        if (const json* f = field("directionChangerIndex"))
            s->directionChangerIndex = Changers(*f, at("directionChangerIndex"));
        if (const json* f = field("teleportIndex"))
            s->teleportIndex = Teleports(*f, at("teleportIndex"));
        if (const json* f = field("coinIndex")) s->coinIndex = Cells(*f, at("coinIndex"));
        return Failed() ? nullptr : s;
    }
};

std::string CellText(CellIndex c) {
    return "[" + std::to_string(c.x) + ", " + std::to_string(c.y) + "]";
}

std::string CellsText(const std::vector<CellIndex>& cells) {
    std::string out = "[";
    for (size_t i = 0; i < cells.size(); ++i)
        out += (i ? ", " : "") + CellText(cells[i]);
    return out + "]";
}

} // namespace

StageFileLoad ParseStageList(std::string_view text) {
    StageFileLoad out;
    out.error = ScanStageFileText(text);
    if (!out.error.empty()) return out;
    const json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        out.error = "not a JSON text";
        return out;
    }
    if (!doc.is_object()) {
        out.error = "expected an object with \"version\" and \"stages\"";
        return out;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != "version" && it.key() != "stages") {
            out.error = "unknown field \"" + it.key() + "\"";
            return out;
        }
    }
    auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer()) {
        out.error = "missing or non-integer \"version\"";
        return out;
    }
    // An unsigned number beyond the signed range would read back negative.
    const std::string versionText = version->is_number_unsigned()
                                        ? std::to_string(version->get<uint64_t>())
                                        : std::to_string(version->get<int64_t>());
    if (version->is_number_unsigned() ? version->get<uint64_t>() != kStageFileVersion
                                      : version->get<int64_t>() != kStageFileVersion) {
        out.error = "stage list version " + versionText +
                    " is not supported (this build reads version " +
                    std::to_string(kStageFileVersion) + ")";
        return out;
    }
    auto stages = doc.find("stages");
    if (stages == doc.end() || !stages->is_array()) {
        out.error = "missing \"stages\" list";
        return out;
    }
    Reader reader;
    // Records are appended in file order; AddStageInfo would reorder them by number.
    std::vector<StagePtr> records;
    for (size_t i = 0; i < stages->size(); ++i) {
        StagePtr s = reader.Record((*stages)[i], "stages[" + std::to_string(i) + "]");
        if (!s) {
            out.error = reader.error;
            return out;
        }
        records.push_back(std::move(s));
    }
    out.data = StageData::FromRecords(std::move(records));
    out.ok = true;
    return out;
}

StageFileLoad LoadStageFile(const std::string& path) {
    std::string text;
    std::string why;
    if (!ReadTextFile(path, text, &why)) {
        StageFileLoad out;
        out.error = "cannot read " + path;
        if (why == "is not a regular file") out.error += ": not a regular file";
        return out;
    }
    StageFileLoad out = ParseStageList(text);
    if (!out.ok) out.error = path + ": " + out.error;
    return out;
}

std::string FormatStageList(const StageData& data) {
    std::string out =
        "{\n  \"version\": " + std::to_string(kStageFileVersion) + ",\n  \"stages\": [";
    const auto& stages = data.Stages();
    for (size_t i = 0; i < stages.size(); ++i) {
        const Stage& s = *stages[i];
        std::string changers = "[";
        for (size_t j = 0; j < s.directionChangerIndex.size(); ++j) {
            const DirectionChanger& d = s.directionChangerIndex[j];
            changers += std::string(j ? ", " : "") + "{\"direction\": \"" +
                        std::string(ToString(d.direction)) + "\", \"index\": " + CellText(d.index) +
                        "}";
        }
        changers += "]";
        std::string teleports = "[";
        for (size_t j = 0; j < s.teleportIndex.size(); ++j) {
            const Teleport& t = s.teleportIndex[j];
            teleports += std::string(j ? ", " : "") + "{\"index\": " + CellText(t.index) +
                         ", \"exitIndex\": " + CellText(t.exitIndex) + "}";
        }
        teleports += "]";
        out += std::string(i ? "," : "") + "\n    {\n";
        out += "      \"stageNumber\": " + std::to_string(s.stageNumber) + ",\n";
        out += "      \"mapSize\": " + CellText(s.mapSize) + ",\n";
        out += "      \"colorCount\": " + std::to_string(s.colorCount) + ",\n";
        out += "      \"powersIndex\": " + CellsText(s.powersIndex) + ",\n";
        out += "      \"buildingIndex\": " + CellsText(s.buildingIndex) + ",\n";
        out += "      \"obstacleIndex\": " + CellsText(s.obstacleIndex) + ",\n";
        out += "      \"emptyIndex\": " + CellsText(s.emptyIndex) + ",\n";
        out += "      \"directionChangerIndex\": " + changers + ",\n";
        out += "      \"teleportIndex\": " + teleports + ",\n";
        out += "      \"coinIndex\": " + CellsText(s.coinIndex) + "\n";
        out += "    }";
    }
    out += stages.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

StageFileSave SaveStageFile(const std::string& path, const StageData& data) {
    StageFileSave out;
    const std::string text = FormatStageList(data);
    // Written beside the target and renamed over it, so a failed write leaves the old list.
    const std::string temp = path + ".saving";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        if (!file) {
            out.error = "cannot write " + temp;
            return out;
        }
        file << text;
        file.flush();
        if (!file) {
            out.error = "writing " + temp + " failed";
            std::remove(temp.c_str());
            return out;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        out.error = "cannot replace " + path;
        std::remove(temp.c_str());
        return out;
    }
    out.ok = true;
    return out;
}
