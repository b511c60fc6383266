// The app-event service on our event queue.
#include "platform/services/AppEvents.h"

#include <map>

#include "platform/services/EventQueue.h"

namespace {
struct AppEventListeners {
    std::map<int, std::function<void(const AppEvent&)>> listeners;
    int next = 1;
};
AppEventListeners& Listeners() {
    return CurrentState<InstanceRegistry>().Owned<AppEventListeners>();
}
} // namespace

int AppEventService::AddListener(std::function<void(const AppEvent&)> listener) {
    auto& l = Listeners();
    l.listeners[l.next] = std::move(listener);
    return l.next++;
}

void AppEventService::RemoveListener(int handle) {
    Listeners().listeners.erase(handle);
}

void AppEventService::Notify(const AppEvent& event) {
    auto copy = Listeners().listeners;
    for (auto& [h, fn] : copy)
        fn(event);
}

void QueuedAppEvents::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHide) {
    if (onHide) hide = std::move(onHide);
    pendingCompletions.push_back(std::move(onInitComplete));
}

void QueuedAppEvents::Poll() {
    if (pendingCompletions.empty()) return;
    initialized = true;
    auto due = std::move(pendingCompletions);
    pendingCompletions.clear();
    for (auto& done : due)
        if (done) done();
}

void QueuedAppEvents::ActivateApp() {
    ++activations;
    queue.Log("activate_app", 0, nlohmann::ordered_json::object());
}

void QueuedAppEvents::LogAppEvent(const std::string& name, std::optional<float> value,
                                  const Params& params) {
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    for (const auto& [key, v] : params)
        p[key] = v;
    queue.Log(name, value ? *value : 0.0, p);
    Notify({name, value ? *value : 0.0, params});
}
