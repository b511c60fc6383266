// Reads the scene settings without exceptions; a field of the wrong type is an error, a missing
// one keeps its built-in value.
#include "scenes/SceneSettings.h"

#include "base/TextFile.h"

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
struct Reader {
    const json& root;
    std::string error;

    bool Fail(const std::string& field, const char* what) {
        if (error.empty()) error = "scene settings: \"" + field + "\" " + what;
        return false;
    }
    void Float(const char* key, float& out) {
        if (!root.contains(key)) return;
        if (!root[key].is_number()) {
            Fail(key, "must be a number");
            return;
        }
        out = root[key].get<float>();
    }
    void Int(const char* key, int& out) {
        if (!root.contains(key)) return;
        if (!root[key].is_number_integer()) {
            Fail(key, "must be a whole number");
            return;
        }
        out = root[key].get<int>();
    }
    void Bool(const json& obj, const char* key, bool& out) {
        if (!obj.contains(key)) return;
        if (!obj[key].is_boolean()) {
            Fail(key, "must be true or false");
            return;
        }
        out = obj[key].get<bool>();
    }
    static bool Vec3Of(const json& v, Vec3& out) {
        if (!v.is_array() || v.size() != 3) return false;
        for (size_t i = 0; i < 3; ++i) {
            if (!v[i].is_number()) return false;
            out[static_cast<int>(i)] = v[i].get<float>();
        }
        return true;
    }
    void Vector3(const char* key, Vec3& out) {
        if (root.contains(key) && !Vec3Of(root[key], out)) Fail(key, "must be [x, y, z]");
    }
    void ColorOne(const char* key, Color& out) {
        if (!root.contains(key)) return;
        bool ok = false;
        if (root[key].is_string()) out = ColorFromHex(root[key].get<std::string>().c_str(), &ok);
        if (!ok) Fail(key, "must be a colour \"#rrggbb\"");
    }
    void Colors(const char* key, std::vector<Color>& out) {
        if (!root.contains(key)) return;
        if (!root[key].is_array()) {
            Fail(key, "must be a list of colours");
            return;
        }
        out.clear();
        for (auto& v : root[key]) {
            bool ok = false;
            if (v.is_string()) out.push_back(ColorFromHex(v.get<std::string>().c_str(), &ok));
            if (!ok) {
                Fail(key, "must hold colours \"#rrggbb\"");
                return;
            }
        }
    }
    void Names(const char* key, std::vector<std::string>& out) {
        if (!root.contains(key)) return;
        if (!root[key].is_array()) {
            Fail(key, "must be a list of names");
            return;
        }
        out.clear();
        for (auto& v : root[key]) {
            if (!v.is_string()) {
                Fail(key, "must hold names");
                return;
            }
            out.push_back(v.get<std::string>());
        }
    }
    void CurveOf(const char* key, Curve& out) {
        if (!root.contains(key)) return;
        if (!root[key].is_array()) {
            Fail(key, "must be a list of [time, value, in, out]");
            return;
        }
        Curve c;
        for (auto& k : root[key]) {
            if (!k.is_array() || k.size() != 4) {
                Fail(key, "keys are [time, value, in, out]");
                return;
            }
            for (auto& x : k)
                if (!x.is_number()) {
                    Fail(key, "keys hold numbers");
                    return;
                }
            c.keys.push_back(
                {k[0].get<float>(), k[1].get<float>(), k[2].get<float>(), k[3].get<float>()});
        }
        out = c;
    }
    void Cameras(const char* key, std::vector<CameraSetting>& out) {
        if (!root.contains(key)) return;
        if (!root[key].is_array()) {
            Fail(key, "must be a list");
            return;
        }
        out.clear();
        for (auto& entry : root[key]) {
            CameraSetting cs;
            if (!entry.is_object() || !entry.contains("cameraPos") ||
                !entry.contains("cameraSize") || !entry["cameraPos"].is_array() ||
                !entry["cameraSize"].is_array()) {
                Fail(key, "entries need cameraPos and cameraSize lists");
                return;
            }
            for (auto& p : entry["cameraPos"]) {
                Vec3 v;
                if (!Vec3Of(p, v)) {
                    Fail(key, "cameraPos holds [x, y, z]");
                    return;
                }
                cs.cameraPos.push_back(v);
            }
            for (auto& s : entry["cameraSize"]) {
                if (!s.is_number()) {
                    Fail(key, "cameraSize holds numbers");
                    return;
                }
                cs.cameraSize.push_back(s.get<float>());
            }
            out.push_back(std::move(cs));
        }
    }
};
} // namespace

SceneSettingsLoad ParseGameSceneSettings(const std::string& text) {
    SceneSettingsLoad result;
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        result.error = "scene settings: not a JSON object";
        return result;
    }
    GameSceneSettings& s = result.settings;
    Reader r{root, {}};
    r.Float("cellSpacing", s.cellSpacing);
    r.Float("boardStartZ", s.boardStartZ);
    r.Float("runnerScale", s.runnerScale);
    r.Vector3("cameraRotation", s.cameraRotation);
    r.ColorOne("floorColor", s.floorColor);
    r.Colors("colors", s.colors);
    r.Colors("playerColors", s.playerColors);
    r.Colors("lineColors", s.lineColors);
    r.Colors("selectedColors", s.selectedColors);
    r.Colors("BG_Color", s.BG_Color);
    r.Colors("lakeColor", s.lakeColor);
    r.Names("buildingModels", s.buildingModels);
    r.Names("obstacleModels", s.obstacleModels);
    r.Float("pointerMoveRange", s.pointerMoveRange);
    r.Bool(root, "playerControlMode", s.playerControlMode);
    r.Int("TrailLendererLayerCount", s.TrailLendererLayerCount);
    r.CurveOf("animCurve", s.animCurve);
    r.Cameras("cameraSetting", s.cameraSetting);
    if (root.contains("gameManager")) {
        const json& gm = root["gameManager"];
        if (!gm.is_object())
            r.Fail("gameManager", "must be an object");
        else {
            if (gm.contains("callStageNum")) {
                if (gm["callStageNum"].is_number_integer())
                    s.gameManager.callStageNum = gm["callStageNum"].get<int>();
                else
                    r.Fail("gameManager.callStageNum", "must be a whole number");
            }
            r.Bool(gm, "videoRecordMode", s.gameManager.videoRecordMode);
            r.Bool(gm, "lineRedererMode", s.gameManager.lineRedererMode);
            r.Bool(gm, "usePostProcessing", s.gameManager.usePostProcessing);
            r.Bool(gm, "showFrameRate", s.gameManager.showFrameRate);
        }
    }
    // Every per-colour table is indexed by the same colour number.
    if (r.error.empty() &&
        (s.colors.empty() || s.playerColors.size() < s.colors.size() ||
         s.lineColors.size() < s.colors.size() || s.selectedColors.size() < s.colors.size()))
        r.Fail("colors", "needs playerColors, lineColors and selectedColors at least as long");
    if (r.error.empty() && s.buildingModels.empty()) r.Fail("buildingModels", "must not be empty");
    if (!r.error.empty()) {
        result.error = r.error;
        return result;
    }
    result.ok = true;
    return result;
}

SceneSettingsLoad LoadGameSceneSettings(const std::string& path) {
    std::string text;
    if (!ReadTextFile(path, text)) {
        SceneSettingsLoad r;
        r.error = "scene settings: cannot read " + path;
        return r;
    }
    return ParseGameSceneSettings(text);
}
