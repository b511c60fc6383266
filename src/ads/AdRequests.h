// What the game state asks of the ad manager. The ad manager implements it; until it exists,
// the stand-in counts the requests and never has an advertisement.
#pragma once

class AdRequests {
public:
    virtual ~AdRequests() = default;
    static inline AdRequests* instance = nullptr;
    virtual void LoadInterstitialAtFirst() = 0;
};

class NoAds : public AdRequests {
public:
    int interstitialRequests = 0;
    void LoadInterstitialAtFirst() override { ++interstitialRequests; }
};
