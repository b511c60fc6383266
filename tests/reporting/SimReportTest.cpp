// The access report through the scenario runner against the real report-server: what each
// device setting sends, a restart the same day, and settings that could point a report
// elsewhere refused.
#include "reportserver/RunningServer.h"
#include "support/SimRun.h"

namespace {
// These runs count the access report's posts alone: the play events stay queued.
const std::string kSeeded = "--seed 5 --setting eventsPath= ";

// Keeps the runner's line order, so among the "http" lines a post comes before its outcome and can
// be read by index. A line without the key is skipped, and no match gives an empty list.
std::vector<nlohmann::json> Lines(const SimRun& r, const std::string& key) {
    std::vector<nlohmann::json> out;
    for (const auto& l : r.lines)
        if (l.contains(key)) out.push_back(l);
    return out;
}

// Each form entry is a name and value pair. The map drops their order, and a repeated name keeps
// its last value.
std::map<std::string, std::string> FormOf(const nlohmann::json& post) {
    std::map<std::string, std::string> m;
    for (const auto& f : post["form"])
        m[f[0]] = f[1];
    return m;
}

// Desktops and browsers post to the development endpoint (here the test's server); phones to
// the reporting server over https, which the test points at a loopback port where nothing
// listens, so their posts fail and the form is read from the runner's line.
TEST(SimReport, EachDeviceSettingSendsWhatTheDeviceWould) {
    // The server starts before the case table is built because the arguments and the expected
    // addresses carry its port.
    RunningServer server({});
    const std::string local = " --setting devPort=" + std::to_string(server.port);
    const std::string phone = " --setting reportHost=127.0.0.1";
    struct Case {
        std::string args;
        std::string url;
        std::string platform;
        const char* idfa; // nullptr: no idfa field
        std::string cc;
    } cases[] = {
        {"--platform desktop" + local, server.Url("/client/access"), "unknown", nullptr, "US"},
        {"--platform web --locale de_DE.UTF-8" + local, server.Url("/client/access"), "unknown",
         nullptr, "DE"},
        {"--platform android --ad-id AD-1" + phone, "https://127.0.0.1/client/access", "android",
         "AD-1", "US"},
        {"--platform ios --ad-id AD-2 --no-tracking --locale ko_KR.UTF-8" + phone,
         "https://127.0.0.1/client/access", "ios", nullptr, "KR"},
    };
    for (const auto& c : cases) {
        // Half a second is long enough for the first post and its outcome, and shorter than the
        // second that passes before a re-post.
        SimRun r = Sim(kSeeded + c.args, "{\"wait\": 0.5}\n");
        ASSERT_EQ(r.status, 0) << c.args << ": " << r.err;
        auto posts = Lines(r, "http");
        // Stops here when lines are missing, since the checks below index the first two.
        ASSERT_GE(posts.size(), 2u) << c.args << ": a post and its outcome";
        EXPECT_EQ(posts[0]["http"], "POST");
        EXPECT_EQ(posts[0]["url"], c.url) << c.args;
        EXPECT_EQ(posts[1]["http"], "done");
        auto form = FormOf(posts[0]);
        EXPECT_EQ(form["platform"], c.platform) << c.args;
        EXPECT_EQ(form["cc"], c.cc) << c.args;
        // The count is taken before form["idfa"] is read, because operator[] on a map would insert
        // the missing field.
        EXPECT_EQ(form.count("idfa"), c.idfa ? 1u : 0u) << c.args;
        if (c.idfa) {
            EXPECT_EQ(form["idfa"], c.idfa);
        }
    }
    // The phones' address has no port and so never reaches this server: of the four runs only two
    // can be stored.
    EXPECT_EQ(server.Stored().size(), 2u) << "the desktop's and the browser's";
}

// Eleven posts have ten one-second gaps, so the last leaves about 10 s after the first. Waiting 15
// s covers them all and leaves time in which a twelfth would show.
TEST(SimReport, APhoneWhosePostsAllFailPostsElevenTimesASecondApart) {
    SimRun r =
        Sim(kSeeded + "--platform android --setting reportHost=127.0.0.1", "{\"wait\": 15}\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // Only the "POST" lines are timed; the outcome lines share the "http" key and would double the
    // count.
    std::vector<double> posted;
    for (const auto& l : Lines(r, "http"))
        if (l["http"] == "POST") posted.push_back(l["t"].get<double>());
    ASSERT_EQ(posted.size(), 11u) << r.raw;
    for (size_t i = 1; i < posted.size(); ++i)
        EXPECT_NEAR(posted[i] - posted[i - 1], 1.0, 0.05) << "re-post " << i;
    // The number in the message is the response code, 0 when no HTTP answer came. Eleven failures
    // give ten such lines: one before each re-post, none after the last.
    int errors = 0;
    for (const auto& l : Lines(r, "log"))
        errors += l["log"] == "[TALLYDAY] ERROR: 0";
    EXPECT_EQ(errors, 10);
}

// Both runs share one data folder, where the first run leaves the day of its report for the second
// to find.
TEST(SimReport, ARestartTheSameDayPostsNothingMore) {
    RunningServer server({});
    auto dir =
        std::filesystem::temp_directory_path() / ("gridglow-simreport-" + std::to_string(getpid()));
    // A folder left under the same process id could already hold today's date, and then the first
    // run would post nothing.
    std::filesystem::remove_all(dir);
    SimRun r = Sim(kSeeded + "--data-dir " + dir.string() +
                       " --setting devPort=" + std::to_string(server.port),
                   "{\"wait\": 1}\n{\"restart\": true}\n{\"wait\": 1}\n");
    // Removed before the assertions, as a failing ASSERT returns from the test at once.
    std::filesystem::remove_all(dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // The two lines are the first run's post and its outcome; the second run adds neither.
    EXPECT_EQ(Lines(r, "http").size(), 2u) << r.raw;
    int inits = 0;
    for (const auto& l : Lines(r, "log"))
        inits += l["log"] == "[TALLYDAY] INIT";
    EXPECT_EQ(inits, 2) << "the library starts with each run";
    EXPECT_EQ(server.Stored().size(), 1u);
}

// No platform is given, so the runner's default applies, with the desktop budget. The second post
// leaves after about 1 s, and the rest of the 5 s would show a third.
TEST(SimReport, AFailingServerGetsTheDesktopBudgetOfTwoPosts) {
    RunningServer server({"--status", "503"});
    SimRun r = Sim(kSeeded + "--setting devPort=" + std::to_string(server.port), "{\"wait\": 5}\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<double> posted;
    for (const auto& l : Lines(r, "http"))
        if (l["http"] == "POST") posted.push_back(l["t"].get<double>());
    ASSERT_EQ(posted.size(), 2u) << r.raw;
    EXPECT_NEAR(posted[1] - posted[0], 1.0, 0.05)
        << "the re-post waits a second of the game's clock";
}

TEST(SimReport, SettingsThatWouldPointAReportElsewhereAreRefused) {
    // Within a URL a slash would end the host early and an @ would turn what precedes it into user
    // information. The others are a port of zero, a port that is no number, an empty host and an
    // unknown name.
    for (const char* bad : {"devHost=evil.example/x", "devHost=a@b", "devPort=0", "devPort=http",
                            "reportHost=", "nosuch=1"}) {
        SimRun r = Sim(std::string("--setting ") + bad, "");
        // The script is empty, so the status and the message come from reading the settings,
        // before any step is played.
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.err.find("reporting settings"), std::string::npos) << bad << ": " << r.err;
    }
}
} // namespace
