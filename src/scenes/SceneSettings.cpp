// Reads the scene settings with the field reader; a field of the wrong type is an error naming
// its path, a missing one keeps its built-in value.
#include "scenes/SceneSettings.h"

#include "base/BakedFile.h"
#include "base/JsonReader.h"
#include "base/TextFile.h"
#include "platform/JsonMath.h"
#include "scenes/SceneSettingsBake.h"

#include <utility>

namespace {
// A list field replaces the built-in list when present and good.
template <class T, class One>
void List(JsonField f, std::vector<T>& out, const char* what, One one) {
    if (f.Present()) ReadList(f, out, one, what);
}

// Takes exactly four numbers: [0, 1, 0, 0] is a key at time 0 with value 1, and in and out both 0.
// A list of three or five fails as a whole.
std::optional<CurveKey> Key(JsonField k) {
    const char* what = "expected [time, value, in, out]";
    if (!k.ExpectArray(what)) return std::nullopt;
    if (k.Size() != 4) {
        k.Fail(what);
        return std::nullopt;
    }
    auto t = k[0].Number(), v = k[1].Number(), in = k[2].Number(), out = k[3].Number();
    if (!t || !v || !in || !out) return std::nullopt;
    return CurveKey{*t, *v, *in, *out};
}

std::optional<CameraSetting> Camera(JsonField entry) {
    if (!entry.ExpectObject("expected {\"cameraPos\": [...], \"cameraSize\": [...]}"))
        return std::nullopt;
    CameraSetting cs;
    // Both lists are required once an entry is given; unlike the top-level fields, they have no
    // built-in value to fall back on.
    JsonField pos = entry.Required("cameraPos"), size = entry.Required("cameraSize");
    if (!pos.ExpectArray("expected a list of [x, y, z]") ||
        !size.ExpectArray("expected a list of numbers"))
        return std::nullopt;
    ReadList(pos, cs.cameraPos, ReadVec3);
    ReadList(size, cs.cameraSize, [](JsonField n) { return n.Number(); });
    return cs;
}

// Writes the fields that are present over the values already in s. It returns nothing and goes on
// after a bad field; errors gather in the reader behind root, so the caller must check that reader
// before using s.
void Read(JsonField root, GameSceneSettings& s) {
    root["cellSpacing"].Read(s.cellSpacing);
    root["boardStartZ"].Read(s.boardStartZ);
    root["runnerScale"].Read(s.runnerScale);
    Read(root["cameraRotation"], s.cameraRotation);
    Read(root["floorColor"], s.floorColor);
    const std::pair<const char*, std::vector<Color>*> colourTables[] = {
        {"colors", &s.colors},         {"playerColors", &s.playerColors},
        {"lineColors", &s.lineColors}, {"selectedColors", &s.selectedColors},
        {"BG_Color", &s.BG_Color},     {"lakeColor", &s.lakeColor}};
    for (auto [name, list] : colourTables)
        List(root[name], *list, "expected a list of colours", ReadColor);
    auto name = [](JsonField n) { return n.String(); };
    List(root["buildingModels"], s.buildingModels, "expected a list of names", name);
    List(root["obstacleModels"], s.obstacleModels, "expected a list of names", name);
    root["pointerMoveRange"].Read(s.pointerMoveRange);
    root["playerControlMode"].Read(s.playerControlMode);
    root["TrailLendererLayerCount"].Read(s.TrailLendererLayerCount);
    if (JsonField curve = root["animCurve"]; curve.Present()) {
        // The keys are read into a fresh curve that then replaces the built-in one entirely, so
        // old and new keys never mix.
        Curve c;
        List(curve, c.keys, "expected a list of [time, value, in, out]", Key);
        s.animCurve = c;
    }
    List(root["cameraSetting"], s.cameraSetting, "expected a list", Camera);
    if (JsonField gm = root["gameManager"]; gm.Present() && gm.ExpectObject()) {
        gm["callStageNum"].Read(s.gameManager.callStageNum);
        gm["videoRecordMode"].Read(s.gameManager.videoRecordMode);
        gm["lineRedererMode"].Read(s.gameManager.lineRedererMode);
        gm["usePostProcessing"].Read(s.gameManager.usePostProcessing);
        gm["showFrameRate"].Read(s.gameManager.showFrameRate);
    }
}
} // namespace

Result<GameSceneSettings> ParseGameSceneSettings(const std::string& text) {
    // A build that ships only baked data keeps no JSON reader for the settings.
    if (kShipsBakedData || LooksBaked(text)) return ReadBakedGameSceneSettings(text);
    auto doc = ParseJson(text);
    if (!doc) return Failure("scene settings: " + doc.Error());
    JsonReader reader(doc.Value());
    JsonField root = reader.Root();
    if (!root.ExpectObject("expected a JSON object"))
        return Failure("scene settings: " + reader.Error());
    GameSceneSettings s;
    // The checks that follow judge the merged result, built-in lists included. Six colors need at
    // least six entries in each of the three other tables: seven pass, five do not. They run only
    // while the reader is Ok, so an earlier field error is the one reported.
    Read(root, s);
    // Every per-colour table is indexed by the same colour number.
    if (reader.Ok() &&
        (s.colors.empty() || s.playerColors.size() < s.colors.size() ||
         s.lineColors.size() < s.colors.size() || s.selectedColors.size() < s.colors.size()))
        root["colors"].Fail("needs playerColors, lineColors and selectedColors at least as long");
    // Looks at the final list, so an empty list in the file is refused, while a missing field
    // passes if the built-in list has names.
    if (reader.Ok() && s.buildingModels.empty()) root["buildingModels"].Fail("must not be empty");
    // Covers field errors and the two checks above alike, since they all fail through the same
    // reader; s is returned only when none did.
    if (!reader.Ok()) return Failure("scene settings: " + reader.Error());
    return s;
}

// Reads the text and leaves the choice between baked data and JSON to the parser, so the file's
// name plays no part in it.
Result<GameSceneSettings> LoadGameSceneSettings(const std::string& path) {
    std::string text;
    if (!ReadTextFile(path, text)) return Failure("scene settings: cannot read " + path);
    return ParseGameSceneSettings(text);
}
