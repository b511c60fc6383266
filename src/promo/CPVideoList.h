// The cross-promotion list asset: its entries, read from the data asset, and the link of an
// entry for a platform.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "promo/VideoAndUrl.h"

namespace Vorlane {

class CPVideoList {
  public:
    std::vector<VideoAndUrl> list;

    std::string getUrl(int index, bool isAndroid) const;

    // Reads the asset's JSON ({"list": [{name, iosUrl, androidUrl, videoClip}, ...]}). A link
    // that is not an http or https address is refused with an error line naming its entry and
    // left empty, so it is never examined nor opened. A list without entries is refused.
    static Result<CPVideoList> Parse(std::string_view text);
    // The application resource of this name (see Resources).
    static Result<CPVideoList> LoadResource(const std::string& name);
};

} // namespace Vorlane
