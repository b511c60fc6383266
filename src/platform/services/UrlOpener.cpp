// Link opening fan-out. Without a backend a link is only reported to the listeners.
#include "platform/services/UrlOpener.h"

#include <map>

namespace {
struct UrlState {
    std::function<void(const std::string&)> backend;
    std::map<int, std::function<void(const std::string&)>> listeners;
    int next = 1;
};
UrlState& S() {
    static UrlState s;
    return s;
}
} // namespace

void UrlOpener::Open(const std::string& url) {
    if (S().backend) S().backend(url);
    auto l = S().listeners;
    for (auto& [h, fn] : l)
        fn(url);
}

void UrlOpener::SetBackend(std::function<void(const std::string&)> open) {
    S().backend = std::move(open);
}

int UrlOpener::AddListener(std::function<void(const std::string&)> listener) {
    S().listeners[S().next] = std::move(listener);
    return S().next++;
}

void UrlOpener::RemoveListener(int handle) {
    S().listeners.erase(handle);
}
