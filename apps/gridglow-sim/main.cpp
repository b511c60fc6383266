// gridglow-sim: the headless scenario runner. See docs/sim.md.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "scenes/Scenario.h"

namespace {
int Fail(const std::string& message) {
    std::fprintf(stderr, "gridglow-sim: %s\n", message.c_str());
    return 2;
}

const char* kUsage =
    "usage: gridglow-sim [--stages FILE] [--data-dir DIR] [--seed N] [--script FILE]\n"
    "                    [--handheld] [--screen WxH] [--stage N] [--pref KEY=INT]...\n"
    "                    [--pref-text KEY=TEXT]...\n";

// A whole number that fits the game's 32-bit values; nothing is cut silently.
bool ParseInt(const std::string& s, long long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return !s.empty() && end && *end == '\0' && errno == 0 && out >= INT32_MIN && out <= INT32_MAX;
}
} // namespace

int main(int argc, char** argv) {
    GameOptions options;
    std::string script;
    std::vector<std::pair<std::string, int>> intPrefs;
    std::vector<std::pair<std::string, std::string>> textPrefs;
    int width = 1080, height = 1920;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--handheld") {
            options.handheld = true;
        } else if (!value(v)) {
            return Fail("missing value or unknown option " + a + "\n" + kUsage);
        } else if (a == "--stages") {
            options.stagesPath = v;
        } else if (a == "--data-dir") {
            options.dataDir = v;
        } else if (a == "--seed") {
            if (!ParseInt(v, n) || n < 0) return Fail("--seed takes 0 to 2147483647");
            options.seed = static_cast<uint64_t>(n);
        } else if (a == "--script") {
            script = v;
        } else if (a == "--stage") {
            if (!ParseInt(v, n))
                return Fail("--stage takes a stage number from -2147483648 to 2147483647");
            options.callStageNum = static_cast<int>(n);
        } else if (a == "--screen") {
            if (std::sscanf(v.c_str(), "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0)
                return Fail("--screen takes WxH, e.g. 1080x1920");
        } else if (a == "--pref" || a == "--pref-text") {
            auto eq = v.find('=');
            if (eq == std::string::npos || eq == 0) return Fail(a + " takes KEY=VALUE");
            std::string key = v.substr(0, eq), val = v.substr(eq + 1);
            if (a == "--pref") {
                if (!ParseInt(val, n))
                    return Fail("--pref " + key +
                                " takes a whole number from -2147483648 to 2147483647");
                intPrefs.emplace_back(key, static_cast<int>(n));
            } else {
                textPrefs.emplace_back(key, val);
            }
        } else {
            return Fail("unknown option " + a + "\n" + kUsage);
        }
    }

    std::string madeDir;
    if (options.dataDir.empty()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "gridglow-sim-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (!mkdtemp(buf.data())) return Fail("cannot make a temporary data folder");
        madeDir = options.dataDir = buf.data();
    }

    std::ifstream file;
    if (!script.empty()) {
        file.open(script);
        if (!file) return Fail("cannot read script " + script);
    }
    std::istream& in = script.empty() ? std::cin : file;

    int status = 0;
    {
        Screen::width = width;
        Screen::height = height;
        // The game logs while it starts (the load check, preference recovery): those lines are
        // kept and printed first, once the runner listens.
        std::vector<LogLine> early;
        int earlySink = Log::AddSink([&early](LogLevel level, const std::string& text) {
            early.push_back({level, text});
        });
        GameApp app(options);
        Log::RemoveSink(earlySink);
        if (!app.Ok()) return Fail(app.Error());
        Scenario scenario(app, std::cout);
        for (const LogLine& l : early)
            scenario.EmitLog(l.level, l.text);
        for (auto& [k, val] : intPrefs)
            Prefs::SetInt(k, val);
        for (auto& [k, val] : textPrefs)
            Prefs::SetString(k, val);
        app.Start();
        std::string line, error;
        int lineNo = 0;
        while (std::getline(in, line)) {
            ++lineNo;
            if (!scenario.RunLine(line, error)) {
                std::fprintf(stderr, "gridglow-sim: script line %d: %s\n", lineNo, error.c_str());
                status = 2;
                break;
            }
        }
    }
    if (!madeDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(madeDir, ec);
    }
    return status;
}
