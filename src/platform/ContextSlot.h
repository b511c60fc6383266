// Typed slots into the current engine context: a static field or single instance that reads and
// writes the state of whichever world is current, so `Time::time` and `GameController::instance`
// keep their plain spelling while each world has its own.
#pragma once

#include <map>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

// The part of the current context that holds State (defined beside the context).
template <class State> State& CurrentState();

// The game's single instances by type, and objects the context owns on behalf of a layer above
// it (made on first use, destroyed with the context).
class InstanceRegistry {
  public:
    template <class T> T* Get() const {
        auto it = pointers.find(typeid(T));
        return it == pointers.end() ? nullptr : static_cast<T*>(it->second);
    }
    template <class T> void Set(T* instance) { pointers[typeid(T)] = static_cast<void*>(instance); }
    template <class T> T& Owned() {
        auto& held = owned[typeid(T)];
        if (!held) held = std::make_shared<T>();
        return *static_cast<T*>(held.get());
    }

  private:
    std::map<std::type_index, void*> pointers;
    std::map<std::type_index, std::shared_ptr<void>> owned;
};

namespace context_slot {
template <class C, class T> C ClassOf(T C::*);
template <class C, class T> T TypeOf(T C::*);
} // namespace context_slot

// A field of one part of the current context, used like a plain variable of its type. Where a
// template deduces the type (std::max, a JSON value, auto), write Get().
template <auto Member> class ContextField {
  public:
    using State = decltype(context_slot::ClassOf(Member));
    using Value = decltype(context_slot::TypeOf(Member));

    ContextField() = default;
    // A copy would look like a snapshot but still follow the current world: use Get().
    ContextField(const ContextField&) = delete;
    ContextField& operator=(const ContextField&) = delete;

    Value& Get() const { return CurrentState<State>().*Member; }
    operator Value&() const { return Get(); }

    ContextField& operator=(const Value& value) {
        Get() = value;
        return *this;
    }
    template <class U> ContextField& operator+=(const U& u) {
        Get() += u;
        return *this;
    }
    template <class U> ContextField& operator-=(const U& u) {
        Get() -= u;
        return *this;
    }
    Value& operator++() { return ++Get(); }
    Value operator++(int) { return Get()++; }
};

// A single instance of T registered in the current context, used like a plain T*.
template <class T> class InstanceSlot {
  public:
    InstanceSlot() = default;
    InstanceSlot(const InstanceSlot&) = delete;
    InstanceSlot& operator=(const InstanceSlot&) = delete;

    T* Get() const { return CurrentState<InstanceRegistry>().template Get<T>(); }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }

    InstanceSlot& operator=(T* instance) {
        CurrentState<InstanceRegistry>().template Set<T>(instance);
        return *this;
    }
};
