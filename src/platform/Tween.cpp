// Tween playback, sequences, the per-world manager and the factories.
#include "platform/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/SceneObject.h"
#include "platform/World.h"

namespace {
// Animates values over time. A factory builds a tween, ties it to an owner and registers it with
// the current world's manager, whose Update calls Advance. Advance waits out the delay, runs Begin
// once, then lets Goto turn elapsed time into a loop number and eased progress for Apply. A
// sequence is itself a tween, but its Apply drives its items directly, so the manager drops tweens
// that belong to one. Callbacks can kill tweens or add new ones, which is why state is checked
// again after they run.
constexpr double kEndless = std::numeric_limits<double>::infinity();
}

Tween& Tween::SetEase(Ease e) {
    ease = e;
    useCurve = false;
    return *this;
}
Tween& Tween::SetEase(const Curve& c) {
    curve = c;
    // An empty curve leaves the named ease in force.
    useCurve = !c.Empty();
    return *this;
}
Tween& Tween::SetLoops(int n, LoopType type) {
    // Zero counts as one loop; a negative count means endless.
    loops = n == 0 ? 1 : n;
    loopType = type;
    return *this;
}
Tween& Tween::SetDelay(double seconds) {
    // delayLeft is what Advance counts down; delay keeps the full value, which Sequence::Insert
    // adds to the start time.
    delay = delayLeft = seconds;
    return *this;
}
Tween& Tween::SetSpeedBased(bool on) {
    speedBased = on;
    return *this;
}
TweenOwner::TweenOwner(const SceneObject* object) : target(object) {
    if (object) life = object->LifeToken();
}

// The target is the component itself but the lifetime is its object's, so Kill with the object's
// pointer does not match this tween.
TweenOwner::TweenOwner(const Component* component) : target(component) {
    if (component && component->gameObject) life = component->gameObject->LifeToken();
}

Tween& Tween::SetTarget(const TweenOwner& owner) {
    target = owner.target;
    // An owner already destroyed gives a tween that never plays.
    hasLife = owner.target != nullptr;
    life = owner.life;
    return *this;
}
Tween& Tween::OnStart(Callback<void()> fn) {
    onStart = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(Callback<void()> fn) {
    onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(Callback<void()> fn) {
    onComplete = std::move(fn);
    return *this;
}

double Tween::Duration(bool includeLoops) const {
    if (!includeLoops) return duration;
    return loops < 0 ? kEndless : duration * loops;
}

// A tween without an owner always counts as alive; otherwise it lives until the owner's token
// expires.
bool Tween::Alive() const {
    return !hasLife || !life.expired();
}

void Tween::Begin() {
    started = true;
    Startup();
    if (onStart) onStart();
}

// Example: duration 2, three Yoyo loops, time 3.5 gives loop 1 and local 1.5, so t is 0.75; loop 1
// runs backward, which turns t into 0.25 and local into 0.5.
void Tween::Goto(double time) {
    int loop = 0;
    double local = 0;
    double total = Duration(true);
    if (duration <= 0) {
        loop = loops < 0 ? 0 : loops - 1;
        local = 0;
    } else if (time >= total) {
        // The exact end belongs to the last loop. The division below would give the loop after it
        // at local 0 and snap the value back to the start.
        loop = loops - 1;
        local = duration;
    } else {
        time = std::max(time, 0.0);
        loop = static_cast<int>(std::floor(time / duration));
        local = time - loop * duration;
    }
    // A tween of no length goes straight to the end of its last loop.
    float t = duration <= 0 ? 1.0f : static_cast<float>(local / duration);
    bool backward = loopType == LoopType::Yoyo && (loop % 2) == 1;
    if (backward) {
        t = 1 - t;
        local = duration - local;
    }
    float eased = useCurve ? curve.Evaluate(t) : EaseValue(ease, t);
    Apply(eased, loop, local);
}

void Tween::Finish() {
    // Both flags are set before the callback, so a Kill from inside onComplete returns at once and
    // cannot complete the tween twice.
    completed = true;
    killed = true;
    if (onComplete) onComplete();
}

bool Tween::Advance(double dt) {
    if (killed) return false;
    if (!Alive()) { // its object is gone: stop quietly
        killed = true;
        return false;
    }
    if (!started) {
        if (delayLeft > 0) {
            delayLeft -= dt;
            if (delayLeft > 0) return true;
            // The time left over after the delay is played in this step: a delay of 0.5 and a step
            // of 0.6 start the tween 0.1 in.
            dt = -delayLeft;
            delayLeft = 0;
        }
        Begin();
        // onStart may have killed the tween or destroyed its owner.
        if (killed || !Alive()) return false;
    }
    double total = Duration(true);
    elapsed = std::min(elapsed + dt, total);
    Goto(elapsed);
    if (onUpdate) onUpdate();
    // If a callback completed the tween through Kill, Finish has already run and must not run
    // again.
    if (killed) return false;
    // The margin absorbs rounding in the summed steps. An endless tween has an infinite total and
    // never gets here.
    if (elapsed + 1e-9 >= total) {
        Finish();
        return false;
    }
    return true;
}

void Tween::Kill(bool complete) {
    if (killed) return;
    // An endless tween has no end to jump to, and one whose owner is gone must not touch it; both
    // are just stopped without onComplete.
    if (complete && Alive() && loops >= 0) {
        // A tween still waiting out its delay needs Startup and onStart before Goto can apply a
        // value.
        if (!started) Begin();
        if (killed) return;
        elapsed = Duration(true);
        Goto(elapsed);
        Finish();
        return;
    }
    killed = true;
}

Sequence& Sequence::Insert(double at, TweenPtr t) {
    t->inSequence = true;
    if (t->loops < 0) t->loops = 1; // an endless tween cannot sit inside a timeline
    // Items are not run through Advance, so the delay becomes part of the position: at 1 with
    // delay 0.5 and length 2, the tween starts at 1.5 and the timeline reaches at least 3.5.
    double start = at + t->delay;
    items.push_back({start, t, nullptr});
    lastStart = start;
    duration = std::max(duration, start + t->Duration(true));
    return *this;
}

Sequence& Sequence::Append(TweenPtr t) {
    return Insert(duration, std::move(t));
}

// Starts at the last inserted or appended tween's start. lastStart is left alone, so several joins
// in a row share it.
Sequence& Sequence::Join(TweenPtr t) {
    t->inSequence = true;
    if (t->loops < 0) t->loops = 1;
    items.push_back({lastStart, t, nullptr});
    duration = std::max(duration, lastStart + t->Duration(true));
    return *this;
}

Sequence& Sequence::AppendInterval(double seconds) {
    duration += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(Callback<void()> fn) {
    // Placed at the current end without lengthening the timeline, so a tween appended next starts
    // at the same time.
    items.push_back({duration, nullptr, std::move(fn)});
    return *this;
}

// The eased progress is ignored: items are placed by plain loop time, and each tween applies its
// own ease.
void Sequence::Apply(float, int loop, double loopTime) {
    if (loop != lastLoop && loopType == LoopType::Restart) {
        // The loop left behind plays to its end (a frame can step over its last callbacks),
        // then the new loop plays the timeline again: callbacks and completions once more.
        if (lastLoop >= 0) PlayTimeline(duration);
        for (auto& it : items) {
            it.fired = false;
            if (it.tween) it.tween->completed = false;
        }
    }
    lastLoop = loop;
    PlayTimeline(loopTime);
}

void Sequence::PlayTimeline(double loopTime) {
    constexpr double eps = 1e-9;
    // First rewind, latest first, the tweens the timeline is now before, so that earlier tweens
    // on the same property have the last word in the forward pass below.
    for (size_t i = items.size(); i-- > 0;) {
        // Holding a copy of the pointer keeps the tween valid if items is reallocated meanwhile.
        TweenPtr t = items[i].tween;
        if (!t || t->killed || !t->started || loopTime + eps >= items[i].at || t->elapsed <= 0)
            continue;
        if (!t->Alive()) {
            t->killed = true;
            continue;
        }
        // Zero elapsed also keeps the next pass from rewinding this tween again.
        t->elapsed = 0;
        t->Goto(0);
    }
    // Goes by index and reads the size each time, since a callback that appends would invalidate
    // iterators.
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].callback) {
            if (items[i].fired || items[i].at > loopTime + eps) continue;
            // Set before the call, so that a nested pass does not fire it again.
            items[i].fired = true;
            auto fn = items[i].callback; // a callback may append to the timeline
            fn();
            continue;
        }
        double at = items[i].at;
        TweenPtr t = items[i].tween;
        if (t->killed || loopTime + eps < at) continue;
        if (!t->Alive()) {
            t->killed = true;
            continue;
        }
        if (!t->started) t->Begin();
        double total = t->Duration(true);
        // A tween already past its end is held there: loop time 5, start 2 and length 2 give 2.
        // Its end value is applied on each pass, and later items can then overwrite it.
        t->elapsed = std::clamp(loopTime - at, 0.0, total);
        t->Goto(t->elapsed);
        if (t->onUpdate) t->onUpdate();
        if (!t->completed && t->elapsed + eps >= total) {
            // Marked completed but not killed, unlike in Finish, so that a Restart loop can play
            // it again.
            t->completed = true;
            if (t->onComplete) t->onComplete();
        }
    }
}

void TweenManager::Add(TweenPtr t) {
    active.push_back(std::move(t));
}

void TweenManager::Update(double dt) {
    size_t n = active.size(); // tweens made by callbacks during this update wait for the next
    for (size_t i = 0; i < n; ++i) {
        // A copy, because a callback that adds a tween may reallocate the list.
        TweenPtr t = active[i];
        if (t->inSequence) continue;
        t->Advance(dt);
    }
    // Removal waits until the loop is over so that indices do not shift under it.
    active.erase(std::remove_if(active.begin(), active.end(),
                                [](const TweenPtr& t) { return t->killed || t->inSequence; }),
                 active.end());
}

int TweenManager::Kill(const void* target, bool complete) {
    int count = 0;
    // Works on a copy, as onComplete may add tweens to the list.
    auto list = active;
    for (auto& t : list) {
        // Tweens inside a sequence are skipped and not counted; they stop with their sequence.
        if (t->target == target && !t->killed && !t->inSequence) {
            t->Kill(complete);
            ++count;
        }
    }
    return count;
}

void TweenManager::KillAll(bool complete) {
    auto list = active;
    for (auto& t : list)
        if (!t->inSequence) t->Kill(complete);
    active.clear();
}

int TweenManager::ActiveCount() const {
    int n = 0;
    for (auto& t : active)
        if (!t->killed && !t->inSequence) ++n;
    return n;
}

namespace Tweens {
namespace {
template <class V>
TweenPtr Make(const TweenOwner& owner, Callback<V()> get, Callback<void(V)> set, V to,
              double duration) {
    auto t = std::make_shared<ValueTween<V>>(std::move(get), std::move(set), to, duration);
    t->SetTarget(owner);
    // Registered at once, so it plays from the manager's updates without a separate start call,
    // unless a sequence takes it first.
    World::Current().Tweens().Add(t);
    return t;
}
} // namespace

TweenPtr Move(SceneObject* obj, Vec3 to, double duration) {
    return Make<Vec3>(
        obj, [obj] { return obj->Position(); }, [obj](Vec3 v) { obj->SetPosition(v); }, to,
        duration);
}

TweenPtr MoveX(SceneObject* obj, float to, double duration) {
    return Make<float>(
        obj, [obj] { return obj->Position().x; },
        [obj](float v) {
            // The position is read afresh at each step, so that tweens on the other axes can run
            // at the same time.
            Vec3 p = obj->Position();
            obj->SetPosition({v, p.y, p.z});
        },
        to, duration);
}

TweenPtr MoveY(SceneObject* obj, float to, double duration) {
    return Make<float>(
        obj, [obj] { return obj->Position().y; },
        [obj](float v) {
            Vec3 p = obj->Position();
            obj->SetPosition({p.x, v, p.z});
        },
        to, duration);
}

TweenPtr MoveZ(SceneObject* obj, float to, double duration) {
    return Make<float>(
        obj, [obj] { return obj->Position().z; },
        [obj](float v) {
            Vec3 p = obj->Position();
            obj->SetPosition({p.x, p.y, v});
        },
        to, duration);
}

TweenPtr LocalMoveY(SceneObject* obj, float to, double duration) {
    return Make<float>(
        obj, [obj] { return obj->localPosition.y; }, [obj](float v) { obj->localPosition.y = v; },
        to, duration);
}

TweenPtr Scale(SceneObject* obj, Vec3 to, double duration) {
    return Make<Vec3>(
        obj, [obj] { return obj->localScale; }, [obj](Vec3 v) { obj->localScale = v; }, to,
        duration);
}

TweenPtr Scale(SceneObject* obj, float to, double duration) {
    return Scale(obj, Vec3(to), duration);
}

TweenPtr Rotate(SceneObject* obj, Vec3 eulerTo, double duration, RotateMode mode) {
    if (mode == RotateMode::FastBeyond360) {
        // Interpolates the angles themselves, so a target of 360 turns a full circle.
        return Make<Vec3>(
            obj, [obj] { return obj->EulerAngles(); }, [obj](Vec3 v) { obj->SetEulerAngles(v); },
            eulerTo, duration);
    }
    // The shortest way: interpolate the rotation, driven by a 0..1 progress.
    auto from = std::make_shared<Quat>();
    Quat to = QuatFromEuler(eulerTo);
    // The getter stores the starting rotation in from and returns 0; the setter then blends from
    // it by progress. Both lambdas share one Quat through the pointer, as separate copies would
    // leave the setter without the start.
    auto t = Make<float>(
        obj,
        [obj, from] {
            *from = obj->Rotation();
            return 0.0f;
        },
        [obj, from, to](float p) { obj->SetRotation(glm::slerp(*from, to, p)); }, 1.0f, duration);
    return t;
}

TweenPtr Float(const TweenOwner& owner, Callback<float()> get, Callback<void(float)> set, float to,
               double duration) {
    return Make<float>(owner, std::move(get), std::move(set), to, duration);
}

TweenPtr Vector2(const TweenOwner& owner, Callback<Vec2()> get, Callback<void(Vec2)> set, Vec2 to,
                 double duration) {
    return Make<Vec2>(owner, std::move(get), std::move(set), to, duration);
}

TweenPtr ColorTo(const TweenOwner& owner, Callback<Color()> get, Callback<void(Color)> set,
                 Color to, double duration) {
    // Interpolates the four channels as a Vec4 and converts back to Color for the setter.
    return Make<Vec4>(
        owner,
        [get] {
            Color c = get();
            return Vec4(c.r, c.g, c.b, c.a);
        },
        [set](Vec4 v) { set(Color(v.x, v.y, v.z, v.w)); }, Vec4(to.r, to.g, to.b, to.a), duration);
}

SequencePtr NewSequence(const TweenOwner& owner) {
    auto s = std::shared_ptr<Sequence>(new Sequence());
    s->SetTarget(owner);
    World::Current().Tweens().Add(s);
    return s;
}

int Kill(const void* target, bool complete) {
    return World::Current().Tweens().Kill(target, complete);
}
} // namespace Tweens
