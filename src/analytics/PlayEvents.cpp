// Listener list of the play events, one per world.
#include "analytics/PlayEvents.h"

namespace {
// Keeps the listeners in state owned by the current registry. Handles count up from 1 and are not
// reused, so listeners are called in the order they were added.
struct PlayEventListeners {
    std::map<int, std::function<void(const AppEvent&)>> listeners;
    int next = 1;
};
PlayEventListeners& Listeners() {
    return CurrentState<InstanceRegistry>().Owned<PlayEventListeners>();
}
} // namespace

int PlayEvents::AddListener(std::function<void(const AppEvent&)> fn) {
    auto& l = Listeners();
    l.listeners[l.next] = std::move(fn);
    return l.next++;
}

void PlayEvents::RemoveListener(int handle) {
    Listeners().listeners.erase(handle);
}

void PlayEvents::Notify(const AppEvent& e) {
    // Looping over a copy lets a listener add or remove listeners during its call; one removed
    // midway is still called this round.
    auto copy = Listeners().listeners;
    for (auto& [h, fn] : copy)
        fn(e);
}
