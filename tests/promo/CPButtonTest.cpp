// The cross-promotion button on a bare world: which entry it draws, how many draws it makes,
// when it hides its pictures, which link a tap opens, and the list file's checks.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "platform/services/Device.h"
#include "platform/services/UrlOpener.h"
#include "platform/services/VideoPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "promo/CPButton.h"

using Vorlane::CPButton;
using Vorlane::CPVideoList;
using Vorlane::VideoAndUrl;

namespace {
// Entry i links to ".../ios/i" and ".../android/i" where the masks say so.
CPVideoList MakeList(int n, std::vector<int> iosLinked, std::vector<int> androidLinked = {}) {
    CPVideoList l;
    for (int i = 0; i < n; ++i) {
        VideoAndUrl e;
        e.name = "game " + std::to_string(i);
        e.videoClip = "clip" + std::to_string(i) + ".webm";
        for (int k : iosLinked)
            if (k == i) e.iosUrl = "https://apps.example/ios/" + std::to_string(i);
        for (int k : androidLinked)
            if (k == i) e.androidUrl = "https://apps.example/android/" + std::to_string(i);
        l.list.push_back(e);
    }
    return l;
}

class PromoButton : public ::testing::Test {
  protected:
    World world;
    SceneObject* holder = nullptr; // switched off and on to activate the button again
    CPButton* cp = nullptr;
    VideoPlayer* vp = nullptr;
    std::vector<RawImage*> images;
    std::vector<int> told; // what the button reported, in order
    std::vector<std::string> opened;
    int listener = 0, urls = 0;

    void SetUp() override {
        world.MakeCurrent();
        listener = CPButton::AddListener([this](int e) { told.push_back(e); });
        urls = UrlOpener::AddListener([this](const std::string& u) { opened.push_back(u); });
    }
    void TearDown() override {
        CPButton::RemoveListener(listener);
        UrlOpener::RemoveListener(urls);
    }

    // The button as the layout builds it: player on the object, pictures and the tap target
    // among its children, the list set by the scene (so no resource is read).
    void Make(CPVideoList list, const std::string& platform = "Linux") {
        Device::platform = platform;
        holder = world.CreateObject("Lobby");
        holder->SetActive(false);
        SceneObject* obj = holder->CreateChild("promoButton");
        vp = obj->AddComponent<VideoPlayer>();
        for (const char* name : {"video", "frame"})
            images.push_back(obj->CreateChild(name)->AddComponent<RawImage>());
        obj->CreateChild("tap")->AddComponent<Button>();
        cp = obj->AddComponent<CPButton>();
        cp->_videoList = std::move(list);
        holder->SetActive(true); // creation, then the first activation
    }
    void Reactivate() {
        holder->SetActive(false);
        holder->SetActive(true);
    }
    Button* Tap() { return holder->GetComponentInChildren<Button>(); }
    bool ImagesShown() const {
        for (auto* r : images)
            if (!r->enabled) return false;
        return true;
    }
};

// The random source after `draws` draws from [0, n): the button's draws can be counted by
// where they leave the shared source.
float ValueAfterDraws(uint64_t seed, int draws, int n) {
    Random::Seed(seed);
    for (int i = 0; i < draws; ++i)
        (void)Random::Range(0, n);
    return Random::Value();
}

TEST_F(PromoButton, EveryEntryLinkedUsesTheFirstDrawAndPlaysItsClipFromTheStart) {
    const float expected = ValueAfterDraws(11, 1, 4);
    Random::Seed(11);
    Make(MakeList(4, {0, 1, 2, 3}));
    EXPECT_EQ(Random::Value(), expected) << "exactly one draw";
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], cp->_mediaIndex);
    EXPECT_TRUE(ImagesShown());
    EXPECT_EQ(vp->clip, "clip" + std::to_string(cp->_mediaIndex) + ".webm");
    EXPECT_TRUE(vp->isPlaying());
    EXPECT_EQ(cp->_rawImages.size(), 2u);

    // The tap opens the store page of the entry that plays.
    ASSERT_TRUE(Tap()->Tap());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://apps.example/ios/" + std::to_string(cp->_mediaIndex));
}

TEST_F(PromoButton, NoEntryLinkedMakesTenDrawsHidesThePicturesAndPlaysNothing) {
    const float expected = ValueAfterDraws(5, 10, 3);
    Random::Seed(5);
    Make(MakeList(3, {}, {0, 1, 2})); // links for Android only, on a desktop
    EXPECT_EQ(Random::Value(), expected) << "ten draws, no more, no fewer";
    EXPECT_EQ(told, std::vector<int>{-1});
    for (auto* r : images)
        EXPECT_FALSE(r->enabled);
    EXPECT_FALSE(vp->isPlaying());
    EXPECT_TRUE(vp->clip.empty());

    // The last draw stays chosen, but it has no link: a tap opens nothing.
    ASSERT_TRUE(Tap()->Tap());
    EXPECT_TRUE(opened.empty());

    // A new activation shows the pictures again before drawing (and hides them again here).
    cp->_videoList = MakeList(3, {1});
    Reactivate();
    EXPECT_TRUE(ImagesShown());
    EXPECT_EQ(told.back(), 1);
}

// One linked entry among n is found within nine examined draws with probability
// 1 - ((n-1)/n)^9; the found entry is always the linked one.
TEST_F(PromoButton, OneLinkedEntryAmongManyIsFoundAsOftenAsNineDrawsAllow) {
    const int n = 5, linked = 3, runs = 600;
    Make(MakeList(n, {linked}));
    int found = 0, hidden = 0;
    for (int run = 0; run < runs; ++run) {
        Random::Seed(1000 + static_cast<uint64_t>(run));
        told.clear();
        Reactivate();
        ASSERT_EQ(told.size(), 1u);
        if (told[0] == -1) {
            ++hidden;
            EXPECT_FALSE(ImagesShown());
        } else {
            ++found;
            EXPECT_EQ(told[0], linked);
            EXPECT_EQ(vp->clip, "clip3.webm");
        }
    }
    const double p = 1.0 - std::pow((n - 1.0) / n, 9);
    const double sigma = std::sqrt(p * (1 - p) / runs);
    EXPECT_NEAR(static_cast<double>(found) / runs, p, 4 * sigma);
    EXPECT_EQ(found + hidden, runs);
}

struct PlatformCase {
    const char* platform;
    bool android;
};
class PromoPlatform : public PromoButton, public ::testing::WithParamInterface<PlatformCase> {};

TEST_P(PromoPlatform, TheLinksOfThePlatformAreExaminedAndOpened) {
    // Entry 0 links only for iOS, entry 1 only for Android: each platform finds only its own.
    // Seeded: nine draws miss the one linked entry of two once in 512 activations.
    Random::Seed(21);
    Make(MakeList(2, {0}, {1}), GetParam().platform);
    EXPECT_EQ(cp->_isAndroid, GetParam().android);
    const int mine = GetParam().android ? 1 : 0;
    for (int i = 0; i < 20; ++i) {
        Reactivate();
        if (told.back() != -1) EXPECT_EQ(told.back(), mine);
    }
    ASSERT_NE(told.back(), -1);
    ASSERT_TRUE(Tap()->Tap());
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), cp->_videoList->getUrl(mine, GetParam().android));
}
INSTANTIATE_TEST_SUITE_P(Platforms, PromoPlatform,
                         ::testing::Values(PlatformCase{"Android", true},
                                           PlatformCase{"IPhonePlayer", false},
                                           PlatformCase{"WebGL", false},
                                           PlatformCase{"Linux", false}));

TEST_F(PromoButton, RegainedFocusDrawsAgainAndLostFocusDoesNot) {
    Make(MakeList(3, {0, 1, 2}));
    world.SetFocus(false);
    EXPECT_EQ(told.size(), 1u);
    world.SetFocus(true);
    EXPECT_EQ(told.size(), 2u);
    Reactivate();
    EXPECT_EQ(told.size(), 3u);
}

TEST(PromoList, GetUrlAnswersThePlatformsLinkOfTheEntry) {
    CPVideoList l = MakeList(3, {0, 2}, {1});
    EXPECT_EQ(l.getUrl(0, false), "https://apps.example/ios/0");
    EXPECT_EQ(l.getUrl(0, true), "");
    EXPECT_EQ(l.getUrl(1, true), "https://apps.example/android/1");
}

struct LinkCase {
    const char* link;
    bool kept;
};
class PromoLinks : public ::testing::TestWithParam<LinkCase> {};

TEST_P(PromoLinks, OnlyHttpAndHttpsLinksSurviveTheListAndTheOpener) {
    World world;
    world.MakeCurrent();
    std::vector<std::string> errors, opened;
    int sink = Log::AddSink([&](LogLevel l, const std::string& t) {
        if (l == LogLevel::Error) errors.push_back(t);
    });
    int h = UrlOpener::AddListener([&](const std::string& u) { opened.push_back(u); });
    const std::string link = GetParam().link;
    nlohmann::json doc = {
        {"list",
         {{{"name", "Fine"}, {"iosUrl", "https://ok.example/"}, {"videoClip", "a"}},
          {{"name", "Odd"}, {"androidUrl", link}, {"videoClip", "b"}}}}};
    auto list = CPVideoList::Parse(doc.dump());
    ASSERT_TRUE(list) << list.Error();
    EXPECT_EQ(list->getUrl(1, true), GetParam().kept ? link : "");
    if (!GetParam().kept) {
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("list[1] (Odd) androidUrl"), std::string::npos) << errors[0];
    }
    UrlOpener::Open(link);
    EXPECT_EQ(opened.size(), GetParam().kept ? 1u : 0u);
    UrlOpener::RemoveListener(h);
    Log::RemoveSink(sink);
}
INSTANTIATE_TEST_SUITE_P(
    Links, PromoLinks,
    ::testing::Values(LinkCase{"https://play.example/store?id=1", true},
                      LinkCase{"HTTP://play.example/", true}, LinkCase{"file:///etc/passwd", false},
                      LinkCase{"javascript:alert(1)", false}, LinkCase{"intent://x#Intent", false},
                      LinkCase{"https://", false}, LinkCase{"https:///path", false},
                      LinkCase{"https://a.example/ b", false},
                      LinkCase{"ftp://a.example/", false}));

TEST(PromoList, AListWithoutEntriesOrWithABadEntryIsRefusedNamingTheField) {
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {R"({"list": []})", "at least one entry"},
        {R"({"list": [{"name": "x", "iosUrl": "https://a.example/"}]})", "list[0]"},
        {R"({"list": [{"videoClip": 3}]})", "list[0].videoClip"},
        {R"({"entries": []})", "list"},
        {"not json", ""},
    };
    for (const Case& c : cases) {
        auto r = CPVideoList::Parse(c.text);
        ASSERT_FALSE(r) << c.text;
        EXPECT_NE(r.Error().find(c.says), std::string::npos) << c.text << ": " << r.Error();
    }
}

TEST(PromoList, TheShippedListHasThreeEntriesLinkedForBothPlatformsWithClips) {
    auto r = CPVideoList::Parse([] {
        std::string t;
        std::ifstream f(std::string(GRIDGLOW_ASSET_DIR) + "/promo/VideoList.json");
        t.assign(std::istreambuf_iterator<char>(f), {});
        return t;
    }());
    ASSERT_TRUE(r) << r.Error();
    ASSERT_GE(r->list.size(), 3u);
    for (size_t i = 0; i < r->list.size(); ++i) {
        EXPECT_TRUE(UrlOpener::IsWebLink(r->getUrl(static_cast<int>(i), true))) << i;
        EXPECT_TRUE(UrlOpener::IsWebLink(r->getUrl(static_cast<int>(i), false))) << i;
        EXPECT_FALSE(r->list[i].videoClip.empty()) << i;
    }
}
} // namespace
