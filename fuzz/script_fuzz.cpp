// Fuzzes the scenario script reader: every line of the input is run by the scenario runner on
// a fresh headless game (memory preferences, the shipped stages). Property: no line crashes or
// trips a sanitizer, whatever it holds. Lines that would only spend time are left out: "solve"
// (it plays whole stages) and waits that add up past two seconds.
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "platform/Input.h"
#include "scenes/Scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    GameOptions options;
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
