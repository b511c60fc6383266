// Haptics fan-out: the device backend and any listeners (tests, the scenario runner).
#include "platform/services/Haptics.h"

#include <map>

namespace {
struct HapticsState {
    std::unique_ptr<HapticsBackend> backend;
    std::map<int, std::function<void(HapticPattern)>> listeners;
    int next = 1;
};
HapticsState& S() {
    static HapticsState s;
    return s;
}
} // namespace

const char* ToString(HapticPattern p) {
    switch (p) {
    case HapticPattern::Selection:
        return "selection";
    case HapticPattern::Success:
        return "success";
    case HapticPattern::MediumImpact:
        return "medium";
    }
    return "?";
}

void Haptics::Play(HapticPattern pattern) {
    if (S().backend) S().backend->Play(pattern);
    auto listeners = S().listeners;
    for (auto& [h, fn] : listeners)
        fn(pattern);
}

void Haptics::UseBackend(std::unique_ptr<HapticsBackend> backend) {
    S().backend = std::move(backend);
}

int Haptics::AddListener(std::function<void(HapticPattern)> listener) {
    S().listeners[S().next] = std::move(listener);
    return S().next++;
}

void Haptics::RemoveListener(int handle) {
    S().listeners.erase(handle);
}
