// The build settings of the game's services (assets/settings/services.json): where play events
// are sent.
#pragma once

#include <string>

struct ServiceSettings {
    std::string eventsUrl; // the event collector; empty keeps events on the device only
};

// A missing file gives the defaults quietly; a damaged one is reported and gives the defaults.
ServiceSettings LoadServiceSettings(const std::string& path);
