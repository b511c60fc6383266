// Readiness is asked every frame: an advertisement can finish loading, or be used up, at any time.
#include "ui/VideoOffers.h"

#include "ads/AdRequests.h"
#include "platform/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/Notice.h"

VideoOffers* VideoOffers::Attach(SceneObject& root) {
    auto* offers = root.AddComponent<VideoOffers>();
    for (const char* name : {"skipButton", "coinClaimButton"}) {
        SceneObject* o = root.Find(name);
        // An offer the layout lacks is skipped, so looks may hold fewer than two groups.
        if (!o) continue;
        auto* g = o->GetComponent<CanvasGroup>();
        offers->looks.push_back(g ? g : o->AddComponent<CanvasGroup>());
    }
    offers->noVideo = Notice::On(root.Find("noVideoNotice"), 1.2);
    return offers;
}

bool VideoOffers::Ready() {
    // With no AdRequests instance the answer is false, so the offers dim and taps show the notice.
    return AdRequests::instance && AdRequests::instance->IsRewardedVideoReady();
}

bool VideoOffers::OfferOrExplain() {
    if (Ready()) return true;
    if (noVideo) noVideo->Show();
    return false;
}

void VideoOffers::Update() {
    const float alpha = Ready() ? 1.0f : unavailableAlpha;
    // Only the alpha changes here, not whether the group takes input, so a dimmed offer can still
    // be tapped and OfferOrExplain can answer.
    for (CanvasGroup* g : looks)
        if (g) g->alpha = alpha;
}
