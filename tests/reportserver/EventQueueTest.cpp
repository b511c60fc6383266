// The event pipeline end to end: events queued on disk, delivered in batches to the real
// report-server, retried with back-off while it fails, bounded, and not lost when the process
// is killed while logging.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "RunningServer.h"
#include "platform/app/native/CurlHttpClient.h"
#include "platform/services/EventQueue.h"

namespace {
std::string TempPath(const std::string& name) {
    auto p = std::filesystem::temp_directory_path() /
             ("gridglow-events-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove(p);
    return p.string();
}

JsonObjectWriter Params(int retention, int stage) {
    JsonObjectWriter p;
    p.Field("retention", retention).Field("stage", stage);
    return p;
}

// Runs frames of `step` virtual seconds (each a real 5 ms) until the queue has nothing in
// flight and nothing due, or the time is up; returns the virtual time reached.
double RunFrames(EventQueue& q, HttpClient& http, double now, double until, double step = 0.05) {
    for (; now < until; now += step) {
        q.Poll(now);
        http.Poll();
        if (q.Size() == 0 && !q.Sending()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return now;
}

TEST(EventQueue, DeliversEventsInOrderInBatchesAndEmptiesTheFile) {
    RunningServer server({});
    CurlHttpClient http;
    std::string path = TempPath("deliver");
    EventQueueSettings settings;
    settings.collectorUrl = server.Url("/events");
    settings.batchSize = 2;
    EventQueue q(std::make_unique<FileEventStore>(path), &http, settings);
    for (int stage = 1; stage <= 5; ++stage)
        q.Log("try", 1.0, Params(0, stage));
    EXPECT_EQ(FileEventStore(path).Load().size(), 5u); // on disk before any send
    RunFrames(q, http, 0, 10);
    EXPECT_EQ(q.Size(), 0u);
    EXPECT_EQ(q.Sent(), 5u);
    EXPECT_TRUE(FileEventStore(path).Load().empty());
    auto stored = server.Stored();
    ASSERT_EQ(stored.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(stored[i]["event"]["name"], "try");
        EXPECT_EQ(stored[i]["event"]["params"]["stage"], i + 1);
        EXPECT_EQ(stored[i]["event"]["params"].begin().key(), "retention");
    }
    std::filesystem::remove(path);
}

TEST(EventQueue, BacksOffWhileTheCollectorFailsAndKeepsEverything) {
    RunningServer server({"--fail-first", "3", "--status", "503"});
    CurlHttpClient http;
    EventQueueSettings settings;
    settings.collectorUrl = server.Url("/events");
    EventQueue q(std::make_unique<MemoryEventStore>(), &http, settings);
    q.Log("clear", 1.0, Params(2, 9));
    std::vector<double> delays;
    double now = 0;
    for (int attempt = 0; attempt < 4 && q.Size() > 0; ++attempt) {
        q.Poll(now);
        while (q.Sending()) {
            http.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (q.Size() > 0) {
            delays.push_back(q.NextAttemptAt() - now);
            q.Poll(q.NextAttemptAt() - 0.01); // not yet due: nothing is sent
            EXPECT_FALSE(q.Sending());
            now = q.NextAttemptAt();
        }
    }
    EXPECT_EQ(delays, (std::vector<double>{1, 2, 4}));
    EXPECT_EQ(q.Size(), 0u);
    EXPECT_EQ(server.Stored().size(), 1u);
}

TEST(EventQueue, DropsTheOldestBeyondItsCapacityAndCountsThem) {
    std::string path = TempPath("bounded");
    EventQueueSettings settings;
    settings.capacity = 3;
    {
        EventQueue q(std::make_unique<FileEventStore>(path), nullptr, settings);
        for (int stage = 1; stage <= 5; ++stage)
            q.Log("try", 1.0, Params(0, stage));
        EXPECT_EQ(q.Size(), 3u);
        EXPECT_EQ(q.Dropped(), 2u);
    }
    auto lines = FileEventStore(path).Load();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["params"]["stage"], 3);
    EXPECT_EQ(nlohmann::json::parse(lines[2])["params"]["stage"], 5);
    // A smaller capacity on the next run trims what was kept, oldest first.
    settings.capacity = 1;
    EventQueue again(std::make_unique<FileEventStore>(path), nullptr, settings);
    EXPECT_EQ(again.Size(), 1u);
    EXPECT_EQ(again.Dropped(), 2u);
    std::filesystem::remove(path);
}

TEST(EventQueue, LeavesOutATornLastLineAndReportsADamagedOne) {
    std::string path = TempPath("torn");
    {
        std::ofstream out(path);
        out << R"({"name":"try","value":1.0,"params":{"retention":0,"stage":1}})"
            << "\n"
            << "{\"name\":\"cl\n"
            << R"({"name":"clear","value":1.0,"params":{"retention":0,"stage":1}})"
            << "\n"
            << R"({"name":"try","val)";
    }
    {
        EventQueue q(std::make_unique<FileEventStore>(path), nullptr, {});
        EXPECT_EQ(q.Size(), 2u);
        // The next run's first event must not be joined onto the torn line and lost with it.
        q.Log("clear", 1.0, Params(0, 2));
    }
    auto lines = FileEventStore(path).Load();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["name"], "clear");
    EXPECT_EQ(nlohmann::json::parse(lines[2])["params"]["stage"], 2);
    std::filesystem::remove(path);
}

// The child logs events and reports each one once Log has returned; the parent kills it once
// it has reported a random number of events, a random moment later, and every reported event
// must be in the file, in order.
TEST(EventQueue, AKillWhileLoggingLosesNoLoggedEvent) {
    std::string path = TempPath("kill");
    std::mt19937 rng(12345);
    int killedMidRun = 0;
    for (int round = 0; round < 20; ++round) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        int start = static_cast<int>(FileEventStore(path).Load().size());
        pid_t pid = ::fork();
        if (pid == 0) {
            ::close(pipeFds[0]);
            EventQueue q(std::make_unique<FileEventStore>(path), nullptr, {});
            for (int i = start;; ++i) {
                q.Log("try", 1.0, Params(0, i));
                if (::write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(2);
            }
        }
        ::close(pipeFds[1]);
        int last = start - 1, v = 0;
        for (int wanted = 1 + static_cast<int>(rng() % 30); wanted > 0; --wanted)
            if (::read(pipeFds[0], &v, sizeof v) == sizeof v) last = v;
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        killedMidRun += WIFSIGNALED(status);
        while (::read(pipeFds[0], &v, sizeof v) == sizeof v)
            last = v;
        ::close(pipeFds[0]);
        auto lines = FileEventStore(path).Load();
        ASSERT_GE(static_cast<int>(lines.size()), last + 1) << "round " << round;
        for (int i = 0; i <= last; ++i)
            ASSERT_EQ(nlohmann::json::parse(lines[i])["params"]["stage"], i) << "round " << round;
    }
    EXPECT_EQ(killedMidRun, 20);
    std::filesystem::remove(path);
}
} // namespace
