// Clip parsing: strict about shape, since designers write these by hand.
#include "platform/ui/AnimationClip.h"

#include "base/TextFile.h"

#include <algorithm>
#include <iterator>

namespace {
// Turns clip JSON into AnimationClip objects, from a file, from text or from a field of a larger
// document. Loading reads the text, parsing builds the JSON tree, and the readers then descend
// from clip list to clip, curve and keys. Each reader gives up at the first fault by returning
// false, and the message waits in the JsonReader, from which ParseAnimationClipsText takes it.
// Keys written without tangents get them here, so playback finds complete curves.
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

// Tangents for two-number keys: the slopes to the neighbours (linear), or their average with
// flat ends (smooth).
void FillTangents(Curve& c, bool smooth) {
    auto& k = c.keys;
    for (size_t i = 0; i < k.size(); ++i) {
        // Two keys at the same time leave the slope between them at 0, which avoids dividing by
        // zero.
        float in = 0, out = 0;
        if (i > 0 && k[i].time > k[i - 1].time)
            in = (k[i].value - k[i - 1].value) / (k[i].time - k[i - 1].time);
        if (i + 1 < k.size() && k[i + 1].time > k[i].time)
            out = (k[i + 1].value - k[i].value) / (k[i + 1].time - k[i].time);
        if (smooth) {
            // For keys (0, 0), (1, 10), (3, 10) the middle one has slopes 10 and 0: smooth gives
            // it 5 on both sides, linear keeps 10 in and 0 out.
            float avg = (i == 0 || i + 1 == k.size()) ? 0 : (in + out) * 0.5f;
            in = out = avg;
        } else {
            // An end key has one neighbour, so its outer side copies the inner slope. A lone key
            // keeps 0 on both sides.
            if (i == 0) in = out;
            if (i + 1 == k.size()) out = in;
        }
        k[i].inTangent = in;
        k[i].outTangent = out;
    }
}

bool ReadKeys(JsonField keys, Curve& curve, bool smooth) {
    // Fail is called inside the condition to record the message for an empty list; ReadClip relies
    // on that refusal when it takes the last key.
    if (!keys.ExpectArray() || (keys.Size() == 0 && !keys.Fail("a curve needs keys"))) return false;
    bool allTwo = true;
    // Lies below the lowest time allowed, so a first key at 0 passes.
    float last = -1;
    for (size_t i = 0; i < keys.Size(); ++i) {
        JsonField k = keys[i];
        const char* shape = "expected [time, value] or [time, value, in, out]";
        if (!k.ExpectArray(shape)) return false;
        if (k.Size() != 2 && k.Size() != 4) return k.Fail(shape);
        // Tangents missing from a two-number key stay 0 until FillTangents replaces them.
        float n[4] = {0, 0, 0, 0};
        for (size_t j = 0; j < k.Size(); ++j) {
            auto v = k[j].Number();
            if (!v) return false;
            n[j] = *v;
        }
        CurveKey key{n[0], n[1], n[2], n[3]};
        // Equal times pass, which lets a curve jump: (1, 0) followed by (1, 5) is accepted.
        if (key.time < 0 || key.time < last) return k.Fail("key times must rise from 0 or later");
        last = key.time;
        allTwo = allTwo && k.Size() == 2;
        curve.keys.push_back(key);
    }
    // A single four-number key turns this off for the whole curve: its two-number keys then keep
    // flat tangents, and the interpolation setting has no effect.
    if (allTwo) FillTangents(curve, smooth);
    return true;
}

bool ReadBinding(JsonField j, AnimationBinding& b) {
    if (!j.ExpectObject("expected a curve object") || !j["path"].Read(b.path)) return false;
    auto name = j.Required("property").String();
    if (!name) return false;
    auto prop = AnimPropertyFromName(*name);
    // The lookup is exact, so a name in different case is refused here too.
    if (!prop) return j["property"].Fail("unknown property " + *name);
    b.property = *prop;
    std::string interp = "linear";
    if (!j["interpolation"].Read(interp)) return false;
    if (interp != "linear" && interp != "smooth")
        return j["interpolation"].Fail("expected linear or smooth, not " + interp);
    return ReadKeys(j.Required("keys"), b.curve, interp == "smooth");
}

bool ReadClip(JsonField j, AnimationClip& c) {
    if (!j.ExpectObject("expected a clip object")) return false;
    auto name = j.Required("name").String();
    if (!name) return false;
    if (name->empty()) return j["name"].Fail("a clip needs a name");
    c.name = *name;
    std::string wrap = "once";
    if (!j["wrap"].Read(wrap)) return false;
    constexpr std::pair<const char*, WrapMode> kWraps[] = {
        {"once", WrapMode::Once},
        {"loop", WrapMode::Loop},
        {"pingpong", WrapMode::PingPong},
        {"clampforever", WrapMode::ClampForever}};
    auto mode = std::find_if(std::begin(kWraps), std::end(kWraps),
                             [&](const auto& w) { return wrap == w.first; });
    if (mode == std::end(kWraps))
        return j["wrap"].Fail("expected once, loop, pingpong or clampforever, not " + wrap);
    c.wrapMode = mode->second;
    JsonField curves = j.Required("curves");
    if (!curves.ExpectArray()) return false;
    float lastKey = 0;
    for (size_t i = 0; i < curves.Size(); ++i) {
        AnimationBinding b;
        if (!ReadBinding(curves[i], b)) return false;
        // The last key is also the latest, since ReadKeys refuses falling times.
        lastKey = std::max(lastKey, b.curve.keys.back().time);
        c.bindings.push_back(std::move(b));
    }
    // Set before the optional field is read, so a clip that gives no length ends with its latest
    // key: curves ending at 0.5 and 2 make it 2. Without curves it is 0, which Animation plays as
    // a pose.
    c.length = lastKey;
    JsonField length = j["length"];
    if (!length.Read(c.length)) return false;
    if (c.length < 0) return length.Fail("expected a number of seconds");
    return true;
}
} // namespace

std::optional<AnimProperty> AnimPropertyFromName(std::string_view name) {
    for (const auto& [n, p] : kProperties)
        if (name == n) return p;
    return std::nullopt;
}

bool ReadAnimationClips(JsonField j, std::vector<AnimationClipPtr>& out) {
    // An object without "clips" is taken as one clip; an object with it, or a bare array, is a
    // list.
    if (j.IsObject() && !j["clips"].Present()) {
        // One clip on its own.
        auto clip = std::make_shared<AnimationClip>();
        if (!ReadClip(j, *clip)) return false;
        out.push_back(std::move(clip));
        return true;
    }
    JsonField list = j.IsObject() ? j["clips"] : j;
    if (!list.ExpectArray("expected a list of clips")) return false;
    // Collected apart from out, so a fault in the third clip does not leave the first two behind
    // in the caller's list.
    std::vector<AnimationClipPtr> parsed;
    for (size_t i = 0; i < list.Size(); ++i) {
        auto clip = std::make_shared<AnimationClip>();
        if (!ReadClip(list[i], *clip)) return false;
        parsed.push_back(std::move(clip));
    }
    out.insert(out.end(), parsed.begin(), parsed.end());
    return true;
}

Result<std::vector<AnimationClipPtr>> ParseAnimationClipsText(std::string_view text) {
    auto doc = ParseJson(text);
    // Malformed JSON stops here, before a reader exists to hold a message; faults in the clip's
    // shape are reported through the reader below.
    if (!doc) return Failure("clips: " + doc.Error());
    JsonReader reader(doc.Value());
    std::vector<AnimationClipPtr> clips;
    if (!ReadAnimationClips(reader.Root(), clips)) return Failure(reader.Error());
    return clips;
}

Result<std::vector<AnimationClipPtr>> LoadAnimationClips(const std::string& path) {
    std::string text;
    if (!ReadTextFile(path, text)) return Failure("cannot read " + path);
    return ParseAnimationClipsText(text).Within(path);
}
