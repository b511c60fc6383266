// The rewarded offers (the skip button, the doubled-coin claim) look available only while a
// rewarded advertisement is ready; a tap on one that cannot play says so instead of acting.
#pragma once

#include <vector>

#include "platform/Component.h"

class CanvasGroup;
class Notice;
class SceneObject;

class VideoOffers : public Component {
  public:
    std::vector<CanvasGroup*> looks; // one group over each offer: dimmed while no video is ready
    Notice* noVideo = nullptr;       // "No video right now"
    float unavailableAlpha = 0.45f;

    // Adds the offers to the interface root: the groups of "skipButton" and "coinClaimButton"
    // (added when the layout gave none) and the "noVideoNotice" line.
    static VideoOffers* Attach(SceneObject& root);
    static bool Ready();
    // True when a video can play; otherwise shows the notice and returns false.
    bool OfferOrExplain();
    void Update() override;
};
