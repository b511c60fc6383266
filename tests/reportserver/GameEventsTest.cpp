// The game's play events end to end: a run killed while its events wait in the data folder
// loses none of them, and the next run delivers them, in order, to the real report-server.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "RunningServer.h"
#include "analytics/FacebookManager.h"
#include "platform/app/native/CurlHttpClient.h"
#include "support/GameFixture.h"

using namespace testing_support;

namespace {
class GameEvents : public GameFixture {};

TEST_F(GameEvents, AKilledRunLosesNoQueuedEventAndTheNextRunDeliversThem) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
        // No collector in this run: every event stays queued in the data folder.
        ::close(pipeFds[0]);
        GameOptions o;
        o.dataDir = dir;
        o.services.settings["eventsPath"] = "";
        MakeShipped(o);
        Launch();
        for (int i = 0;; ++i) {
            FacebookManager::instance->ClearStage(1000 + i);
            if (::write(pipeFds[1], &i, sizeof i) != sizeof i) ::_exit(2);
        }
    }
    ::close(pipeFds[1]);
    int last = -1, v = 0;
    for (int wanted = 25; wanted > 0; --wanted)
        if (::read(pipeFds[0], &v, sizeof v) == sizeof v) last = v;
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    while (::read(pipeFds[0], &v, sizeof v) == sizeof v)
        last = v;
    ::close(pipeFds[0]);
    ASSERT_GE(last, 24);

    RunningServer server({});
    GameOptions o;
    o.dataDir = dir;
    o.services.settings["devPort"] = std::to_string(server.port);
    o.services.http = [] { return std::make_unique<CurlHttpClient>(); };
    MakeShipped(o);
    Launch();
    std::vector<int> cleared;
    for (int frame = 0; frame < 1000 && app->Events().Queue().Size() > 0; ++frame) {
        app->Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(app->Events().Queue().Size(), 0u);
    EXPECT_TRUE(FileEventStore(dir + "/events.jsonl").Load().empty());
    app.reset(); // its kept-alive connection would hold the server's shut-down

    for (auto& line : server.Stored()) {
        if (!line.contains("event")) continue; // the access report goes to the same server
        const auto& e = line["event"];
        if (e["name"] != "clear") continue;
        EXPECT_EQ(e["params"].begin().key(), "retention");
        EXPECT_EQ(e["value"], 1.0);
        cleared.push_back(e["params"]["stage"].get<int>() - 1000);
    }
    // Every event the killed run had logged, in order; one more may have been written just as
    // the kill came.
    ASSERT_GE(static_cast<int>(cleared.size()), last + 1);
    ASSERT_LE(static_cast<int>(cleared.size()), last + 2);
    for (int i = 0; i < static_cast<int>(cleared.size()); ++i)
        EXPECT_EQ(cleared[i], i);
}
} // namespace
