// The built-in test ad network: a mediation backend that behaves like a real network so the game
// can be played and tested end to end. Loads complete after a delay and fill or fail by its
// settings; interstitials and rewarded advertisements show as full-screen cards labelled as test
// advertisements, the banner as a strip at the bottom centre. A card takes every touch while it
// is shown; the game's clock, tweens and routines run on beneath it untouched.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/Callback.h"
#include "platform/services/Mediation.h"

class World;
class SceneObject;
class Text;

struct TestAdNetworkSettings {
    float loadSeconds = 1;    // from a load request to its answer
    bool fill = true;         // false: every load fails
    int failFirst = 0;        // the first N loads of each placement fail
    bool displayFail = false; // every show fails to display
    float rewardSeconds = 5;  // the rewarded card's countdown
    float bannerHeight = 150; // canvas units of the 1080 x 1920 reference
};

class TestAdNetwork : public MediationService {
  public:
    enum class Kind { Interstitial, Rewarded, Banner };
    static const char* Name(Kind kind);

    explicit TestAdNetwork(TestAdNetworkSettings settings) : settings(settings) {}

    // Makes the kept-alive object that carries the cards and moves the network on each frame.
    void Attach(World& world);
    // Delivers the answers that are due; `now` is real seconds of the run.
    void Poll(double now);
    // Every service call and event, as ("load", "interstitial") and the like.
    Callback<void(const std::string& what, const std::string& placement)> onReport;

    int OnSdkInitialized(Callback<void()> handler) override;
    int SubscribeInterstitial(InterstitialHandlers handlers) override;
    int SubscribeRewarded(RewardedHandlers handlers) override;
    void Unsubscribe(int handle) override;
    void SetSdkKey(const std::string& key) override { sdkKey = key; }
    void SetUserId(const std::string& id) override { userId = id; }
    void InitializeSdk() override;
    void SetHasUserConsent(bool consent) override { hasConsent = consent; }
    void LoadInterstitial(const std::string& placement) override;
    bool IsInterstitialReady(const std::string& placement) override;
    void ShowInterstitial(const std::string& placement) override;
    void LoadRewardedAd(const std::string& placement) override;
    bool IsRewardedAdReady(const std::string& placement) override;
    void ShowRewardedAd(const std::string& placement) override;
    void CreateBanner(const std::string& placement, BannerPosition position) override;
    void ShowBanner(const std::string& placement) override;
    void HideBanner(const std::string& placement) override;
    bool ShownBannerRect(Rect& pixels) const override;

    // What tests ask of it (and change while it runs).
    TestAdNetworkSettings& Settings() { return settings; }
    const std::string& UserId() const { return userId; }
    bool HasConsent() const { return hasConsent; }
    bool Initialized() const { return initialized; }
    bool CardShown() const { return showing.has_value(); }
    bool BannerShown() const;
    // The close button of the card (null while none is shown).
    SceneObject* CloseButton() const;

  private:
    struct Slot {
        Kind kind;
        enum { IDLE, LOADING, READY, SHOWING } state = IDLE;
        double doneAt = 0;
        int loads = 0;
        bool willFill = false;
    };
    struct Showing {
        std::string placement;
        Kind kind;
        double rewardAt = 0;
        bool rewarded = false;
    };
    struct Pending {
        double at;
        Callback<void()> deliver;
    };

    Slot& SlotOf(const std::string& placement, Kind kind);
    void Load(const std::string& placement, Kind kind);
    void Show(const std::string& placement, Kind kind);
    void OpenCard(Kind kind);
    void CloseCard();
    void UpdateCountdown();
    void Report(const char* what, Kind kind);
    template <class H, class F> void Each(const std::map<int, H>& subs, F call);

    TestAdNetworkSettings settings;
    std::string sdkKey, userId;
    bool hasConsent = false, initialized = false, initRequested = false;
    double now = 0;
    int nextHandle = 1;
    std::map<int, Callback<void()>> initHandlers;
    std::map<int, InterstitialHandlers> interstitialSubs;
    std::map<int, RewardedHandlers> rewardedSubs;
    std::map<std::string, Slot> slots;
    std::vector<Pending> pending;
    std::optional<Showing> showing;
    World* world = nullptr;
    SceneObject *host = nullptr, *card = nullptr, *banner = nullptr, *closeButton = nullptr;
    Text *title = nullptr, *countdown = nullptr;
};
