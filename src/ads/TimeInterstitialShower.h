// The gate at each stage set-up: an interstitial only when more than `interval` real seconds
// have passed since the interval last restarted.
#pragma once

#include "ads/AdRequests.h"
#include "platform/Component.h"
#include "platform/ContextSlot.h"

class TimeInterstitialShower : public Component, public InterstitialGate {
  public:
    static inline InstanceSlot<TimeInterstitialShower> instance;
    float interval = 0; // scene-author setting, seconds
    float lastShown = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void CheckTimeAndShowInterstitial() override;
    void ResetTime();
    void SetInterval(float remoteInterval);
};
