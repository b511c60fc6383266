// The draw: up to ten, of which nine are examined; the tenth hides the pictures and plays nothing.
#include "promo/CPButton.h"

#include <map>

#include "base/Log.h"
#include "platform/ContextSlot.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/services/Device.h"
#include "platform/services/UrlOpener.h"
#include "platform/services/VideoPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"

namespace Vorlane {
namespace {
constexpr int kDraws = 10;

struct CPListeners {
    std::map<int, Callback<void(int)>> listeners;
    int next = 1;
};
CPListeners& L() {
    return CurrentState<InstanceRegistry>().Owned<CPListeners>();
}
void Tell(int entry) {
    auto copy = L().listeners;
    for (auto& [h, fn] : copy)
        fn(entry);
}
} // namespace

int CPButton::AddListener(Callback<void(int entry)> listener) {
    L().listeners[L().next] = std::move(listener);
    return L().next++;
}

void CPButton::RemoveListener(int handle) {
    L().listeners.erase(handle);
}

void CPButton::Awake() {
    if (!_videoList) {
        auto loaded = CPVideoList::LoadResource("VideoList");
        if (loaded)
            _videoList = std::move(loaded.Value());
        else
            Log::Error("CPButton: " + loaded.Error());
    }
    if (!_vp) _vp = gameObject->GetComponent<VideoPlayer>();
    // A clip that cannot be had (offline before it was ever fetched, or missing) leaves the
    // button plain rather than a blank picture.
    if (_vp)
        _vp->onFailure = [this] {
            for (RawImage* r : _rawImages)
                r->enabled = false;
        };
    if (auto* button = gameObject->GetComponentInChildren<Button>())
        button->AddListener([this] { linkToStore(); });
    _rawImages = gameObject->GetComponentsInChildren<RawImage>();
    _isAndroid = Device::platform.Get() == "Android";
}

void CPButton::OnEnable() {
    shuffleVideo();
}

void CPButton::OnApplicationFocus(bool focused) {
    if (focused) shuffleVideo();
}

void CPButton::shuffleVideo() {
    // Without a list there is nothing to draw from (the list must hold an entry).
    if (!_videoList || _videoList->list.empty()) return;
    for (RawImage* r : _rawImages)
        r->enabled = true;
    const int count = static_cast<int>(_videoList->list.size());
    for (int draw = 1;; ++draw) {
        _mediaIndex = Random::Range(0, count);
        if (draw == kDraws) {
            for (RawImage* r : _rawImages)
                r->enabled = false;
            Tell(-1);
            return;
        }
        if (!isEmptyUrl()) break;
    }
    if (_vp) {
        _vp->clip = _videoList->list[static_cast<size_t>(_mediaIndex)].videoClip;
        _vp->Stop();
        _vp->Play();
    }
    Tell(_mediaIndex);
}

bool CPButton::isEmptyUrl() const {
    return _videoList->getUrl(_mediaIndex, _isAndroid).empty();
}

void CPButton::linkToStore() {
    if (!_videoList) return;
    std::string url = _videoList->getUrl(_mediaIndex, _isAndroid);
    // After a draw that found no link the entry drawn last has none: there is nothing to open.
    if (url.empty()) {
        Log::Error("CPButton: entry " + std::to_string(_mediaIndex) + " has no store link here");
        return;
    }
    UrlOpener::Open(url);
}

} // namespace Vorlane
