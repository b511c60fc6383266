// Building the access form, posting it, and the retry after a failed post.
#include "reporting/Accessor.h"

#include "base/Log.h"
#include "platform/Prefs.h"
#include "reporting/Tallyday.h"

namespace Vorlane {
namespace {
// Access posts a report unless the stored date equals today's UTC date. The answer arrives in
// onWebRequestComplete, which stores the date on success or schedules PostAccess again after a
// failure. DidAccessToday has to run before CreateFormAndPost because it sets isInstall, which the
// form reports. The Tallyday identifier and referrer must exist by then, as both are dereferenced
// unchecked.
bool IsPhone(const ReportingPlatform& p) {
    return p.kind == PlatformKind::Android || p.kind == PlatformKind::IOS;
}
} // namespace

Accessor::Accessor(const ReportingPlatform& p)
    : RETRY_THRESHOLD(IsPhone(p) ? 10 : 1), url(IsPhone(p) ? p.accessUrlPhone : p.accessUrlOther),
      platform(p) {}

std::string Accessor::Platform() const {
    switch (platform.kind) {
    case PlatformKind::Android:
        return "android";
    case PlatformKind::IOS:
        return "ios";
    default:
        return "unknown";
    }
}

bool Accessor::DidAccessToday() {
    // The date is written only after a successful post, so a first report that fails is still sent
    // as an install on the next run.
    std::string stored = Prefs::GetString(lastAccess, "new");
    isInstall = stored == "new";
    return platform.utcShortDate && platform.utcShortDate() == stored;
}

void Accessor::CreateFormAndPost() {
    const Identifier& id = *Tallyday::identifier;
    const Referrer& ref = *Tallyday::referrer;
    form.clear();
    form.emplace_back("cc", CountryCode());
    form.emplace_back("platform", Platform());
    form.emplace_back("package_name", platform.applicationIdentifier);
    form.emplace_back("cuid", id.CustomUser());
    form.emplace_back("idfv", id.ForVendor());
    form.emplace_back("access_type", isInstall ? "install" : "access");
    // trackingEnabled is the preference's key, not the flag itself; a preference never set counts
    // as allowed.
    if (Prefs::GetInt(id.trackingEnabled, 1) == 1) form.emplace_back("idfa", id.ForAdvertising());
    if (ref.GetNetwork() == Network::Facebook) {
        form.emplace_back("network", NetworkWireName(Network::Facebook));
        form.emplace_back("deeplink_content", ref.ReferrerContent);
    }
    PostAccess();
}

void Accessor::PostAccess() {
    if (!platform.http) return;
    // The token expires with this object, so an answer that arrives later is dropped before it
    // touches a member.
    std::weak_ptr<bool> token = alive;
    platform.http->Post(url, UrlEncodeForm(form), "application/x-www-form-urlencoded",
                        [this, token](const HttpResult& op) {
                            if (!token.expired()) onWebRequestComplete(op);
                        });
}

void Accessor::onWebRequestComplete(const HttpResult& op) {
    if (!op.networkError && !op.httpError) {
        Log::Info("[TALLYDAY] SUCCESSFUL: " + std::to_string(op.responseCode));
        if (platform.utcShortDate) Prefs::SetString(lastAccess, platform.utcShortDate());
        return;
    }
    // The first post is not counted: a threshold of 10 allows 11 posts in all, a threshold of 1
    // allows two.
    if (retryCount >= RETRY_THRESHOLD) return; // given up for this run
    ++retryCount;
    Log::Info("[TALLYDAY] ERROR: " + std::to_string(op.responseCode));
    std::weak_ptr<bool> token = alive;
    if (platform.wait)
        platform.wait(1.0, [this, token] {
            // The retry sends the form as already built, so its fields are not read again.
            if (!token.expired()) PostAccess();
        });
}

void Accessor::Access() {
    if (!DidAccessToday()) CreateFormAndPost();
}
} // namespace Vorlane
