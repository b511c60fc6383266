// Reads the stage list asset with the field reader, without exceptions: every type is tested
// before it is read, so a malformed file is refused with the path of its first fault.
#include "stage/StageFile.h"

#include "base/BakedFile.h"
#include "base/JsonReader.h"
#include "base/TextFile.h"
#include "stage/StageBake.h"
#include "stage/StageFileScan.h"

#include <cstdio>
#include <fstream>
#include <optional>

namespace {

// Reads a two-element array, first element as x and second as y. The size is settled before any
// element is indexed, so f[0] and f[1] exist by the time they are read; a third element is refused
// rather than ignored.
std::optional<CellIndex> Cell(JsonField f) {
    if (!f.ExpectArray("expected [x, y]")) return std::nullopt;
    if (f.Size() != 2) {
        f.Fail("expected [x, y]");
        return std::nullopt;
    }
    auto x = f[0].Int();
    auto y = f[1].Int();
    if (!x || !y) return std::nullopt;
    return CellIndex{*x, *y};
}

// Reads one changer object and gives nothing as soon as a part is unusable. ReadList calls it for
// each element of directionChangerIndex, so the faults it reports carry the path of that element.
std::optional<DirectionChanger> Changer(JsonField at) {
    if (!at.ExpectObject("expected {\"direction\": NAME, \"index\": [x, y]}") ||
        !at.OnlyFields({"direction", "index"}))
        return std::nullopt;
    // Presence is tested before Node() is used, because the lines below dereference the node.
    JsonField d = at.Required("direction");
    if (!d.Present()) return std::nullopt;
    std::optional<SwapDirection> dir;
    // The name is fetched only from a string node: the JSON library throws on get<std::string>()
    // for other types, and this reader promises not to throw. A direction of 3 therefore leaves
    // dir empty and gets the same message as an unknown name.
    if (d.Node()->is_string()) dir = ParseSwapDirection(d.Node()->get<std::string>());
    if (!dir) {
        d.Fail("expected one of NONE, UP, RIGHT, DOWN, LEFT");
        return std::nullopt;
    }
    auto cell = Cell(at.Required("index"));
    if (!cell) return std::nullopt;
    return DirectionChanger(*dir, *cell);
}

// Reads one teleport as two cells. Only the shape is tested here; whether the cells lie on the
// board or differ from each other is not looked at.
std::optional<Teleport> TeleportAt(JsonField at) {
    if (!at.ExpectObject("expected {\"index\": [x, y], \"exitIndex\": [x, y]}") ||
        !at.OnlyFields({"index", "exitIndex"}))
        return std::nullopt;
    auto cell = Cell(at.Required("index"));
    auto exit = Cell(at.Required("exitIndex"));
    if (!cell || !exit) return std::nullopt;
    return Teleport(*cell, *exit);
}

// The five plain cell lists of a record share this helper, which hands Cell to ReadList as the
// element reader, so they accept the same shape and give the same message.
void Cells(JsonField f, std::vector<CellIndex>& out) {
    ReadList(f, out, Cell, "expected a list of [x, y]");
}

// Every field is required, and a misspelt one would otherwise be dropped without a word on the
// next save.
StagePtr Record(JsonField v) {
    if (!v.ExpectObject("expected a stage record object") ||
        !v.OnlyFields({"stageNumber", "mapSize", "colorCount", "powersIndex", "buildingIndex",
                       "obstacleIndex", "emptyIndex", "directionChangerIndex", "teleportIndex",
                       "coinIndex"}))
        return nullptr;
    // The record starts with the defaults of Stage, and a field that cannot be read keeps its
    // default while the remaining fields are still visited. A non-null result is therefore no
    // proof of success: the caller has to ask the reader whether a fault was recorded.
    auto s = std::make_shared<Stage>();
    auto field = [&](const char* name) { return v.Required(name); };
    if (JsonField f = field("stageNumber"); f.Present())
        if (auto n = f.Int()) s->stageNumber = *n;
    // The map size is written like a cell, so [5, 7] gives x 5 and y 7.
    if (JsonField f = field("mapSize"); f.Present())
        if (auto m = Cell(f)) s->mapSize = *m;
    if (JsonField f = field("colorCount"); f.Present())
        if (auto n = f.Int()) s->colorCount = *n;
    if (JsonField f = field("powersIndex"); f.Present()) Cells(f, s->powersIndex);
    if (JsonField f = field("buildingIndex"); f.Present()) Cells(f, s->buildingIndex);
    if (JsonField f = field("obstacleIndex"); f.Present()) Cells(f, s->obstacleIndex);
    if (JsonField f = field("emptyIndex"); f.Present()) Cells(f, s->emptyIndex);
    if (JsonField f = field("directionChangerIndex"); f.Present())
        ReadList(f, s->directionChangerIndex, Changer,
                 "expected a list of {\"direction\", \"index\"}");
    if (JsonField f = field("teleportIndex"); f.Present())
        ReadList(f, s->teleportIndex, TeleportAt, "expected a list of {\"index\", \"exitIndex\"}");
    if (JsonField f = field("coinIndex"); f.Present()) Cells(f, s->coinIndex);
    return s;
}

// Writes the [x, y] form that Cell reads, so x 2 and y 5 become "[2, 5]". The two must change
// together.
std::string CellText(CellIndex c) {
    return "[" + std::to_string(c.x) + ", " + std::to_string(c.y) + "]";
}

// The separator goes before every cell but the first. Two cells give "[[0, 1], [2, 3]]" and an
// empty list gives "[]", which still satisfies the rule that the field is present.
std::string CellsText(const std::vector<CellIndex>& cells) {
    std::string out = "[";
    for (size_t i = 0; i < cells.size(); ++i)
        out += (i ? ", " : "") + CellText(cells[i]);
    return out + "]";
}

} // namespace

Result<StageData> ParseStageList(std::string_view text) {
    // A baked list leaves the function here; the scan, the version test and the field checks below
    // apply to JSON text only.
    if (LooksBaked(text)) {
        auto baked = ReadBakedStageList(text);
        if (!baked) return Failure(baked.Error());
        return std::move(baked->data);
    }
    // Syntax errors with their line and column, and keys written twice, before the reader.
    if (std::string fault = ScanStageFileText(text); !fault.empty()) return Failure(fault);
    auto doc = ParseJson(text);
    if (!doc) return Failure(doc.Error());
    // The fields taken from this reader report their faults to it, which is why the failures below
    // return reader.Error() whichever helper found the problem.
    JsonReader reader(doc.Value());
    JsonField root = reader.Root();
    if (!root.ExpectObject("expected an object with \"version\" and \"stages\"") ||
        !root.OnlyFields({"version", "stages"}))
        return Failure(reader.Error());
    // The version is settled before any record is read, so a list of another version is refused
    // for its version and not for some record field that happens to differ.
    auto version = root.Required("version").Int();
    if (!version) return Failure(reader.Error());
    if (*version != kStageFileVersion)
        return Failure("stage list version " + std::to_string(*version) +
                       " is not supported (this build reads version " +
                       std::to_string(kStageFileVersion) + ")");
    JsonField stages = root.Required("stages");
    if (!stages.ExpectArray()) return Failure(reader.Error());
    // Records are appended in file order; AddStageInfo would reorder them by number.
    std::vector<StagePtr> records;
    for (size_t i = 0; i < stages.Size(); ++i) {
        StagePtr s = Record(stages[i]);
        // Tested after each record, since Record can return a partly filled one. The first fault
        // ends the load and the records gathered so far are dropped, so a caller gets the whole
        // list or none of it.
        if (!reader.Ok()) return Failure(reader.Error());
        records.push_back(std::move(s));
    }
    return StageData::FromRecords(std::move(records));
}

// Only the "not a regular file" reason is passed on; any other failure is reported as the bare
// "cannot read PATH".
Result<std::string> ReadStageFileBytes(const std::string& path) {
    std::string text;
    std::string why;
    if (!ReadTextFile(path, text, &why))
        return Failure("cannot read " + path +
                       (why == "is not a regular file" ? ": not a regular file" : ""));
    return text;
}

// A read failure already names the path and is returned as it is; only a parse failure needs
// Within to put the file in front.
Result<StageData> LoadStageFile(const std::string& path) {
    auto text = ReadStageFileBytes(path);
    if (!text) return Failure(text.Error());
    return ParseStageList(*text).Within(path);
}

// Writes the ten fields that Record demands, empty lists included. A field added to one function
// has to be added to the other, or saved lists stop loading.
std::string FormatStageList(const StageData& data) {
    std::string out =
        "{\n  \"version\": " + std::to_string(kStageFileVersion) + ",\n  \"stages\": [";
    const auto& stages = data.Stages();
    for (size_t i = 0; i < stages.size(); ++i) {
        // Dereferenced without a test because the list holds no null records: AddStageInfo and
        // ChangeStageInfo refuse them and FromRecords leaves them out.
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
        // The comma leads each record after the first, because JSON allows none after the last.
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
    // An empty list closes on the same line as "stages": []; otherwise the bracket gets a line of
    // its own.
    out += stages.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

Result<void> SaveStageFile(const std::string& path, const StageData& data) {
    const std::string text = FormatStageList(data);
    // Written beside the target and renamed over it, so a failed write leaves the old list.
    const std::string temp = path + ".saving";
    {
        // Binary mode keeps the line ends as "\n" on every platform, and truncation discards
        // whatever an interrupted save left under the same name.
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        if (!file) return Failure("cannot write " + temp);
        file << text;
        // Flushing forces the buffered text out, so a full disk shows in the test below. Left to
        // the destructor, that error would pass unnoticed and a cut-off file would replace the
        // list.
        file.flush();
        if (!file) {
            std::remove(temp.c_str());
            return Failure("writing " + temp + " failed");
        }
    }
    // The block above has closed the stream by now, which matters on systems that refuse to rename
    // an open file.
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return Failure("cannot replace " + path);
    }
    return {};
}
