// Haptics fan-out: the device backend and any listeners (tests, the scenario runner). The motor
// belongs to the process; listeners belong to the current world.
#include "platform/services/Haptics.h"

#include <map>

#include "platform/ContextSlot.h"

namespace {
std::unique_ptr<HapticsBackend>& Backend() {
    static std::unique_ptr<HapticsBackend> backend;
    return backend;
}
struct HapticsListeners {
    std::map<int, Callback<void(HapticPattern)>> listeners;
    int next = 1;
};
HapticsListeners& S() {
    return CurrentState<InstanceRegistry>().Owned<HapticsListeners>();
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
    if (Backend()) Backend()->Play(pattern);
    auto listeners = S().listeners;
    for (auto& [h, fn] : listeners)
        fn(pattern);
}

void Haptics::UseBackend(std::unique_ptr<HapticsBackend> backend) {
    Backend() = std::move(backend);
}

int Haptics::AddListener(Callback<void(HapticPattern)> listener) {
    S().listeners[S().next] = std::move(listener);
    return S().next++;
}

void Haptics::RemoveListener(int handle) {
    S().listeners.erase(handle);
}
