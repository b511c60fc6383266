// The band follows the banner the network reports, measured from the safe area's bottom edge (a
// banner at the very screen bottom under a home indicator takes less of the interface's room).
#include "ui/BannerBand.h"

#include <algorithm>
#include <cmath>

#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/services/Mediation.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectNode.h"

void BannerBand::Add(RectNode* node) {
    node->anchorMin = {0, 0};
    node->anchorMax = {1, 1};
    node->pivot = {0.5f, 1};
    node->anchoredPosition = {0, 0};
    node->sizeDelta = {0, -height};
    nodes.push_back(node);
}

float BannerBand::Wanted() const {
    MediationService* ads = MediationService::instance;
    Rect banner;
    if (!ads || !ads->ShownBannerRect(banner)) return 0;
    // Only a banner along the bottom edge takes room from below.
    if (banner.Center().y > Screen::height * 0.5f) return 0;
    const Canvas* canvas = gameObject->GetComponent<Canvas>();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    if (scale <= 0) return 0;
    const float above = banner.Max().y - Screen::safeArea.Get().bottom;
    return std::max(0.0f, above) / scale;
}

void BannerBand::Update() {
    const float want = Wanted();
    if (std::fabs(want - height) < 0.01f) return;
    height = want;
    for (RectNode* n : nodes)
        n->sizeDelta.y = -height;
}
