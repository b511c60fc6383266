// Reading the cross-promotion list and checking its links before anything can open them.
#include "promo/CPVideoList.h"

#include "base/BakedJson.h"
#include "base/JsonReader.h"
#include "base/Log.h"
#include "platform/Resources.h"
#include "platform/services/UrlOpener.h"

namespace Vorlane {

// Entries are loaded as text, parsed and checked once, then looked up by index. An empty string is
// the single sign for no link: getUrl gives it for an index out of range, and Parse leaves it in
// place of a refused link. Callers therefore need to test only for emptiness.
std::string CPVideoList::getUrl(int index, bool isAndroid) const {
    if (index < 0 || index >= static_cast<int>(list.size())) return "";
    const VideoAndUrl& e = list[static_cast<size_t>(index)];
    return isAndroid ? e.androidUrl : e.iosUrl;
}

Result<CPVideoList> CPVideoList::Parse(std::string_view text) {
    auto doc = ParseDataJson(text);
    if (!doc) return Failure(doc.Error());
    JsonReader reader(doc.Value());
    JsonField root = reader.Root();
    JsonField entries = root.Required("list");
    if (!root.ExpectObject() || !entries.ExpectArray()) return Failure(reader.Error());
    CPVideoList out;
    for (size_t i = 0; i < entries.Size(); ++i) {
        JsonField e = entries[i];
        // The loop just stops here; the reader has kept the error, and the check after the loop
        // returns it.
        if (!e.ExpectObject()) break;
        VideoAndUrl v;
        e["name"].Read(v.name);
        e["iosUrl"].Read(v.iosUrl);
        e["androidUrl"].Read(v.androidUrl);
        e.Required("videoClip").Read(v.videoClip);
        // Only the link is cleared and the entry stays, so a bad link costs one platform its link,
        // not the whole list.
        for (auto [field, link] : {std::pair{"iosUrl", &v.iosUrl}, {"androidUrl", &v.androidUrl}})
            if (!link->empty() && !UrlOpener::IsWebLink(*link)) {
                Log::Error("VideoList: list[" + std::to_string(i) + "] (" + v.name + ") " + field +
                           ": refused, only http and https links are opened: " + *link);
                link->clear();
            }
        out.list.push_back(std::move(v));
    }
    // This comes before the emptiness test so that a malformed first entry is reported as such,
    // not as an empty list.
    if (!reader.Ok()) return Failure(reader.Error());
    if (out.list.empty()) return Failure("list: needs at least one entry");
    return out;
}

Result<CPVideoList> CPVideoList::LoadResource(const std::string& name) {
    auto text = Resources::LoadText(name);
    if (!text) return Failure(text.Error());
    return Parse(text.Value()).Within(name);
}

} // namespace Vorlane
