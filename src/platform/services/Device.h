// Device information: what kind of device the game runs on. Set by the app backend at start-up.
#pragma once

#include <string>

struct Device {
    static inline bool isHandheld = false; // a phone or tablet
    static inline std::string platform = "Linux";
    static inline std::string model = "desktop";
    static inline std::string uniqueIdentifier;
    static inline std::string regionCode = "US";
    static inline std::string applicationIdentifier = "com.gridglow.game";
};
