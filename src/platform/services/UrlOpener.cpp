// Link opening fan-out. Without a backend a link is only reported to the listeners. The backend
// belongs to the process; listeners belong to the current world.
#include "platform/services/UrlOpener.h"

#include <map>

#include "platform/ContextSlot.h"

namespace {
std::function<void(const std::string&)>& Backend() {
    static std::function<void(const std::string&)> backend;
    return backend;
}
struct UrlListeners {
    std::map<int, std::function<void(const std::string&)>> listeners;
    int next = 1;
};
UrlListeners& S() {
    return CurrentState<InstanceRegistry>().Owned<UrlListeners>();
}
} // namespace

void UrlOpener::Open(const std::string& url) {
    if (Backend()) Backend()(url);
    auto l = S().listeners;
    for (auto& [h, fn] : l)
        fn(url);
}

void UrlOpener::SetBackend(std::function<void(const std::string&)> open) {
    Backend() = std::move(open);
}

int UrlOpener::AddListener(std::function<void(const std::string&)> listener) {
    S().listeners[S().next] = std::move(listener);
    return S().next++;
}

void UrlOpener::RemoveListener(int handle) {
    S().listeners.erase(handle);
}
