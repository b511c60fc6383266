// gridglow-sim: the headless scenario runner. See docs/sim.md.
// main() runs four phases: read the options, make the data folder, open the script, play it.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/Callback.h"
#include "base/Log.h"
#include "platform/EngineContext.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/app/native/CurlHttpClient.h"
#include "platform/services/CivilTime.h"
#include "platform/services/Md5.h"
#include "platform/services/WallClock.h"
#include "scenes/Scenario.h"

namespace {
const char* kUsage =
    "usage: gridglow-sim [--stages FILE] [--data-dir DIR] [--seed N] [--script FILE]\n"
    "                    [--handheld] [--paint] [--video-record] [--screen WxH] [--stage N]\n"
    "                    [--safe-area T,R,B,L] [--pref KEY=INT]... [--pref-text KEY=TEXT]...\n"
    "                    [--platform android|ios|desktop|web] [--locale NAME]\n"
    "                    [--ad-id refuse|silent|ID] [--no-tracking] [--setting KEY=VALUE]...\n"
    "                    [--promo-list FILE] [--clock YYYY-MM-DDTHH:MM:SS] [--tz ZONE]\n"
    "                    [--ads fill|nofill|fail-first=N|display-fail|slow=SECONDS]...\n";

struct SimOptions {
    GameOptions game;
    std::string script; // empty: standard input
    std::vector<std::pair<std::string, int>> intPrefs;
    std::vector<std::pair<std::string, std::string>> textPrefs;
    int width = 1080, height = 1920;
    ScreenInsets safeArea; // pixels: top, right, bottom, left
    bool help = false;
};

int Fail(const std::string& message) {
    std::fprintf(stderr, "gridglow-sim: %s\n", message.c_str());
    return 2;
}

// A whole number that fits the game's 32-bit values; nothing is cut silently.
bool ParseInt(const std::string& s, long long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return !s.empty() && end && *end == '\0' && errno == 0 && out >= INT32_MIN && out <= INT32_MAX;
}

// One --ads choice, added to those before it; the empty string when it was good.
std::string ReadAds(const std::string& v, SimOptions& o) {
    const std::string failFirst = "fail-first=", slow = "slow=";
    Callback<void(TestAdNetworkSettings&)> change;
    long long n = 0;
    if (v == "fill") {
        change = [](TestAdNetworkSettings& s) { s.fill = true; };
    } else if (v == "nofill") {
        change = [](TestAdNetworkSettings& s) { s.fill = false; };
    } else if (v == "display-fail") {
        change = [](TestAdNetworkSettings& s) { s.displayFail = true; };
    } else if (v.rfind(failFirst, 0) == 0 && ParseInt(v.substr(failFirst.size()), n) && n >= 0 &&
               n < 1'000'000) {
        change = [n](TestAdNetworkSettings& s) { s.failFirst = static_cast<int>(n); };
    } else if (v.rfind(slow, 0) == 0) {
        char* end = nullptr;
        const std::string num = v.substr(slow.size());
        double seconds = std::strtod(num.c_str(), &end);
        if (num.empty() || *end != '\0' || !(seconds >= 0) || seconds > 86400)
            return "--ads slow= takes seconds from 0 to 86400";
        change = [seconds](TestAdNetworkSettings& s) {
            s.loadSeconds = static_cast<float>(seconds);
        };
    } else {
        return "--ads takes fill, nofill, fail-first=N, display-fail or slow=SECONDS";
    }
    auto before = o.game.adNetwork;
    o.game.adNetwork = [before, change](TestAdNetworkSettings& s) {
        if (before) before(s);
        change(s);
    };
    return "";
}

// An option that takes a value; the empty string when it was good, else the message.
std::string ReadValued(const std::string& a, const std::string& v, SimOptions& o) {
    long long n = 0;
    if (a == "--stages") {
        o.game.stagesPath = v;
    } else if (a == "--data-dir") {
        o.game.dataDir = v;
    } else if (a == "--seed") {
        if (!ParseInt(v, n) || n < 0) return "--seed takes 0 to 2147483647";
        o.game.seed = static_cast<uint64_t>(n);
    } else if (a == "--script") {
        o.script = v;
    } else if (a == "--stage") {
        if (!ParseInt(v, n)) return "--stage takes a stage number from -2147483648 to 2147483647";
        o.game.callStageNum = static_cast<int>(n);
    } else if (a == "--screen") {
        if (std::sscanf(v.c_str(), "%dx%d", &o.width, &o.height) != 2 || o.width <= 0 ||
            o.height <= 0)
            return "--screen takes WxH, e.g. 1080x1920";
    } else if (a == "--clock") {
        int64_t local = 0;
        if (!CivilTime::ParseDateTime(v, local)) return "--clock takes YYYY-MM-DDTHH:MM:SS";
        o.game.localClock = local;
    } else if (a == "--tz") {
        if (!CivilTime::IsKnownZone(v)) return "--tz: unknown time zone " + v;
        o.game.timeZone = v;
    } else if (a == "--safe-area") {
        ScreenInsets& in = o.safeArea;
        char end = 0;
        if (std::sscanf(v.c_str(), "%f,%f,%f,%f%c", &in.top, &in.right, &in.bottom, &in.left,
                        &end) != 4 ||
            in.top < 0 || in.right < 0 || in.bottom < 0 || in.left < 0)
            return "--safe-area takes T,R,B,L in pixels, e.g. 141,0,102,0";
    } else if (a == "--platform") {
        if (v != "android" && v != "ios" && v != "desktop" && v != "web")
            return "--platform takes android, ios, desktop or web";
        o.game.services.platform = v;
    } else if (a == "--promo-list") {
        o.game.promoListPath = v;
    } else if (a == "--locale") {
        o.game.services.locale = v;
    } else if (a == "--ad-id") {
        if (v.empty()) return "--ad-id takes refuse, silent or an identifier";
        o.game.services.adId = v;
    } else if (a == "--ads") {
        return ReadAds(v, o);
    } else if (a == "--setting") {
        auto eq = v.find('=');
        if (eq == std::string::npos || eq == 0) return "--setting takes KEY=VALUE";
        o.game.services.settings[v.substr(0, eq)] = v.substr(eq + 1);
    } else if (a == "--pref" || a == "--pref-text") {
        auto eq = v.find('=');
        if (eq == std::string::npos || eq == 0) return a + " takes KEY=VALUE";
        std::string key = v.substr(0, eq), val = v.substr(eq + 1);
        if (a == "--pref-text") {
            o.textPrefs.emplace_back(key, val);
        } else {
            if (!ParseInt(val, n))
                return "--pref " + key + " takes a whole number from -2147483648 to 2147483647";
            o.intPrefs.emplace_back(key, static_cast<int>(n));
        }
    } else {
        return "unknown option " + a + "\n" + kUsage;
    }
    return "";
}

// Phase 1: the command line; the empty string when it was good, else the message.
std::string ParseOptions(int argc, char** argv, SimOptions& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
            return "";
        } else if (a == "--handheld")
            o.game.handheld = true;
        else if (a == "--paint")
            o.game.paint = true;
        else if (a == "--video-record")
            o.game.videoRecord = true;
        else if (a == "--no-tracking")
            o.game.services.noTracking = true;
        else if (i + 1 >= argc)
            return "missing value or unknown option " + a + "\n" + kUsage;
        else if (std::string why = ReadValued(a, argv[++i], o); !why.empty())
            return why;
    }
    return "";
}

// Phase 2: a fresh data folder when none was named, removed when the run ends.
class TempDataDir {
  public:
    bool Make(GameOptions& game) {
        if (!game.dataDir.empty()) return true;
        std::string pattern =
            (std::filesystem::temp_directory_path() / "gridglow-sim-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (!mkdtemp(buf.data())) return false;
        made = game.dataDir = buf.data();
        return true;
    }
    ~TempDataDir() {
        std::error_code ec;
        if (!made.empty()) std::filesystem::remove_all(made, ec);
    }

  private:
    std::string made;
};

// Phase 4: the game, the stored preferences, then the script line by line.
int Play(const SimOptions& o, std::istream& in) {
    Screen::width = o.width;
    Screen::height = o.height;
    Screen::safeArea = o.safeArea;
    GameOptions game = o.game;
    game.services.http = [] { return std::make_unique<CurlHttpClient>(); };
    game.services.settleEachFrame = true; // answers land on a frame of the virtual clock
    if (game.seed) {
        // A seeded run is the same device every time, so its reports repeat too.
        const std::string id = Md5::Hex("gridglow-sim device " + std::to_string(*game.seed));
        game.services.deviceId = [id] { return id; };
    }
    // A {"restart": true} ends the run's world; the application starts again on the same data
    // folder (the --pref values are stored only before the first start).
    int linesRead = 0;
    for (bool first = true;; first = false) {
        // The game logs while it starts (the load check, preference recovery): those lines
        // are kept and printed first, once the runner listens.
        std::vector<LogLine> early;
        int earlySink = Log::AddSink([&early](LogLevel level, const std::string& text) {
            early.push_back({level, text});
        });
        GameApp app(game);
        Log::RemoveSink(earlySink);
        if (!app.Ok()) return Fail(app.Error());
        Scenario scenario(app, std::cout, linesRead);
        for (const LogLine& l : early)
            scenario.EmitLog(l.level, l.text);
        if (first) {
            for (auto& [k, val] : o.intPrefs)
                Prefs::SetInt(k, val);
            for (auto& [k, val] : o.textPrefs)
                Prefs::SetString(k, val);
        }
        app.Start();
        std::string line;
        while (!scenario.RestartRequested() && std::getline(in, line)) {
            if (auto played = scenario.RunLine(line); !played) return Fail(played.Error());
            if (!app.Ok()) return Fail(app.Error());
        }
        if (!scenario.RestartRequested()) {
            // A run whose script ended before the splash handed over still reports a bad file.
            if (!app.CheckContent()) return Fail(app.Error());
            return 0;
        }
        linesRead = scenario.LinesRead();
        // A set wall clock runs on through the restart rather than starting over.
        const ClockState& clock = CurrentState<ClockState>();
        if (clock.zone) game.timeZone = *clock.zone;
        if (clock.setUtc) game.localClock = WallClock::LocalNow();
    }
}
} // namespace

int main(int argc, char** argv) {
    SimOptions options;
    if (std::string why = ParseOptions(argc, argv, options); !why.empty()) return Fail(why);
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    TempDataDir dataDir;
    if (!dataDir.Make(options.game)) return Fail("cannot make a temporary data folder");
    // Phase 3: the script, from its file or standard input.
    std::ifstream file;
    if (!options.script.empty()) {
        file.open(options.script);
        if (!file) return Fail("cannot read script " + options.script);
    }
    return Play(options, options.script.empty() ? std::cin : file);
}
