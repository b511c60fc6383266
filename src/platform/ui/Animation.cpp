// Clip playback, driven by a tween of the clip time so that a playing clip keeps the world
// awake and follows the same clock as every other tween.
#include "platform/ui/Animation.h"

#include <cmath>

#include "base/Log.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectNode.h"

// Plays keyframed clips by letting a tween run the clip time and writing the sampled values into
// the object tree at each step. Play stops the previous run, samples time 0 and hands a tween to
// the world; its setter then calls Sample, which finds the target by path, evaluates the curve and
// passes the value to Apply. The playing clip and the driver tween are the shared state, and Stop
// clears both. The tween's callbacks hold a bare pointer to the component, so OnDestroy has to go
// through Stop.
void Animation::AddClip(AnimationClipPtr c) {
    if (!c) return;
    for (auto& existing : clips)
        if (existing->name == c->name) {
            // The default must follow before the move below empties c. A run in progress keeps the
            // old clip, which its tween holds.
            if (defaultClip == existing) defaultClip = c;
            existing = std::move(c);
            return;
        }
    clips.push_back(std::move(c));
}

void Animation::AddClips(const std::vector<AnimationClipPtr>& list) {
    for (const auto& c : list)
        AddClip(c);
}

const AnimationClip* Animation::GetClip(std::string_view name) const {
    for (const auto& c : clips)
        if (c->name == name) return c.get();
    return nullptr;
}

namespace {
AnimationClipPtr FindClip(const std::vector<AnimationClipPtr>& clips, std::string_view name) {
    for (const auto& c : clips)
        if (c->name == name) return c;
    return nullptr;
}

std::string ObjectName(const Component& c) {
    return c.gameObject ? c.gameObject->name : "?";
}
} // namespace

bool Animation::SetClip(std::string_view name) {
    AnimationClipPtr c = FindClip(clips, name);
    if (!c) {
        Log::Error("Animation on " + ObjectName(*this) + " has no clip " + std::string(name));
        return false;
    }
    defaultClip = std::move(c);
    return true;
}

bool Animation::IsPlaying(std::string_view name) const {
    return playing && playing->name == name;
}

void Animation::Stop() {
    if (driver) driver->Kill(false);
    driver.reset();
    playing.reset();
    playTime = 0;
}

bool Animation::Play() {
    if (!defaultClip) {
        Log::Error("Animation on " + ObjectName(*this) + " has no clip to play");
        return false;
    }
    // Stop comes before playing is set, because it clears that field and rewinds playTime.
    AnimationClipPtr c = defaultClip;
    Stop();
    playing = c;
    Sample(*c, 0);
    // With ClampForever a zero-length clip still counts as playing, though no tween exists, until
    // Stop or another Play.
    if (c->length <= 0) { // a pose: applied, and over at once unless it clamps
        if (c->wrapMode != WrapMode::ClampForever) playing.reset();
        return true;
    }
    // Time runs 0..length; loops and ping-pong are the tween's own loop modes.
    auto t = std::make_shared<ValueTween<float>>([] { return 0.0f; },
                                                 [this, c](float time) {
                                                     // Under PingPong the time falls again on the way
                                                     // back, so PlayTime does too.
                                                     playTime = time;
                                                     Sample(*c, time);
                                                 },
                                                 c->length, c->length);
    if (c->wrapMode == WrapMode::Loop) t->SetLoops(-1, LoopType::Restart);
    if (c->wrapMode == WrapMode::PingPong) t->SetLoops(-1, LoopType::Yoyo);
    t->SetTarget(this);
    const bool clamp = c->wrapMode == WrapMode::ClampForever;
    // Finishing drops the tween in both cases. A clamped clip stays in playing, so IsPlaying holds
    // true and PlayTime keeps the last time written.
    t->OnComplete([this, clamp] {
        driver.reset();
        if (!clamp) playing.reset();
    });
    // The world gets the tween as well; this handle is what lets Stop kill it early.
    driver = t;
    World::Current().Tweens().Add(t);
    return true;
}

bool Animation::Play(std::string_view name) {
    if (!FindClip(clips, name)) {
        Log::Error("Animation on " + ObjectName(*this) + " has no clip " + std::string(name));
        return false;
    }
    // The named clip becomes the default, so a later Play() without a name repeats it.
    defaultClip = FindClip(clips, name);
    return Play();
}

void Animation::Start() {
    if (playAutomatically && defaultClip) Play();
}

void Animation::OnDestroy() {
    Stop();
}

namespace {
// Walks down child names separated by slashes: "a/b" looks for a child a of the root, then for b
// under it. An empty path is the root itself, the first of several children with one name wins,
// and a missing step gives null.
SceneObject* Resolve(SceneObject* root, std::string_view path) {
    SceneObject* at = root;
    while (at && !path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        SceneObject* next = nullptr;
        for (int i = 0; i < at->ChildCount() && !next; ++i)
            if (at->GetChild(i)->name == part) next = at->GetChild(i);
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at;
}

// The value of the last key at or before the time: properties that switch rather than blend.
float StepValue(const Curve& c, float t) {
    // Needs at least one key, which Sample checks first. A time before the first key gets that
    // key's value.
    float v = c.keys.front().value;
    // The small tolerance lets a time that rounding left just short of a key still reach it. With
    // keys (0, 1) and (0.5, 0), time 0.4 gives 1 and time 0.5 gives 0.
    for (const auto& k : c.keys)
        if (k.time <= t + 1e-6f) v = k.value;
    return v;
}

void Apply(SceneObject* obj, AnimProperty p, float v) {
    // May be null: position and size are then skipped, while scale and rotation act on the object
    // itself.
    RectNode* rect = obj->GetComponent<RectNode>();
    switch (p) {
    case AnimProperty::AnchoredX:
        if (rect) rect->anchoredPosition.x = v;
        break;
    case AnimProperty::AnchoredY:
        if (rect) rect->anchoredPosition.y = v;
        break;
    case AnimProperty::SizeX:
        if (rect) rect->sizeDelta.x = v;
        break;
    case AnimProperty::SizeY:
        if (rect) rect->sizeDelta.y = v;
        break;
    case AnimProperty::ScaleX:
        obj->localScale.x = v;
        break;
    case AnimProperty::ScaleY:
        obj->localScale.y = v;
        break;
    case AnimProperty::ScaleZ:
        obj->localScale.z = v;
        break;
    case AnimProperty::Scale:
        obj->localScale = Vec3(v);
        break;
    case AnimProperty::RotationZ: {
        // Read back first so that x and y keep their present angles.
        Vec3 e = obj->LocalEulerAngles();
        obj->SetLocalEulerAngles({e.x, e.y, v});
        break;
    }
    case AnimProperty::Alpha:
        // Reaches each Graphic on this object but none on its children.
        for (const auto& c : obj->Components())
            if (auto* g = dynamic_cast<Graphic*>(c.get())) g->color.a = v;
        break;
    case AnimProperty::GroupAlpha:
        if (auto* g = obj->GetComponent<CanvasGroup>()) g->alpha = v;
        break;
    case AnimProperty::Active:
        obj->SetActive(v > 0.5f);
        break;
    }
}
} // namespace

void Animation::Sample(const AnimationClip& c, float time) {
    // Bindings apply in list order, so where two touch the same value the later one wins: scale
    // followed by scale.x leaves x to the second. Paths are looked up anew on each call, so a
    // renamed or moved child takes effect at the next sample.
    for (const auto& b : c.bindings) {
        SceneObject* target = Resolve(gameObject, b.path);
        // A path that leads nowhere is passed over silently and the other bindings still apply.
        if (!target || b.curve.Empty()) continue;
        // Active is a switch: blending from 1 to 0 would turn the object off halfway between the
        // keys rather than at the second one.
        float v =
            b.property == AnimProperty::Active ? StepValue(b.curve, time) : b.curve.Evaluate(time);
        Apply(target, b.property, v);
    }
}
