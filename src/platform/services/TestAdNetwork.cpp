// The test ad network: timed load answers, the cards and the banner strip, and the reports.
#include "platform/services/TestAdNetwork.h"

#include <cmath>

#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectNode.h"
#include "platform/ui/Text.h"

namespace {
// Moves the network on each frame, from the kept-alive object that carries its cards.
class AdNetworkPump : public Component {
  public:
    TestAdNetwork* network = nullptr;
    void Update() override {
        if (network) network->Poll(Time::realtimeSinceStartup);
    }
};

RectNode* Node(SceneObject* obj, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos, Vec2 size) {
    auto* r = obj->AddComponent<RectNode>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    return r;
}

// Places a text box at pos from its parent's centre, 900 units wide and 1.6 times the font size
// high: size 40 gives a height of 64.
Text* Label(SceneObject* parent, const char* name, const std::string& text, Vec2 pos, float size) {
    SceneObject* o = parent->CreateChild(name);
    Node(o, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {900, size * 1.6f});
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    return t;
}

const double kShowSeconds = 0.05; // a card opens a few frames after the show request
} // namespace

const char* TestAdNetwork::Name(Kind kind) {
    switch (kind) {
    case Kind::Interstitial:
        return "interstitial";
    case Kind::Rewarded:
        return "rewarded";
    case Kind::Banner:
        return "banner";
    }
    return "";
}

// Builds the whole object tree, with card and banner hidden; showing and closing later only switch
// them on and off. Until it has run both are null, which is why the methods that touch them check
// first.
void TestAdNetwork::Attach(World& w) {
    world = &w;
    host = w.CreateObject("AdNetwork");
    w.DontDestroyOnLoad(host);
    host->AddComponent<AdNetworkPump>()->network = this;
    auto* canvas = host->AddComponent<Canvas>();
    canvas->sortingOrder = 1000; // above every interface canvas

    card = host->CreateChild("adCard");
    Node(card, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* shade = card->AddComponent<Image>();
    shade->color = Color{0.08f, 0.09f, 0.16f, 1};
    shade->raycastTarget = true; // nothing beneath the card can be tapped
    title = Label(card, "adTitle", "TEST ADVERTISEMENT", {0, 300}, 72);
    countdown = Label(card, "adCountdown", "", {0, 0}, 56);
    closeButton = card->CreateChild("adClose");
    Node(closeButton, {1, 1}, {1, 1}, {-110, -150}, {150, 150});
    auto* closeImage = closeButton->AddComponent<Image>();
    closeImage->sprite = Image::kCircle;
    closeImage->color = Color{0.9f, 0.9f, 0.95f, 1};
    closeButton->AddComponent<Button>()->AddListener([this] { CloseCard(); });
    Label(closeButton, "adCloseLabel", "X", {0, 0}, 64)->color = Color{0.1f, 0.1f, 0.1f, 1};
    card->SetActive(false);

    // The strip sits at the bottom of the safe area, clear of a home indicator, as a network's
    // banner does on a phone with one.
    SceneObject* bannerSafe = host->CreateChild("adBannerSafe");
    Node(bannerSafe, {0, 0}, {1, 1}, {0, 0}, {0, 0})->fitSafeArea = true;
    banner = bannerSafe->CreateChild("adBanner");
    Node(banner, {0.5f, 0}, {0.5f, 0}, {0, settings.bannerHeight / 2},
         {1080, settings.bannerHeight});
    auto* strip = banner->AddComponent<Image>();
    strip->color = Color{0.2f, 0.22f, 0.3f, 1};
    // The test banner answers no taps, so it never takes one meant for a control; the
    // interface's layout leaves it its own strip.
    strip->raycastTarget = false;
    Label(banner, "adBannerLabel", "Test banner", {0, 0}, 40);
    banner->SetActive(false);
}

// The second argument is the kind's name, such as "rewarded", not the placement the caller gave.
void TestAdNetwork::Report(const char* what, Kind kind) {
    if (onReport) onReport(what, Name(kind));
}

template <class H, class F> void TestAdNetwork::Each(const std::map<int, H>& subs, F call) {
    // Iterating the copy stays valid while the map changes: a subscriber added during the round
    // waits for the next event, and one removed during it still gets this one.
    auto copy = subs; // a handler may subscribe or unsubscribe
    for (auto& [handle, h] : copy)
        call(h);
}

int TestAdNetwork::OnSdkInitialized(Callback<void()> handler) {
    // One counter serves all three subscriber maps, so a handle lives in exactly one of them and
    // Unsubscribe can erase it from each without knowing its kind.
    initHandlers[nextHandle] = std::move(handler);
    return nextHandle++;
}
int TestAdNetwork::SubscribeInterstitial(InterstitialHandlers handlers) {
    interstitialSubs[nextHandle] = std::move(handlers);
    return nextHandle++;
}
int TestAdNetwork::SubscribeRewarded(RewardedHandlers handlers) {
    rewardedSubs[nextHandle] = std::move(handlers);
    return nextHandle++;
}
void TestAdNetwork::Unsubscribe(int handle) {
    initHandlers.erase(handle);
    interstitialSubs.erase(handle);
    rewardedSubs.erase(handle);
}

// Initialisation answers on the next poll, as a network's start-up would.
void TestAdNetwork::InitializeSdk() {
    if (initRequested) return;
    initRequested = true;
    // Handlers are read when the answer is delivered, so one added between this call and that poll
    // still hears it. One added later does not, since a second request returns above.
    pending.push_back({now, [this] {
                           initialized = true;
                           auto copy = initHandlers;
                           for (auto& [h, fn] : copy)
                               if (fn) fn();
                       }});
}

// The kind is used only when the placement is first seen; later calls get the same slot whatever
// kind they pass. References stay valid as other placements are added, since map nodes do not
// move.
TestAdNetwork::Slot& TestAdNetwork::SlotOf(const std::string& placement, Kind kind) {
    auto it = slots.find(placement);
    if (it == slots.end()) it = slots.emplace(placement, Slot{kind}).first;
    return it->second;
}

void TestAdNetwork::Load(const std::string& placement, Kind kind) {
    Report("load", kind);
    Slot& s = SlotOf(placement, kind);
    // A request for a loading or ready placement is reported but gets no answer of its own and
    // does not count towards failFirst.
    if (s.state == Slot::READY || s.state == Slot::LOADING) return; // one load at a time
    s.state = Slot::LOADING;
    s.loads += 1;
    // loads already counts this request: with failFirst 2, requests 1 and 2 fail and request 3
    // fills. The outcome is fixed here, so a setting changed during the wait does not alter it.
    s.willFill = settings.fill && s.loads > settings.failFirst;
    s.doneAt = now + settings.loadSeconds;
    pending.push_back({s.doneAt, [this, placement, kind] {
                           Slot& slot = SlotOf(placement, kind);
                           // A show during the wait puts the slot back to idle; an answer that
                           // finds it no longer loading is dropped without a report.
                           if (slot.state != Slot::LOADING) return;
                           // The state changes before the handlers run, so a loaded handler finds
                           // the placement ready and may show it at once.
                           slot.state = slot.willFill ? Slot::READY : Slot::IDLE;
                           Report(slot.willFill ? "loaded" : "load-failed", kind);
                           if (kind == Kind::Interstitial)
                               Each(interstitialSubs, [&](const InterstitialHandlers& h) {
                                   if (slot.willFill && h.loaded) h.loaded(placement);
                                   if (!slot.willFill && h.loadFailed) h.loadFailed(placement, 204);
                               });
                           else if (kind == Kind::Rewarded)
                               Each(rewardedSubs, [&](const RewardedHandlers& h) {
                                   if (slot.willFill && h.loaded) h.loaded(placement);
                                   if (!slot.willFill && h.loadFailed) h.loadFailed(placement, 204);
                               });
                       }});
}

void TestAdNetwork::LoadInterstitial(const std::string& placement) {
    Load(placement, Kind::Interstitial);
}
void TestAdNetwork::LoadRewardedAd(const std::string& placement) {
    Load(placement, Kind::Rewarded);
}
bool TestAdNetwork::IsInterstitialReady(const std::string& placement) {
    return SlotOf(placement, Kind::Interstitial).state == Slot::READY;
}
bool TestAdNetwork::IsRewardedAdReady(const std::string& placement) {
    return SlotOf(placement, Kind::Rewarded).state == Slot::READY;
}
void TestAdNetwork::ShowInterstitial(const std::string& placement) {
    Show(placement, Kind::Interstitial);
}
void TestAdNetwork::ShowRewardedAd(const std::string& placement) {
    Show(placement, Kind::Rewarded);
}

// A show of an advertisement that is not ready, or while a card is up, fails to display, as a
// network answers a misuse; so does every show under the displayFail setting.
void TestAdNetwork::Show(const std::string& placement, Kind kind) {
    Report("show", kind);
    Slot& s = SlotOf(placement, kind);
    // Worked out before the slot is cleared below, or every show would look unready.
    const bool fails = settings.displayFail || s.state != Slot::READY || showing.has_value();
    s.state = Slot::IDLE; // a shown or failed advertisement is used up
    if (fails) {
        // The failure is queued rather than called here, so the caller's show returns before any
        // displayFailed handler runs.
        pending.push_back({now, [this, placement, kind] {
                               Report("display-failed", kind);
                               if (kind == Kind::Interstitial)
                                   Each(interstitialSubs, [&](const InterstitialHandlers& h) {
                                       if (h.displayFailed) h.displayFailed(placement, -23);
                                   });
                               else
                                   Each(rewardedSubs, [&](const RewardedHandlers& h) {
                                       if (h.displayFailed) h.displayFailed(placement, -23);
                                   });
                           }});
        return;
    }
    // Set at the request, before the card opens, so a second show in between fails. The reward
    // time counts from the opening: a show at 10 s opens at 10.05 and, with rewardSeconds 5,
    // rewards at 15.05.
    showing = Showing{placement, kind, now + kShowSeconds + settings.rewardSeconds, false};
    Input::overlayCapture = true; // the touch belongs to the card from now on
    pending.push_back({now + kShowSeconds, [this, placement, kind] {
                           if (!showing || showing->placement != placement) return;
                           OpenCard(kind);
                           Report("shown", kind);
                           if (kind == Kind::Rewarded)
                               Each(rewardedSubs, [&](const RewardedHandlers& h) {
                                   if (h.displayed) h.displayed(placement);
                               });
                       }});
}

void TestAdNetwork::OpenCard(Kind kind) {
    if (!card) return;
    title->text = kind == Kind::Rewarded ? "TEST ADVERTISEMENT\nrewarded" : "TEST ADVERTISEMENT";
    // UpdateCountdown leaves an interstitial's text alone, so without this the last rewarded
    // card's line would stay.
    countdown->text.clear();
    card->SetActive(true);
    UpdateCountdown();
}

void TestAdNetwork::UpdateCountdown() {
    if (!showing || showing->kind != Kind::Rewarded || !countdown) return;
    if (showing->rewarded) {
        countdown->text = "Reward granted";
        return;
    }
    // Rounds up, so 2.65 s left reads 3. The 1e-9 keeps a rounding error in the subtraction from
    // showing 6 when 5 s remain.
    int left = static_cast<int>(std::ceil(showing->rewardAt - now - 1e-9));
    countdown->text = "Reward in " + std::to_string(left < 0 ? 0 : left) + " s";
}

void TestAdNetwork::CloseCard() {
    if (!showing) return;
    // The state is copied and cleared before anyone is told, so a hidden handler can show the next
    // advertisement: that show finds no card up, and the capture it sets is not undone here. A
    // rewarded card closed before its time brings hidden without a reward.
    Showing closed = *showing;
    showing.reset();
    if (card) card->SetActive(false);
    Input::overlayCapture = false;
    Report("closed", closed.kind);
    if (closed.kind == Kind::Interstitial)
        Each(interstitialSubs, [&](const InterstitialHandlers& h) {
            if (h.hidden) h.hidden(closed.placement);
        });
    else
        Each(rewardedSubs, [&](const RewardedHandlers& h) {
            if (h.hidden) h.hidden(closed.placement);
        });
}

void TestAdNetwork::Poll(double t) {
    now = t;
    for (size_t i = 0; i < pending.size();) {
        // The tolerance lets an answer through when its time and now differ only by rounding.
        if (pending[i].at > now + 1e-9) {
            ++i;
            continue;
        }
        // Moved out and erased before the call, since the answer may push to pending and
        // reallocate it. The scan then restarts at 0, so whatever was queued for now goes out in
        // this same poll.
        auto deliver = std::move(pending[i].deliver);
        pending.erase(pending.begin() + static_cast<long>(i));
        deliver(); // may queue more
        i = 0;
    }
    // Checked after the deliveries, which may have opened the card in this very poll; a card that
    // is not open earns nothing.
    if (showing && showing->kind == Kind::Rewarded && !showing->rewarded && card &&
        card->ActiveSelf() && now + 1e-9 >= showing->rewardAt) {
        // Set before the handlers run, so a show is rewarded once. The placement is copied so that
        // they do not depend on showing, which closing the card clears.
        showing->rewarded = true;
        const std::string placement = showing->placement;
        Report("reward", Kind::Rewarded);
        Each(rewardedSubs, [&](const RewardedHandlers& h) {
            if (h.rewardReceived) h.rewardReceived(placement, "reward", 1);
        });
    }
    UpdateCountdown();
}

void TestAdNetwork::CreateBanner(const std::string&, BannerPosition position) {
    Report("load", Kind::Banner);
    if (banner) {
        auto* r = banner->GetComponent<RectNode>();
        const bool bottom = position == BannerPosition::BottomCenter;
        // Moves the strip to the chosen edge and half its height inwards: at height 150, +75 from
        // the bottom or -75 from the top. Making it visible is left to ShowBanner.
        r->anchorMin = r->anchorMax = {0.5f, bottom ? 0.0f : 1.0f};
        r->anchoredPosition = {0, (bottom ? 0.5f : -0.5f) * settings.bannerHeight};
    }
    pending.push_back({now + settings.loadSeconds, [this] { Report("loaded", Kind::Banner); }});
}

void TestAdNetwork::ShowBanner(const std::string&) {
    Report("show", Kind::Banner);
    // Before Attach there is no strip: the request is reported, but "shown" does not follow.
    if (!banner) return;
    banner->SetActive(true);
    Report("shown", Kind::Banner);
}

void TestAdNetwork::HideBanner(const std::string&) {
    if (banner) banner->SetActive(false);
    Report("closed", Kind::Banner);
}

bool TestAdNetwork::BannerShown() const {
    return banner && banner->ActiveSelf();
}

bool TestAdNetwork::ShownBannerRect(Rect& pixels) const {
    if (!BannerShown()) return false;
    pixels = banner->GetComponent<RectNode>()->ScreenRect();
    return true;
}

// showing is set 0.05 s before the card opens, so the card is checked too: in that gap the answer
// is null.
SceneObject* TestAdNetwork::CloseButton() const {
    return showing && card && card->ActiveSelf() ? closeButton : nullptr;
}
