// The app-event service on our event queue.
#include "platform/services/AppEvents.h"

#include "platform/services/EventQueue.h"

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
    if (onEvent) onEvent(name, value, params);
}
