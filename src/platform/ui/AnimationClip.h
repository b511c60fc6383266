// Keyframed clips for the legacy Animation component, as designers write them in JSON:
//   {"clips": [{"name": "LobbyAnim_OUT", "wrap": "once", "length": 0.5, "curves": [
//      {"path": "Title", "property": "anchoredPosition.y", "keys": [[0, 0], [0.5, 600]]},
//      {"path": "", "property": "alpha", "interpolation": "smooth", "keys": [[0, 1], [0.5, 0]]}]}]}
// path: child names from the animated object, "/" between levels ("" is the object itself).
// keys: [time, value] (tangents from the interpolation: "linear", the default, or "smooth") or
// [time, value, inTangent, outTangent]. length defaults to the last key's time.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/JsonReader.h"
#include "base/Result.h"
#include "platform/Ease.h"

enum class AnimProperty {
    AnchoredX,  // "anchoredPosition.x"
    AnchoredY,  // "anchoredPosition.y"
    SizeX,      // "sizeDelta.x"
    SizeY,      // "sizeDelta.y"
    ScaleX,     // "scale.x"
    ScaleY,     // "scale.y"
    ScaleZ,     // "scale.z"
    Scale,      // "scale": all three axes
    RotationZ,  // "rotation.z", degrees about the axis facing the viewer
    Alpha,      // "alpha": every graphic on the object
    GroupAlpha, // "groupAlpha": the object's canvas group
    Active,     // "active": shown from a key above 0.5, hidden otherwise (no blending)
};

enum class WrapMode {
    Once,         // stops at the end, leaving the last frame applied
    Loop,         // starts again from the beginning, endlessly
    PingPong,     // forwards and backwards, endlessly
    ClampForever, // holds the last frame and keeps counting as playing
};

struct AnimationBinding {
    std::string path;
    AnimProperty property = AnimProperty::Alpha;
    Curve curve;
};

struct AnimationClip {
    std::string name;
    float length = 0; // seconds
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationBinding> bindings;
};
using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

std::optional<AnimProperty> AnimPropertyFromName(std::string_view name);

// Reads {"clips": [...]}, a list of clips, or one clip, appending them to out. A fault is kept
// in the field's reader with its path ("clips[2].curves[0].keys[1]: ..."); nothing is added then.
bool ReadAnimationClips(JsonField j, std::vector<AnimationClipPtr>& out);
Result<std::vector<AnimationClipPtr>> ParseAnimationClipsText(std::string_view jsonText);
Result<std::vector<AnimationClipPtr>> LoadAnimationClips(const std::string& path);
