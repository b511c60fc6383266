// Haptics through navigator.vibrate where the browser has it, links in a new tab, and
// navigator.storage.persist() so that the browser does not evict the preference store.
#include "platform/app/web/WebServices.h"

#include <emscripten/emscripten.h>

#include <memory>
#include <string>

#include "platform/app/web/WebClock.h"
#include "platform/services/UrlOpener.h"

// clang-format off
EM_JS(void, gg_vibrate, (int ms), {
    if (navigator.vibrate) {
        try { navigator.vibrate(ms); } catch (e) {}
    }
});
// clang-format on

// clang-format off
EM_JS(void, gg_open_url, (const char* url), {
    window.open(UTF8ToString(url), '_blank', 'noopener');
});
// clang-format on

// clang-format off
EM_JS(void, gg_request_persistence, (), {
    if (navigator.storage && navigator.storage.persist) {
        Module['ggAfterFirstFrame'](function() {
            navigator.storage.persist().then(function(granted) {
                Module['storagePersisted'] = granted;
            }, function() { Module['storagePersisted'] = false; });
        });
    }
});
// clang-format on

namespace {
class VibrationHaptics : public HapticsBackend {
  public:
    void Play(HapticPattern pattern) override { gg_vibrate(VibrationMs(pattern)); }
};
} // namespace

int VibrationMs(HapticPattern pattern) {
    switch (pattern) {
    case HapticPattern::Selection:
        return 10;
    case HapticPattern::Success:
        return 20;
    case HapticPattern::MediumImpact:
        return 35;
    }
    return 10;
}

void InstallWebServices() {
    Haptics::UseBackend(std::make_unique<VibrationHaptics>());
    UrlOpener::SetBackend([](const std::string& url) { gg_open_url(url.c_str()); });
    gg_request_persistence();
    InstallWebClock();
}
