// Reading the services' build settings.
#include "scenes/ServiceSettings.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "base/TextFile.h"

// Starts from the defaults and hands them back at each early exit. The existence test comes first
// so that a missing file is not logged as an unreadable one.
ServiceSettings LoadServiceSettings(const std::string& path) {
    ServiceSettings s;
    std::string text;
    if (!std::filesystem::exists(path)) return s;
    if (!ReadTextFile(path, text)) {
        Log::Error("Service settings: cannot read " + path);
        return s;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value, tested next.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Log::Error("Service settings: " + path + " is not a JSON object");
        return s;
    }
    if (auto it = json.find("eventsUrl"); it != json.end()) {
        if (it->is_string())
            s.eventsUrl = it->get<std::string>();
        else
            Log::Error("Service settings: eventsUrl in " + path + " must be text");
    }
    return s;
}
