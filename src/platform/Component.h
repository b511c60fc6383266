// Base of every behaviour attached to a scene object, with the lifecycle the engine calls.
#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "base/Callback.h"

class SceneObject;
class Collider;
class Routine;

class Component {
  public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject* gameObject = nullptr;
    bool enabled = true;

    // Lifecycle, called by the engine.
    virtual void Awake() {}
    // Each time the object becomes active in the hierarchy (after Awake the first time).
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    // After the frame's tweens and routines, so it sees where everything ended up this frame.
    // Called only on components that set wantsLateUpdate when they are made, from the frame
    // they are switched on (which may come before their Start, due the next frame): what they
    // record then is what the picture shows.
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnDestroy() {}

    // Runs the routine now up to its first wait; it is stopped with this component.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

    // Delayed call of one of this component's own operations by name (registered with
    // RegisterOperation, since C++ has no reflection to find it).
    void Invoke(const std::string& operation, double delaySeconds);
    void CancelInvoke(const std::string& operation);
    bool IsInvoking(const std::string& operation) const;

    bool isAwake() const { return awoken; }
    bool isStarted() const { return started; }
    bool IsActiveAndEnabled() const;

  protected:
    bool wantsLateUpdate = false;

    void RegisterOperation(const std::string& name, Callback<void()> op) {
        operations[name] = std::move(op);
    }

  private:
    friend class World;
    friend class SceneObject;
    bool awoken = false;
    bool started = false;
    bool destroyed = false;
    std::map<std::string, Callback<void()>> operations;
};

// dynamic_cast<T*>(c), remembered per dynamic type: the frame's walks ask the same few questions
// of the same components every frame, and a failed dynamic_cast walks the class tree each time.
// The step from a Component to its T part is the same for every object of one dynamic type.
template <class T> T* ComponentCast(const Component* c) {
    using Bare = std::remove_const_t<T>;
    if (!c) return nullptr;
    struct Slot {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
    };
    constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
    thread_local std::array<Slot, 64> memo{};
    const std::type_info* type = &typeid(*c);
    Slot& slot = memo[(reinterpret_cast<std::uintptr_t>(type) >> 4) % memo.size()];
    auto* base = const_cast<Component*>(c);
    if (slot.type != type) {
        Bare* t = dynamic_cast<Bare*>(base);
        slot.type = type;
        slot.offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(base) : kNone;
    }
    if (slot.offset == kNone) return nullptr;
    return reinterpret_cast<Bare*>(reinterpret_cast<char*>(base) + slot.offset);
}
