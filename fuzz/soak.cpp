// The soak and the kill test, built with the sanitizers (fuzz preset) and run by `make soak`.
//   soak stages N   clears N stages in a row through the interface on a real data folder,
//                   checking the stored level, record number and coins against what was played,
//                   and prints the memory per stage.
//   soak kills K    K times: a child clears stages on a data folder, printing each write once
//                   saved; it is killed at a random moment; the folder must then load whole and
//                   hold every write the child had reported.
// Exit status 0 when every check held; a sanitizer error aborts the run.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "board/GameController.h"
#include "platform/FilePrefsBackend.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/PrefsFormat.h"
#include "platform/Time.h"
#include "scenes/Scenario.h"
#include "state/GameManager.h"
#include "ui/UIController.h"

namespace fs = std::filesystem;

namespace {

long RssKb() {
    long pages = 0, rss = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &rss) != 2) rss = 0;
        std::fclose(f);
    }
    return rss * (sysconf(_SC_PAGESIZE) / 1024);
}

std::string TempFolder(const char* what) {
    std::string pattern =
        (fs::temp_directory_path() / (std::string("gridglow-") + what + "-XXXXXX")).string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

// Plays stage after stage on one game, as a player with the solver's swipes would.
class Player {
  public:
    Player(GameApp& app, std::ostream& out) : app(app), scenario(app, out) {}

    bool Until(const std::function<bool()>& done, double limit) {
        const double until = Time::realtimeSinceStartup + limit;
        while (!done()) {
            if (Time::realtimeSinceStartup > until) return false;
            app.Step();
        }
        return true;
    }
    bool Run(const std::string& line) {
        auto ran = scenario.RunLine(line);
        if (ran) return true;
        std::fprintf(stderr, "soak: %s: %s\n", line.c_str(), ran.Error().c_str());
        return false;
    }
    // From a board in play or in the lobby to the next board; false with a reason.
    bool ClearOne(std::string& why) {
        auto state = [] { return GameManager::instance->state; };
        if (state() == State::LOBBY && !Run("{\"tap\": \"lobby\"}")) return Fail(why, "lobby tap");
        if (!Until([&] { return state() == State::PLAY; }, 5)) return Fail(why, "no play");
        if (!Run("{\"solve\": true}")) return Fail(why, "solve");
        collected = GameManager::instance->currentCoin;
        GameController* old = GameController::instance;
        // Whichever clear screen it is, one of its buttons goes on; each is tried in turn.
        const char* buttons[] = {"continueButton", "nextButton", "noThanksButton"};
        for (int round = 0; round < 40 && GameController::instance == old; ++round) {
            app.AdvanceSeconds(0.5);
            for (const char* b : buttons)
                if (GameController::instance == old &&
                    !Run(std::string("{\"tap\": \"") + b + "\"}"))
                    return Fail(why, "tap");
        }
        if (GameController::instance == old) return Fail(why, "no next board");
        return Until([&] { return state() == State::PLAY || state() == State::LOBBY; }, 5) ||
               Fail(why, "next board never came into play");
    }
    int collected = 0;

  private:
    static bool Fail(std::string& why, const char* what) {
        why = what;
        return false;
    }
    GameApp& app;
    Scenario scenario;
};

GameOptions OptionsFor(const std::string& folder, uint64_t seed) {
    GameOptions o;
    o.dataDir = folder;
    o.seed = seed;
    return o;
}

int Stages(int count) {
    const std::string folder = TempFolder("soak");
    std::ostringstream out;
    int errors = 0;
    long rssAfterFirst = 0, rssStart = RssKb();
    const auto began = std::chrono::steady_clock::now();
    {
        GameApp app(OptionsFor(folder, 5));
        if (!app.Ok()) {
            std::fprintf(stderr, "soak: %s\n", app.Error().c_str());
            return 1;
        }
        Player player(app, out);
        app.Start();
        app.AdvanceSeconds(1.0);
        long coins = 0;
        for (int n = 1; n <= count; ++n) {
            std::string why;
            if (!player.ClearOne(why)) {
                std::fprintf(stderr, "soak: stage %d: %s\n", n, why.c_str());
                ++errors;
                break;
            }
            coins += player.collected;
            // What the store holds must be what was played: one level per clear, every coin.
            if (Prefs::GetInt("StageNum") != n + 1 || Prefs::GetInt("Coin") != coins) {
                std::fprintf(stderr, "soak: stage %d: stored level %d coins %d, played %d / %ld\n",
                             n, Prefs::GetInt("StageNum"), Prefs::GetInt("Coin"), n + 1, coins);
                ++errors;
            }
            out.str("");
            if (n == 1) rssAfterFirst = RssKb();
        }
        // The same figures read back from the folder by a fresh backend.
        Prefs::UseBackend(nullptr);
        PrefsData disk = FilePrefsBackend(folder).Load();
        auto stored = [&](const char* key) {
            auto it = disk.find(key);
            return it == disk.end() ? -1 : std::get<int>(it->second);
        };
        if (stored("StageNum") != count + 1 || stored("Coin") != coins) {
            std::fprintf(stderr, "soak: the folder holds level %d coins %d, played %d / %ld\n",
                         stored("StageNum"), stored("Coin"), count + 1, coins);
            ++errors;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        const long rssEnd = RssKb();
        std::printf("soak: %d stages cleared in %.1f s, %d errors, %ld coins\n", count, seconds,
                    errors, coins);
        std::printf("soak: memory %ld KB at start, %ld KB after stage 1, %ld KB after stage %d: "
                    "%.1f KB per stage after the first\n",
                    rssStart, rssAfterFirst, rssEnd, count,
                    count > 1 ? static_cast<double>(rssEnd - rssAfterFirst) / (count - 1) : 0.0);
    }
    fs::remove_all(folder);
    return errors == 0 ? 0 : 1;
}

// The child of the kill test: plays stages for ever, printing each write once it is saved.
[[noreturn]] void PlayUntilKilled(const std::string& folder, int fd, uint64_t seed) {
    FILE* report = fdopen(fd, "w");
    setvbuf(report, nullptr, _IONBF, 0);
    std::ostringstream out;
    GameApp app(OptionsFor(folder, seed));
    if (!app.Ok()) _exit(3);
    // The game's own store exists once the game does.
    Prefs::AddListener([report](const PrefsChange& c) {
        if (c.saved && c.kind == PrefsChange::Kind::Int)
            std::fprintf(report, "%s %d\n", c.key.c_str(), c.intValue);
    });
    Player player(app, out);
    app.Start();
    app.AdvanceSeconds(1.0);
    for (;;) {
        std::string why;
        if (!player.ClearOne(why)) _exit(4);
        out.str("");
    }
}

int Kills(int count) {
    const std::string folder = TempFolder("kill");
    std::mt19937 rng(2026);
    int torn = 0, lost = 0, kills = 0, writes = 0, failed = 0;
    for (int k = 0; k < count; ++k) {
        int fds[2];
        if (pipe(fds) != 0) return 1;
        pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            PlayUntilKilled(folder, fds[1], static_cast<uint64_t>(k + 1));
        }
        close(fds[1]);
        usleep(std::uniform_int_distribution<int>(50000, 600000)(rng));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        kills += killed;
        if (!killed) {
            std::fprintf(stderr, "kill %d: the child ended by itself (status %d)\n", k,
                         WIFEXITED(status) ? WEXITSTATUS(status) : -1);
            ++failed;
        }
        // The last value reported for each key.
        std::map<std::string, int> reported;
        {
            FILE* in = fdopen(fds[0], "r");
            char key[128];
            int value;
            while (std::fscanf(in, "%127s %d", key, &value) == 2) {
                reported[key] = value;
                ++writes;
            }
            std::fclose(in);
        }
        std::string bytes;
        {
            FILE* f = std::fopen((folder + "/prefs.json").c_str(), "rb");
            char buf[4096];
            size_t n;
            while (f && (n = std::fread(buf, 1, sizeof buf, f)) > 0)
                bytes.append(buf, n);
            if (f) std::fclose(f);
        }
        auto decoded = PrefsFormat::Decode(bytes);
        if (!bytes.empty() && !decoded) {
            std::fprintf(stderr, "kill %d: prefs.json is torn: %s\n", k, decoded.Error().c_str());
            ++torn;
        }
        LogCapture quiet;
        PrefsData disk = FilePrefsBackend(folder).Load();
        for (auto& [key, value] : reported) {
            auto it = disk.find(key);
            const int* v = it == disk.end() ? nullptr : std::get_if<int>(&it->second);
            // Every reported write is there; a counter may be one write further on.
            if (!v ||
                (*v != value && !(key == "CurrentStageNum" || key == "StageNum" ? *v == value + 1
                                                                                : *v >= value))) {
                std::fprintf(stderr, "kill %d: %s reported %d, stored %s\n", k, key.c_str(), value,
                             v ? std::to_string(*v).c_str() : "nothing");
                ++lost;
            }
        }
    }
    std::printf("kill test: %d kills (%d by SIGKILL mid-play), %d writes reported, %d torn files, "
                "%d lost writes\n",
                count, kills, writes, torn, lost);
    fs::remove_all(folder);
    // Kills that caught no reported write test nothing: the run must have seen some.
    if (writes == 0) std::fprintf(stderr, "kill test: no write was reported before any kill\n");
    return torn == 0 && lost == 0 && failed == 0 && writes > 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    Log::SetEcho(false);
    Screen::width = 1080;
    Screen::height = 1920;
    const std::string mode = argc > 1 ? argv[1] : "";
    const int count = argc > 2 ? std::atoi(argv[2]) : 0;
    if (mode == "stages" && count > 0) return Stages(count);
    if (mode == "kills" && count > 0) return Kills(count);
    std::fprintf(stderr, "usage: soak stages N | soak kills K\n");
    return 2;
}
