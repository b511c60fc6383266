// Clip parsing: strict about shape, since designers write these by hand.
#include "platform/ui/AnimationClip.h"

#include "base/TextFile.h"

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>

namespace {
constexpr std::pair<const char*, AnimProperty> kProperties[] = {
    {"anchoredPosition.x", AnimProperty::AnchoredX},
    {"anchoredPosition.y", AnimProperty::AnchoredY},
    {"sizeDelta.x", AnimProperty::SizeX},
    {"sizeDelta.y", AnimProperty::SizeY},
    {"scale.x", AnimProperty::ScaleX},
    {"scale.y", AnimProperty::ScaleY},
    {"scale.z", AnimProperty::ScaleZ},
    {"scale", AnimProperty::Scale},
    {"rotation.z", AnimProperty::RotationZ},
    {"alpha", AnimProperty::Alpha},
    {"groupAlpha", AnimProperty::GroupAlpha},
    {"active", AnimProperty::Active},
};

bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

// Tangents for two-number keys: the slopes to the neighbours (linear), or their average with
// flat ends (smooth).
void FillTangents(Curve& c, bool smooth) {
    auto& k = c.keys;
    for (size_t i = 0; i < k.size(); ++i) {
        float in = 0, out = 0;
        if (i > 0 && k[i].time > k[i - 1].time)
            in = (k[i].value - k[i - 1].value) / (k[i].time - k[i - 1].time);
        if (i + 1 < k.size() && k[i + 1].time > k[i].time)
            out = (k[i + 1].value - k[i].value) / (k[i + 1].time - k[i].time);
        if (smooth) {
            float avg = (i == 0 || i + 1 == k.size()) ? 0 : (in + out) * 0.5f;
            in = out = avg;
        } else {
            if (i == 0) in = out;
            if (i + 1 == k.size()) out = in;
        }
        k[i].inTangent = in;
        k[i].outTangent = out;
    }
}

bool ParseBinding(const nlohmann::json& j, AnimationBinding& b, const std::string& where,
                  std::string* error) {
    if (!j.is_object()) return Fail(error, where + ": a curve is not an object");
    if (j.contains("path") && !j["path"].is_string())
        return Fail(error, where + ": path is not text");
    b.path = j.value("path", "");
    if (!j.contains("property") || !j["property"].is_string())
        return Fail(error, where + ": a curve has no property");
    auto prop = AnimPropertyFromName(j["property"].get<std::string>());
    if (!prop) return Fail(error, where + ": unknown property " + j["property"].get<std::string>());
    b.property = *prop;
    std::string interp = j.contains("interpolation") && j["interpolation"].is_string()
                             ? j["interpolation"].get<std::string>()
                             : "linear";
    if (interp != "linear" && interp != "smooth")
        return Fail(error, where + ": interpolation is linear or smooth, not " + interp);
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
        return Fail(error, where + ": a curve has no keys");
    bool allTwo = true;
    float last = -1;
    for (const auto& k : j["keys"]) {
        if (!k.is_array() || (k.size() != 2 && k.size() != 4) ||
            !std::all_of(k.begin(), k.end(), [](const auto& n) { return n.is_number(); }))
            return Fail(error, where + ": a key is [time, value] or [time, value, in, out]");
        CurveKey key;
        key.time = k[0].get<float>();
        key.value = k[1].get<float>();
        if (key.time < 0 || key.time < last)
            return Fail(error, where + ": key times must rise from 0 or later");
        last = key.time;
        if (k.size() == 4) {
            key.inTangent = k[2].get<float>();
            key.outTangent = k[3].get<float>();
            allTwo = false;
        }
        b.curve.keys.push_back(key);
    }
    if (allTwo) FillTangents(b.curve, interp == "smooth");
    return true;
}

bool ParseClip(const nlohmann::json& j, AnimationClip& c, std::string* error) {
    if (!j.is_object()) return Fail(error, "a clip is not an object");
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
        return Fail(error, "a clip has no name");
    c.name = j["name"].get<std::string>();
    std::string wrap =
        j.contains("wrap") && j["wrap"].is_string() ? j["wrap"].get<std::string>() : "once";
    if (wrap == "once")
        c.wrapMode = WrapMode::Once;
    else if (wrap == "loop")
        c.wrapMode = WrapMode::Loop;
    else if (wrap == "pingpong")
        c.wrapMode = WrapMode::PingPong;
    else if (wrap == "clampforever")
        c.wrapMode = WrapMode::ClampForever;
    else
        return Fail(error, c.name + ": wrap is once, loop, pingpong or clampforever, not " + wrap);
    if (!j.contains("curves") || !j["curves"].is_array())
        return Fail(error, c.name + ": no curves");
    float lastKey = 0;
    for (const auto& cj : j["curves"]) {
        AnimationBinding b;
        if (!ParseBinding(cj, b, c.name, error)) return false;
        lastKey = std::max(lastKey, b.curve.keys.back().time);
        c.bindings.push_back(std::move(b));
    }
    if (j.contains("length")) {
        if (!j["length"].is_number() || j["length"].get<float>() < 0)
            return Fail(error, c.name + ": length is not a number of seconds");
        c.length = j["length"].get<float>();
    } else {
        c.length = lastKey;
    }
    return true;
}
} // namespace

std::optional<AnimProperty> AnimPropertyFromName(std::string_view name) {
    for (const auto& [n, p] : kProperties)
        if (name == n) return p;
    return std::nullopt;
}

bool ParseAnimationClips(const nlohmann::json& j, std::vector<AnimationClipPtr>& out,
                         std::string* error) {
    const nlohmann::json* list = &j;
    nlohmann::json single;
    if (j.is_object() && j.contains("clips"))
        list = &j["clips"];
    else if (j.is_object()) {
        single = nlohmann::json::array({j});
        list = &single;
    }
    if (!list->is_array()) return Fail(error, "clips is not a list");
    std::vector<AnimationClipPtr> parsed;
    for (const auto& cj : *list) {
        auto clip = std::make_shared<AnimationClip>();
        if (!ParseClip(cj, *clip, error)) return false;
        parsed.push_back(std::move(clip));
    }
    out.insert(out.end(), parsed.begin(), parsed.end());
    return true;
}

bool ParseAnimationClipsText(std::string_view text, std::vector<AnimationClipPtr>& out,
                             std::string* error) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return Fail(error, "the clips are not JSON");
    return ParseAnimationClips(j, out, error);
}

bool LoadAnimationClips(const std::string& path, std::vector<AnimationClipPtr>& out,
                        std::string* error) {
    std::string text;
    if (!ReadTextFile(path, text)) return Fail(error, "cannot read " + path);
    if (!ParseAnimationClipsText(text, out, error)) {
        if (error) *error = path + ": " + *error;
        return false;
    }
    return true;
}
