// The current context and the typed slots' way into it.
#include "platform/EngineContext.h"

#include <type_traits>

#include "platform/World.h"

// Decides which context the engine's state is read from and written to. CurrentState asks Current
// for the current world's context, or for the process-wide one while there is no world, and PartOf
// then picks the member by type at compile time. The choice is made anew on each call, so a
// reference kept across a change of world still points into the earlier context. A context built
// from a machine copies only its screen and device.
EngineContext::EngineContext(const EngineContext* machine) {
    if (!machine) return;
    screen = machine->screen;
    device = machine->device;
}

EngineContext& EngineContext::Process() {
    static EngineContext process;
    return process;
}

EngineContext& EngineContext::Current() {
    return World::HasCurrent() ? World::Current().Context() : Process();
}

namespace {
template <class State> State& PartOf(EngineContext& c) {
    if constexpr (std::is_same_v<State, TimeState>)
        return c.time;
    else if constexpr (std::is_same_v<State, ApplicationState>)
        return c.application;
    else if constexpr (std::is_same_v<State, InputState>)
        return c.input;
    else if constexpr (std::is_same_v<State, ScreenState>)
        return c.screen;
    else if constexpr (std::is_same_v<State, DeviceState>)
        return c.device;
    else if constexpr (std::is_same_v<State, ClockState>)
        return c.clock;
    else if constexpr (std::is_same_v<State, PrefsState>)
        return c.prefs;
    else if constexpr (std::is_same_v<State, RandomState>)
        return c.random;
    else
        return c.instances;
}
} // namespace

template <class State> State& CurrentState() {
    return PartOf<State>(EngineContext::Current());
}

// The template's body is visible only here, so a state type used from other sources needs its own
// instantiation in this list, or the program does not link.
template TimeState& CurrentState<TimeState>();
template ApplicationState& CurrentState<ApplicationState>();
template InputState& CurrentState<InputState>();
template ScreenState& CurrentState<ScreenState>();
template DeviceState& CurrentState<DeviceState>();
template ClockState& CurrentState<ClockState>();
template PrefsState& CurrentState<PrefsState>();
template RandomState& CurrentState<RandomState>();
template InstanceRegistry& CurrentState<InstanceRegistry>();
