// The app-event service on our event queue.
#include "platform/services/AppEvents.h"

#include <algorithm>
#include <map>

#include "platform/services/EventQueue.h"

namespace {
// Holds the event listeners of the current world and the service that writes app events to the
// durable queue. Init only stores its callbacks; a later Poll marks the service initialised and
// runs the completions. A logged event goes to the queue first and then to the listeners.
struct AppEventListeners {
    std::map<int, Callback<void(const AppEvent&)>> listeners;
    int next = 1;
};
AppEventListeners& Listeners() {
    return CurrentState<InstanceRegistry>().Owned<AppEventListeners>();
}
} // namespace

int AppEventService::AddListener(Callback<void(const AppEvent&)> listener) {
    auto& l = Listeners();
    l.listeners[l.next] = std::move(listener);
    return l.next++;
}

void AppEventService::RemoveListener(int handle) {
    Listeners().listeners.erase(handle);
}

void AppEventService::Notify(const AppEvent& event) {
    // Iterating over a copy lets a listener add or remove listeners while it runs; the change
    // counts from the next event.
    auto copy = Listeners().listeners;
    for (auto& [h, fn] : copy)
        fn(event);
}

void QueuedAppEvents::Init(Callback<void()> onInitComplete, Callback<void(bool)> onHide) {
    if (onHide) hide = std::move(onHide);
    pendingCompletions.push_back(std::move(onInitComplete));
}

void QueuedAppEvents::Poll() {
    if (pendingCompletions.empty()) return;
    initialized = true;
    // The list is emptied before the callbacks run, so a completion that calls Init again is
    // queued for the next Poll and does not disturb this loop.
    auto due = std::move(pendingCompletions);
    pendingCompletions.clear();
    for (auto& done : due)
        if (done) done();
}

void QueuedAppEvents::ActivateApp() {
    ++activations;
    queue.Log("activate_app", 0, JsonObjectWriter());
}

void QueuedAppEvents::LogAppEvent(const std::string& name, std::optional<float> value,
                                  const Params& params) {
    // A key given twice is written once, where it first came, with its last value.
    JsonObjectWriter p;
    for (auto it = params.begin(); it != params.end(); ++it) {
        auto same = [&](const auto& other) { return other.first == it->first; };
        // For a=1, b=2, a=3 the first a finds the last value 3, b is written as 2, and the second
        // a is skipped here, giving a=3, b=2.
        if (std::any_of(params.begin(), it, same)) continue;
        auto last = std::find_if(params.rbegin(), params.rend(), same);
        p.Field(it->first, last->second);
    }
    queue.Log(name, value ? *value : 0.0, p);
    // Listeners get the parameters as they were passed, repeated keys included.
    Notify({name, value ? *value : 0.0, params});
}
