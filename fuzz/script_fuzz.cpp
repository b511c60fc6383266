// Fuzzes the scenario script reader: every line of the input is run by the scenario runner on
// a fresh headless game (memory preferences, the shipped stages). Property: no line crashes or
// trips a sanitizer, whatever it holds. Lines that would only spend time are left out: "solve"
// (it plays whole stages) and waits that add up past two seconds.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "platform/Input.h"
#include "scenes/Scenario.h"
#include "stage/StageFile.h"

namespace {
// The shipped list's first 32 records (31 is where play carries on after the last): every
// input builds a game, and checking and solving the whole list each time would be most of it.
std::string SmallStageList() {
    namespace fs = std::filesystem;
    static const std::string path = [] {
        const fs::path p =
            (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
            ("gridglow-script-fuzz-" + std::to_string(getpid()) + ".json");
        auto shipped = LoadStageFile(std::string(GRIDGLOW_ASSET_DIR) + "/stages.json");
        if (!shipped) return std::string();
        std::vector<StagePtr> first;
        for (const StagePtr& s : shipped.Value().Stages())
            if (s->stageNumber >= 0 && s->stageNumber < 32) first.push_back(s);
        std::ofstream(p) << FormatStageList(StageData::FromRecords(first));
        return p.string();
    }();
    return path;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    GameOptions options;
    options.stagesPath = SmallStageList();
    options.memoryPrefs = true;
    options.seed = 1;
    GameApp app(options);
    if (!app.Ok()) return 0;
    std::ostringstream out;
    Scenario scenario(app, out);
    app.Start();
    std::istringstream in(std::string(reinterpret_cast<const char*>(bytes), size));
    std::string line;
    double waited = 0;
    while (std::getline(in, line)) {
        auto cmd = nlohmann::json::parse(line, nullptr, false);
        if (cmd.is_object() && cmd.contains("solve")) continue;
        if (cmd.is_object() && cmd.contains("wait") && cmd["wait"].is_number()) {
            waited += cmd["wait"].get<double>();
            if (!(waited <= 2.0)) continue;
        }
        if (!scenario.RunLine(line)) break;
    }
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetEcho(false);
    Screen::width = 1080;
    Screen::height = 1920;
    return 0;
}
