// Link opening fan-out. Without a backend a link is only reported to the listeners. The backend
// belongs to the process; listeners belong to the current world.
#include "platform/services/UrlOpener.h"

#include <cctype>
#include <map>

#include "base/Log.h"
#include "platform/ContextSlot.h"

namespace {
Callback<void(const std::string&)>& Backend() {
    static Callback<void(const std::string&)> backend;
    return backend;
}
struct UrlListeners {
    std::map<int, Callback<void(const std::string&)>> listeners;
    int next = 1;
};
UrlListeners& S() {
    return CurrentState<InstanceRegistry>().Owned<UrlListeners>();
}
} // namespace

bool UrlOpener::IsWebLink(std::string_view url) {
    std::string scheme;
    for (char c : url.substr(0, 8))
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t rest = scheme.rfind("https://", 0) == 0 ? 8 : scheme.rfind("http://", 0) == 0 ? 7 : 0;
    if (rest == 0 || rest >= url.size() || url[rest] == '/') return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == '\x7f') return false;
    return true;
}

void UrlOpener::Open(const std::string& url) {
    // A link from a data file could name a local file or an app's scheme: never open those.
    if (!IsWebLink(url)) {
        Log::Error("refused to open a link that is not an http or https address: " + url);
        return;
    }
    if (Backend()) Backend()(url);
    auto l = S().listeners;
    for (auto& [h, fn] : l)
        fn(url);
}

void UrlOpener::SetBackend(Callback<void(const std::string&)> open) {
    Backend() = std::move(open);
}

int UrlOpener::AddListener(Callback<void(const std::string&)> listener) {
    S().listeners[S().next] = std::move(listener);
    return S().next++;
}

void UrlOpener::RemoveListener(int handle) {
    S().listeners.erase(handle);
}
