// The reporting library from its start-up hook to the access report received by the real
// report-server: fields and their order, once per UTC day, the retry budget by platform, the
// advertising identifier and tracking, and the custom user id.
#include <chrono>
#include <map>
#include <thread>

#include "base/Log.h"
#include "platform/FilePrefsBackend.h"
#include "platform/Prefs.h"
#include "platform/app/native/CurlHttpClient.h"
#include "platform/services/Md5.h"
#include "prefs/PrefsTestSupport.h"
#include "reporting/Tallyday.h"
#include "reportserver/RunningServer.h"

using namespace Vorlane;

namespace {
// One run of the library: the device as the test wants it, a real HTTP client, waits on a
// virtual clock, and the preference file in a temp folder that outlives the run.
class ReportRun {
  public:
    // The platform's callbacks capture this object and point at its HTTP client, so a run must
    // stay where it was built until its destructor ends the library. Runs given the same folder
    // see each other's preferences; a different date makes a later run another day.
    ReportRun(const RunningServer& server, const std::string& folder, PlatformKind kind,
              std::string today = "12/24/26") {
        Prefs::UseBackend(std::make_unique<FilePrefsBackend>(folder));
        ReportingPlatform p;
        p.kind = kind;
        p.platformName = kind == PlatformKind::Other ? "LinuxPlayer" : "Phone";
        p.deviceId = [] { return std::string("device-7"); };
        p.regionCode = "KR";
        p.applicationIdentifier = "com.gridglow.game";
        // A fixed time and a fixed device id make the custom user id predictable: it is the MD5 of
        // the two joined.
        p.unixSecondsUtc = [] { return int64_t(1'798'000'000); };
        // The date is captured by value, since the parameter is gone once the constructor returns.
        p.utcShortDate = [today] { return today; };
        // False means that no answer will follow. True keeps the callback, so the test decides
        // when the answer comes and what it says. The mode is read when the library asks, so a
        // test can still change it after building the run.
        p.requestAdvertisingId = [this](ReportingPlatform::AdIdAnswer answer) {
            if (adId == "refuse") return false;
            pendingAnswer = std::move(answer);
            return true;
        };
        p.http = &http;
        // Only records the request. The continuation runs from Settle, never inside this call,
        // under the virtual time at which it falls due.
        p.wait = [this](double seconds, std::function<void()> then) {
            waitsAsked.push_back(seconds);
            waits.emplace(now + seconds, std::move(then));
        };
        // Phones post to the reporting server; the test points both at the local one.
        p.accessUrlPhone = p.accessUrlOther = server.Url("/client/access");
        Tallyday::UsePlatform(std::move(p));
    }
    // The library ends first, while the client and the waits it was given still exist. The memory
    // backend then replaces the file one, so later preference calls no longer touch this run's
    // folder.
    ~ReportRun() {
        Tallyday::End();
        Prefs::UseBackend(std::make_unique<MemoryPrefsBackend>());
    }

    // Frames of 0.1 virtual seconds until no post is pending and no wait is left.
    void Settle() {
        // The cap is 2000 frames, or 200 virtual seconds. Reaching it raises no failure here; the
        // caller's checks on the stored posts have to notice.
        for (int frame = 0; frame < 2000 && (http.Pending() > 0 || !waits.empty()); ++frame) {
            http.Poll();
            now += 0.1;
            // The tolerance absorbs rounding: ten additions of 0.1 give slightly less than 1.0,
            // and a one-second wait would otherwise slip to the next frame.
            while (!waits.empty() && waits.begin()->first <= now + 1e-9) {
                // Taken out and erased before it is called, because the continuation may ask for
                // another wait, and that one could then be the first entry.
                auto then = std::move(waits.begin()->second);
                waits.erase(waits.begin());
                then();
            }
            // Real time is spent only while a post is out, to let the server answer; virtual waits
            // alone pass without sleeping.
            if (http.Pending() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // The word "refuse" makes the platform decline. Any other value just means accept; the
    // identifier itself is what the test passes to pendingAnswer.
    std::string adId = "refuse";
    ReportingPlatform::AdIdAnswer pendingAnswer;
    std::vector<double> waitsAsked;

  private:
    CurlHttpClient http;
    double now = 0;
    // A multimap because two waits may fall due at the same moment; the earliest is always first.
    std::multimap<double, std::function<void()>> waits;
};

// For checks by name. A missing field reads as an empty string through operator[], so absence has
// to be checked with count.
std::map<std::string, std::string> Fields(const nlohmann::json& stored) {
    std::map<std::string, std::string> m;
    for (const auto& f : stored["form"])
        m[f[0]] = f[1];
    return m;
}

// Keeps the order in which the fields were posted, which the map from Fields loses.
std::vector<std::string> Names(const nlohmann::json& stored) {
    std::vector<std::string> names;
    for (const auto& f : stored["form"])
        names.push_back(f[0]);
    return names;
}

// Three runs on one folder, each in its own scope so that the library has ended before the next
// starts and only the preference file carries over.
TEST(Tallyday, InstallThenNothingTheSameUtcDayThenAccessTheNextDay) {
    RunningServer server({});
    TempDir data;
    LogCapture log;
    {
        ReportRun run(server, data.path, PlatformKind::Android);
        Tallyday::AfterSceneLoad();
        run.Settle();
    }
    ASSERT_EQ(server.Stored().size(), 1u);
    auto first = server.Stored()[0];
    EXPECT_EQ(Names(first), (std::vector<std::string>{"cc", "platform", "package_name", "cuid",
                                                      "idfv", "access_type"}));
    auto f = Fields(first);
    EXPECT_EQ(f["cc"], "KR");
    EXPECT_EQ(f["platform"], "android");
    EXPECT_EQ(f["package_name"], "com.gridglow.game");
    // "device-7" and 1798000000 are joined without a separator before hashing.
    EXPECT_EQ(f["cuid"], Md5::Hex("device-71798000000"));
    EXPECT_EQ(f["idfv"], "device-7");
    EXPECT_EQ(f["access_type"], "install");
    EXPECT_TRUE(log.Contains("[TALLYDAY] INIT"));
    EXPECT_TRUE(log.Contains("[TALLYDAY] SUCCESSFUL: 200"));
    {
        ReportRun run(server, data.path, PlatformKind::Android);
        Tallyday::AfterSceneLoad();
        run.Settle();
    }
    EXPECT_EQ(server.Stored().size(), 1u); // same UTC day: nothing posted
    {
        // Only the date text differs from the earlier runs. The clock in seconds is unchanged, so
        // it is this text that decides whether a new day has begun.
        ReportRun run(server, data.path, PlatformKind::Android, "12/25/26");
        Tallyday::AfterSceneLoad();
        run.Settle();
    }
    ASSERT_EQ(server.Stored().size(), 2u);
    EXPECT_EQ(Fields(server.Stored()[1])["access_type"], "access");
}

// The budget counts the first post too: 11 posts are one and ten re-posts, 2 are one and a single
// re-post.
TEST(Tallyday, EveryPostFailingUsesTheWholeBudgetOfItsPlatform) {
    struct Case {
        PlatformKind kind;
        size_t posts;
    } cases[] = {{PlatformKind::Android, 11}, {PlatformKind::IOS, 11}, {PlatformKind::Other, 2}};
    for (const auto& c : cases) {
        RunningServer server({"--status", "503"});
        TempDir data;
        LogCapture log;
        std::vector<double> waits;
        {
            ReportRun run(server, data.path, c.kind);
            Tallyday::AfterSceneLoad();
            run.Settle();
            // Copied out because the run is destroyed at the end of this scope.
            waits = run.waitsAsked;
        }
        // For a phone this is 1 + 10 = 11 lines, for the other platform 1 + 1 = 2. The failure
        // that uses up the budget adds no line at this level.
        EXPECT_EQ(log.Texts(LogLevel::Info).size(), 1 + (c.posts - 1)) << "INIT and the errors";
        size_t errors = 0;
        for (const auto& t : log.Texts(LogLevel::Info))
            errors += t == "[TALLYDAY] ERROR: 503";
        EXPECT_EQ(errors, c.posts - 1);
        EXPECT_FALSE(log.Contains("SUCCESSFUL"));
        EXPECT_EQ(waits, std::vector<double>(c.posts - 1, 1.0)) << "a second before each re-post";
        EXPECT_EQ(server.Stop().size(), c.posts) << "one line per post the server answered";
        // Nothing stored: the next start reports an install again.
        FilePrefsBackend file(data.path);
        // Reads the file through a backend of its own, since the ended run has already switched
        // the preferences to memory.
        EXPECT_EQ(file.Load().count("PREF_LAST_ACCESS_DATE"), 0u);
        RunningServer ok({});
        {
            ReportRun run(ok, data.path, c.kind);
            Tallyday::AfterSceneLoad();
            run.Settle();
        }
        ASSERT_EQ(ok.Stored().size(), 1u);
        EXPECT_EQ(Fields(ok.Stored()[0])["access_type"], "install");
    }
}

// The platform hands over an identifier in both cases, so its absence from the second report is
// the library's choice and not a missing answer.
TEST(Tallyday, TheAdvertisingIdentifierGoesOnlyWhereTrackingIsAllowed) {
    struct Case {
        bool tracking;
        bool idfaSent;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        RunningServer server({});
        TempDir data;
        ReportRun run(server, data.path, PlatformKind::IOS);
        // Must be set before the start-up hook, during which the library asks for the identifier.
        run.adId = "accept";
        Tallyday::AfterSceneLoad();
        run.Settle();
        EXPECT_TRUE(server.Stored().empty()) << "no report before the identifier's answer";
        // Calling an empty std::function would throw, so the test stops here if the library never
        // asked.
        ASSERT_TRUE(run.pendingAnswer);
        run.pendingAnswer("AD-ID-1", c.tracking, "");
        run.Settle();
        ASSERT_EQ(server.Stored().size(), 1u);
        auto f = Fields(server.Stored()[0]);
        EXPECT_EQ(f.count("idfa"), c.idfaSent ? 1u : 0u);
        if (c.idfaSent) {
            EXPECT_EQ(f["idfa"], "AD-ID-1");
        }
        // The default of -1 tells a value that was never stored from a stored 0.
        EXPECT_EQ(Prefs::GetInt("PREF_TRACKING_ENABLED", -1), c.tracking ? 1 : 0);
    }
}

// The run keeps its default of refusing, so no answer is awaited. The checks before Settle look at
// the state the hook itself leaves.
TEST(Tallyday, ARefusingPlatformReportsDuringStartUpWithTrackingOff) {
    RunningServer server({});
    TempDir data;
    ReportRun run(server, data.path, PlatformKind::Other);
    Tallyday::AfterSceneLoad();
    // The post is already under way when the hook returns: the referrer step triggered it.
    EXPECT_TRUE(Tallyday::identifier->IsIdentifierReady());
    // The six fields are those of a plain report, without idfa.
    EXPECT_EQ(Tallyday::accessor->form.size(), 6u);
    EXPECT_EQ(Tallyday::identifier->ForAdvertising(), "");
    EXPECT_FALSE(Tallyday::identifier->TrackingEnabled());
    run.Settle();
    ASSERT_EQ(server.Stored().size(), 1u);
    EXPECT_EQ(Fields(server.Stored()[0])["platform"], "unknown");
}

TEST(Tallyday, CustomUserIdIsMadeOnceAndKeptAcrossRuns) {
    RunningServer server({});
    TempDir data;
    std::string first;
    {
        ReportRun run(server, data.path, PlatformKind::Other);
        // Checked first, to show that building the run does not create the id; asking for it does.
        EXPECT_FALSE(Prefs::HasKey("PREF_IDCU"));
        first = Tallyday::CustomUserID(); // starts the library itself
        EXPECT_TRUE(Tallyday::identifier);
        run.Settle();
    }
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first, Md5::Hex("device-71798000000"));
    // A second run on the same folder, where the stored id can be read back.
    ReportRun again(server, data.path, PlatformKind::Other);
    Tallyday::AfterSceneLoad();
    EXPECT_EQ(Tallyday::CustomUserID(), first);
}

TEST(Tallyday, AFacebookReferralAddsTheNetworkAndItsContent) {
    RunningServer server({});
    TempDir data;
    ReportRun run(server, data.path, PlatformKind::Android);
    // Stored after the run is built, because its constructor switches the backend, and before the
    // hook, so that the library finds a referral already there.
    Prefs::SetInt("PREF_REFERRER", static_cast<int>(Network::Facebook));
    Prefs::SetInt("PREF_TRACKING_ENABLED", 0);
    Tallyday::AfterSceneLoad();
    run.Settle();
    ASSERT_EQ(server.Stored().size(), 1u);
    auto names = Names(server.Stored()[0]);
    // The six usual fields come first and the referral's pair follows, at indexes 6 and 7.
    // Tracking is off, so no idfa shifts them.
    ASSERT_EQ(names.size(), 8u);
    EXPECT_EQ(names[6], "network");
    EXPECT_EQ(names[7], "deeplink_content");
    EXPECT_EQ(Fields(server.Stored()[0])["network"], "facebook");
}

TEST(Referrer, NetworkReadsNothingOnAFreshStoreAndAnyStoredInteger) {
    // This test builds no ReportRun, so it installs an empty store itself instead of relying on
    // what an earlier test left.
    Prefs::UseBackend(std::make_unique<MemoryPrefsBackend>());
    Referrer r(nullptr);
    EXPECT_FALSE(r.GetNetwork());
    EXPECT_FALSE(r.AlreadyHasReferrer());
    r.SetNetwork(std::nullopt); // nothing stored
    EXPECT_FALSE(Prefs::HasKey("PREF_REFERRER"));
    Prefs::SetInt("PREF_REFERRER", 42);
    // The stored number is not checked against a range: 42 comes back as 42.
    EXPECT_EQ(static_cast<int>(*r.GetNetwork()), 42);
    EXPECT_EQ(NetworkWireName(Network::Tapjoy), "tapjoy");
}
} // namespace
