// Tweens and sequences: timed interpolation of one property, and timelines of tweens, pauses and
// callbacks. Section index: Tween (playback), ValueTween, Sequence, TweenManager, Tweens
// (factories).
#pragma once

#include <limits>
#include <memory>
#include <vector>

#include "base/Callback.h"
#include "platform/Ease.h"
#include "platform/Math.h"

class Component;
class SceneObject;

// Whose a tween is. A tween stops quietly once its owner is destroyed (a component goes with its
// object), so its callbacks never reach a destroyed owner; Kill on an owning object stops it too.
// Every factory takes one, so no tween can outlive the code that started it.
struct TweenOwner {
    TweenOwner(const SceneObject* object);  // NOLINT: an owner is written as the object itself
    TweenOwner(const Component* component); // NOLINT
    const void* target = nullptr;
    std::weak_ptr<void> life;
};

enum class LoopType { Restart, Yoyo, Incremental };
enum class RotateMode { Fast, FastBeyond360 };

class Tween : public std::enable_shared_from_this<Tween> {
  public:
    virtual ~Tween() = default;

    Tween& SetEase(Ease e);
    Tween& SetEase(const Curve& c);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart); // -1: endless
    Tween& SetDelay(double seconds);
    Tween& SetSpeedBased(bool on = true); // the duration given is a speed in units per second
    Tween& SetTarget(const TweenOwner& owner);
    Tween& OnStart(Callback<void()> fn);
    Tween& OnUpdate(Callback<void()> fn);
    Tween& OnComplete(Callback<void()> fn);

    // Stops the tween; with complete, it first jumps to its end and runs its completion.
    void Kill(bool complete = false);
    bool IsActive() const { return !killed; }
    bool IsComplete() const { return completed; }
    bool IsPlaying() const { return !killed && started; }
    double Duration(bool includeLoops = true) const;
    double Elapsed() const { return elapsed; }
    const void* Target() const { return target; }

  protected:
    Tween() = default;
    virtual void Startup() {}
    // eased: the eased progress of the current loop; loop: its index.
    virtual void Apply(float eased, int loop, double loopTime) = 0;
    double duration = 0;
    double speed = 0;
    bool speedBased = false;
    LoopType loopType = LoopType::Restart;

  private:
    friend class TweenManager;
    friend class Sequence;
    bool Alive() const;
    bool Advance(double dt);
    void Goto(double time);
    void Begin();
    void Finish();

    Ease ease = Ease::Linear;
    Curve curve;
    bool useCurve = false;
    int loops = 1;
    double delay = 0, delayLeft = 0;
    double elapsed = 0;
    bool started = false, completed = false, killed = false, inSequence = false;
    const void* target = nullptr;
    std::weak_ptr<void> life;
    bool hasLife = false; // tweens made outside the factories may have no owner
    Callback<void()> onStart, onUpdate, onComplete;
};
using TweenPtr = std::shared_ptr<Tween>;

// A tween of one value read and written through functions.
template <class V> class ValueTween : public Tween {
  public:
    ValueTween(Callback<V()> get, Callback<void(V)> set, V end, double durationOrSpeed)
        : getter(std::move(get)), setter(std::move(set)), endValue(end) {
        duration = durationOrSpeed;
        speed = durationOrSpeed;
    }

  protected:
    void Startup() override {
        startValue = getter();
        change = endValue - startValue;
        if (speedBased) duration = speed > 0 ? glm::length(Lengthable(change)) / speed : 0;
    }
    void Apply(float eased, int loop, double) override {
        V base = startValue;
        if (loopType == LoopType::Incremental) base = base + change * static_cast<float>(loop);
        setter(base + change * eased);
    }

  private:
    static glm::vec4 Lengthable(float v) { return {v, 0, 0, 0}; }
    template <class T> static T Lengthable(T v) { return v; }
    Callback<V()> getter;
    Callback<void(V)> setter;
    V startValue{}, endValue{}, change{};
};

class Sequence : public Tween {
  public:
    Sequence& Append(TweenPtr t);
    Sequence& Join(TweenPtr t); // starts with the previously appended tween
    Sequence& Insert(double at, TweenPtr t);
    Sequence& AppendInterval(double seconds);
    Sequence& AppendCallback(Callback<void()> fn);

  protected:
    void Apply(float, int loop, double loopTime) override;

  private:
    void PlayTimeline(double loopTime);
    struct Item {
        double at;
        TweenPtr tween;
        Callback<void()> callback;
        bool fired = false;
    };
    std::vector<Item> items;
    double lastStart = 0;
    int lastLoop = -1;
};
using SequencePtr = std::shared_ptr<Sequence>;

class TweenManager {
  public:
    void Add(TweenPtr t);
    void Update(double dt);
    // Kills every tween on the target; returns how many.
    int Kill(const void* target, bool complete = false);
    void KillAll(bool complete = false);
    int ActiveCount() const;

  private:
    std::vector<TweenPtr> active;
};

// Factories: each new tween plays from the next tween update of the current world. Tweens of an
// object's transform are owned by that object; the others name their owner.
namespace Tweens {
TweenPtr Move(SceneObject* obj, Vec3 to, double duration);
TweenPtr MoveX(SceneObject* obj, float to, double duration);
TweenPtr MoveY(SceneObject* obj, float to, double duration);
TweenPtr MoveZ(SceneObject* obj, float to, double duration);
TweenPtr LocalMoveY(SceneObject* obj, float to, double duration);
TweenPtr Scale(SceneObject* obj, float to, double duration);
TweenPtr Scale(SceneObject* obj, Vec3 to, double duration);
TweenPtr Rotate(SceneObject* obj, Vec3 eulerTo, double duration,
                RotateMode mode = RotateMode::Fast);
TweenPtr Float(const TweenOwner& owner, Callback<float()> get, Callback<void(float)> set, float to,
               double duration);
TweenPtr Vector2(const TweenOwner& owner, Callback<Vec2()> get, Callback<void(Vec2)> set, Vec2 to,
                 double duration);
TweenPtr ColorTo(const TweenOwner& owner, Callback<Color()> get, Callback<void(Color)> set,
                 Color to, double duration);
SequencePtr NewSequence(const TweenOwner& owner);
// Kills every tween on the target object.
int Kill(const void* target, bool complete = false);
} // namespace Tweens
