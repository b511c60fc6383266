// Runs the gridglow-sim program on a script and collects its output lines, exit status and
// standard error, for the tests that play the runner as designers and CI do.
#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Runs the simulator as a child process and gathers what it leaves behind. Sim writes the script
// to a scratch directory named after the process id, starts the program through the shell, drains
// its pipe into raw, then parses that text into lines and reads the saved standard error before
// deleting the directory. Calls in one process share the directory, so they must not overlap.
inline const std::string kSim = std::string(GRIDGLOW_TEST_BIN_DIR) + "/gridglow-sim/gridglow-sim";

struct SimRun {
    int status = -1;
    std::vector<nlohmann::json> lines;
    std::string raw, err;
    // The dumps in order.
    std::vector<nlohmann::json> Dumps() const {
        std::vector<nlohmann::json> out;
        for (auto& l : lines)
            if (l.contains("dump")) out.push_back(l["dump"]);
        return out;
    }
};

inline SimRun Sim(const std::string& args, const std::string& script) {
    auto dir =
        std::filesystem::temp_directory_path() / ("gridglow-simtest-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string scriptPath = (dir / "script.jsonl").string();
    // The temporary stream closes at the end of this statement, so the script is written out
    // before the program starts.
    std::ofstream(scriptPath) << script;
    std::string errPath = (dir / "stderr.txt").string();
    std::string cmd = kSim + " " + args + " --script " + scriptPath + " 2>" + errPath;
    SimRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 65536> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        r.raw.append(buf.data(), n);
    int st = pclose(p);
    // A program ended by a signal reports -1, as does a failed popen.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::istringstream in(r.raw);
    std::string line;
    while (std::getline(in, line)) {
        // Output that is not JSON stays in raw but adds no entry here.
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded()) r.lines.push_back(j);
    }
    std::ifstream errFile(errPath);
    r.err.assign(std::istreambuf_iterator<char>(errFile), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(dir);
    return r;
}
