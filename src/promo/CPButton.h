// The cross-promotion button: plays a clip of another of the publisher's games, drawn at random
// from the list on each activation and each regained focus, and opens that game's store page
// for this platform on a tap.
#pragma once

#include <optional>
#include <vector>

#include "base/Callback.h"
#include "platform/Component.h"
#include "promo/CPVideoList.h"

class RawImage;
class VideoPlayer;

namespace Vorlane {

class CPButton : public Component {
  public:
    VideoPlayer* _vp = nullptr;            // unset: the player on this object
    std::optional<CPVideoList> _videoList; // unset: the resource "VideoList"
    std::vector<RawImage*> _rawImages;     // collected at creation
    int32_t _mediaIndex = 0;
    bool _isAndroid = false;

    void Awake() override;
    void OnEnable() override;
    void OnApplicationFocus(bool focused) override;

    // What the button did, for the scenario runner: the entry it plays, or -1 when it hid its
    // pictures after the last draw.
    static int AddListener(Callback<void(int entry)> listener);
    static void RemoveListener(int handle);

  private:
    void shuffleVideo();
    bool isEmptyUrl() const;
    void linkToStore();
};

} // namespace Vorlane
