// One promotional entry of the cross-promotion list: a game of the publisher, its clip and its
// store links. Plain data filled in by the designers.
#pragma once

#include <string>

namespace Vorlane {

struct VideoAndUrl {
    std::string name;       // the promoted game; shown to nobody
    std::string iosUrl;     // the store link on every platform but Android; may be empty
    std::string androidUrl; // the store link on Android; may be empty
    std::string videoClip;  // the clip's address: under the assets natively, by URL on the web
};

} // namespace Vorlane
