// Listener list of the play events.
#include "analytics/PlayEvents.h"

namespace {
std::map<int, std::function<void(const AppEvent&)>>& Listeners() {
    static std::map<int, std::function<void(const AppEvent&)>> l;
    return l;
}
int gNext = 1;
} // namespace

int PlayEvents::AddListener(std::function<void(const AppEvent&)> fn) {
    Listeners()[gNext] = std::move(fn);
    return gNext++;
}

void PlayEvents::RemoveListener(int handle) {
    Listeners().erase(handle);
}

void PlayEvents::Notify(const AppEvent& e) {
    auto copy = Listeners();
    for (auto& [h, fn] : copy)
        fn(e);
}
