// The play events through the game: the retention day each run reports, from the stamp in the
// real preference file under a set wall clock and zone, and the service's start-up, activations
// and events.
#include <cstdlib>

#include "analytics/FacebookManager.h"
#include "platform/ShellLine.h"
#include "platform/World.h"
#include "platform/services/CivilTime.h"
#include "platform/services/WallClock.h"
#include "scenes/RunServices.h"
#include "support/GameFixture.h"

using namespace testing_support;

namespace {
int64_t Local(const char* text) {
    int64_t ticks = 0;
    EXPECT_TRUE(CivilTime::ParseDateTime(text, ticks)) << text;
    return ticks;
}

class PlayEvents : public GameFixture {
  protected:
    // One run of the game on the test's data folder, started at a local time in a zone; answers
    // the retention day of its first "try".
    int Run(const char* zone, const char* localTime) {
        GameOptions o;
        o.dataDir = dir;
        o.timeZone = zone;
        o.localClock = Local(localTime);
        MakeShipped(o);
        Launch();
        return LastTryRetention();
    }
    int LastTryRetention() {
        for (auto it = app->events.rbegin(); it != app->events.rend(); ++it)
            if (it->name == "try") return it->params.at(0).second;
        ADD_FAILURE() << "no try event";
        return -99;
    }
    // A reload of the game scene builds the board again, which sends "try" again.
    int Reload() {
        app->GetWorld().LoadScene(kGameSceneIndex);
        app->AdvanceSeconds(1.0);
        return LastTryRetention();
    }
    std::vector<std::string> QueuedNames() {
        std::vector<std::string> names;
        for (auto& line : FileEventStore(dir + "/events.jsonl").Load())
            names.push_back(nlohmann::json::parse(line)["name"]);
        return names;
    }
};

TEST_F(PlayEvents, AFirstStartJustBeforeMidnightTurnsADay31SecondsAfterTheNextMidnight) {
    EXPECT_EQ(Run("Asia/Seoul", "2026-12-24T23:59:30"), 0);
    // The stamp is 00:00:30 Seoul time that day in the 64-bit local form, worked out here with
    // GNU date and the tick count of 1970-01-01.
    long long unix = std::stoll(ShellLine("TZ=Asia/Seoul date -d '2026-12-24 00:00:30' +%s"));
    uint64_t form = (621'355'968'000'000'000ULL + uint64_t(unix) * 10'000'000ULL) | (1ULL << 63);
    EXPECT_EQ(Prefs::GetString("retentionStamp"), std::to_string(static_cast<int64_t>(form)));

    EXPECT_EQ(Run("Asia/Seoul", "2026-12-25T00:00:10"), 0);
    EXPECT_EQ(Run("Asia/Seoul", "2026-12-25T00:00:31"), 1);
    EXPECT_EQ(Run("Asia/Seoul", "2027-01-03T12:00:00"), 10);
    EXPECT_EQ(Prefs::GetString("retentionStamp"), std::to_string(static_cast<int64_t>(form)))
        << "the stamp is written once";
}

TEST_F(PlayEvents, TheStampReadsWithTheOffsetOfTheZoneInForce) {
    // Day zero is the 24th in Seoul, 00:00:00 there: the 23rd at 07:00 in Los Angeles.
    EXPECT_EQ(Run("Asia/Seoul", "2026-12-24T12:00:00"), 0);
    EXPECT_EQ(Run("America/Los_Angeles", "2026-12-24T08:00:00"), 1);
    EXPECT_EQ(Run("Asia/Seoul", "2026-12-24T20:00:00"), 0);
    // Moving zone mid-run: the cached day stays until a new component computes it.
    WallClock::SetZone("Pacific/Kiritimati");
    EXPECT_EQ(Reload(), 0);
}

TEST_F(PlayEvents, TheDayIsCachedOnceKnownAndRecomputedWhileNegative) {
    EXPECT_EQ(Run("Europe/Berlin", "2026-12-24T12:00:00"), 0);
    WallClock::SetLocal(Local("2026-12-27T12:00:00"));
    EXPECT_EQ(Reload(), 0) << "a known day does not advance within a run";
    Prefs::DeleteAll();
    EXPECT_EQ(Reload(), 0) << "nor does it change when the store is cleared";

    EXPECT_EQ(Run("Europe/Berlin", "2026-12-30T10:00:00"), 0) << "a cleared store restamps";
    EXPECT_EQ(Run("Europe/Berlin", "2026-12-28T10:00:00"), -1) << "clock set back 1.5 days";
    EXPECT_EQ(Reload(), -1);
    WallClock::SetLocal(Local("2026-12-29T23:00:00"));
    EXPECT_EQ(Reload(), 0) << "half a day back truncates to 0";
    WallClock::SetLocal(Local("2027-01-01T00:00:01"));
    EXPECT_EQ(Reload(), 0) << "0 is known: cached from now on";
}

TEST_F(PlayEvents, ASetClockRunsOnWithTheGamesRealTime) {
    Run("UTC", "2026-12-24T23:59:58"); // and a second of play
    auto near = [](int64_t a, const char* b) {
        return std::llabs(a - Local(b)) < CivilTime::kTicksPerSecond / 100;
    };
    EXPECT_TRUE(near(WallClock::LocalNow(), "2026-12-24T23:59:59"));
    app->Driver().Pause();
    app->AdvanceSeconds(5.0); // a paused game's clock does not run
    EXPECT_TRUE(near(WallClock::LocalNow(), "2026-12-24T23:59:59"));
    app->Driver().Resume();
    double scale = Time::timeScale;
    Time::timeScale = 0.25; // scaled time does not slow the wall clock
    app->AdvanceSeconds(2.0);
    Time::timeScale = scale;
    EXPECT_TRUE(near(WallClock::UtcNow(), "2026-12-25T00:00:01"));
}

TEST_F(PlayEvents, EveryEventCarriesTheRetentionDayFirstAndGoesIntoTheQueue) {
    Run("Asia/Seoul", "2026-12-24T09:00:00");
    Run("Asia/Seoul", "2026-12-26T09:00:00");
    FacebookManager* fm = FacebookManager::instance;
    ASSERT_NE(fm, nullptr);
    fm->Launch();
    fm->Ads_IS(7, 3);
    fm->Ads_RV(7, 2);
    ASSERT_GE(app->events.size(), 4u);
    std::vector<AppEvent> last(app->events.end() - 3, app->events.end());
    using P = AppEventService::Params;
    EXPECT_EQ(last[0].name, "launch");
    EXPECT_EQ(last[0].params, (P{{"retention", 2}}));
    EXPECT_EQ(last[1].name, "Ads_IS");
    EXPECT_EQ(last[1].params, (P{{"retention", 2}, {"stage", 7}, {"IS_totalCount", 3}}));
    EXPECT_EQ(last[2].name, "Ads_RV");
    EXPECT_EQ(last[2].params, (P{{"retention", 2}, {"stage", 7}, {"RV_totalCount", 2}}));
    for (const auto& e : app->events)
        EXPECT_EQ(e.value, 1.0) << e.name;
    // Without a collector the file keeps both runs' events, each activation before the run's
    // first event.
    EXPECT_EQ(QueuedNames(), (std::vector<std::string>{"try", "activate_app", "try", "activate_app",
                                                       "launch", "Ads_IS", "Ads_RV"}));
}

// A service whose initialisation can fail, and that can cover the game with its own screen.
class ScriptedService : public AppEventService {
  public:
    bool initialized = false, succeed = false;
    std::vector<std::function<void()>> completions;
    std::function<void(bool)> hide;
    std::vector<std::string> calls;
    bool IsInitialized() const override { return initialized; }
    void Init(Callback<void()> done, Callback<void(bool)> onHide) override {
        calls.push_back(onHide ? "init+hide" : "init");
        completions.push_back(std::move(done));
        if (onHide) hide = std::move(onHide);
    }
    void ActivateApp() override { calls.push_back("activate"); }
    void LogAppEvent(const std::string& name, std::optional<float>, const Params&) override {
        calls.push_back(name);
    }
    void Finish() {
        initialized = succeed;
        auto due = std::move(completions);
        completions.clear();
        for (auto& d : due)
            d();
    }
};

TEST_F(PlayEvents, AFailedStartIsLoggedAndTheNextResumeTriesAgain) {
    MakeShipped();
    ScriptedService service;
    AppEventService::instance = &service;
    Launch();
    service.Finish();
    EXPECT_TRUE(log.Contains("Failed to Initialize the Facebook SDK"));
    EXPECT_EQ(service.calls, (std::vector<std::string>{"init+hide", "try"}));

    app->GetWorld().SetPaused(true);
    EXPECT_EQ(service.calls.size(), 2u) << "a pause does nothing";
    app->GetWorld().SetPaused(false);
    service.succeed = true;
    service.Finish();
    app->GetWorld().SetPaused(false);
    EXPECT_EQ(service.calls,
              (std::vector<std::string>{"init+hide", "try", "init", "activate", "activate"}));

    // The service's own screen stops play while it is up.
    service.hide(false);
    EXPECT_EQ(Time::timeScale.Get(), 0.0);
    service.hide(true);
    EXPECT_EQ(Time::timeScale.Get(), 1.0);
    AppEventService::instance = &app->Events().Service();
}

TEST_F(PlayEvents, TheServicesLiveOnceForTheRun) {
    MakeShipped();
    Launch();
    FacebookManager* first = FacebookManager::instance;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(app->GetWorld().IsKeptAlive(first->gameObject));
    Reload();
    EXPECT_EQ(FacebookManager::instance.Get(), first);
    int services = 0;
    for (auto& root : app->GetWorld().Roots())
        services += root->name == "Services";
    EXPECT_EQ(services, 1);
}

// Events go to the development endpoint's events path; the path cannot name another host.
TEST(PlayEventSettings, TheEventsPathIsCheckedAndFollowsTheDevelopmentEndpoint) {
    const std::string base = R"({"reportHost": "report.example.net", "devPort": 8090})";
    for (const char* good : {"/events", "", "/v2/play-events_1"}) {
        ReportingSettings s;
        std::string error;
        EXPECT_TRUE(ReadReportingSettings(base, {{"eventsPath", good}}, s, error)) << error;
        EXPECT_EQ(s.eventsPath, good);
    }
    for (const char* bad : {"events", "//evil.example/x", "/x?to=evil", "/a b", "/x/", "/@evil"}) {
        ReportingSettings s;
        std::string error;
        EXPECT_FALSE(ReadReportingSettings(base, {{"eventsPath", bad}}, s, error)) << bad;
        EXPECT_NE(error.find("eventsPath"), std::string::npos) << bad;
    }
    GameOptions o;
    o.memoryPrefs = true;
    o.services.settings = {{"devPort", "9123"}};
    GameApp app(o);
    ASSERT_TRUE(app.Ok()) << app.Error();
    EXPECT_EQ(app.Services()->EventsUrl(), "http://127.0.0.1:9123/events");
    o.services.settings = {{"eventsPath", ""}};
    GameApp quiet(o);
    EXPECT_EQ(quiet.Services()->EventsUrl(), "");
}
} // namespace
