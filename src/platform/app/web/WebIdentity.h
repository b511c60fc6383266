// What the browser says about the device for the reporting library: its stored identifier,
// the culture's short date, the phone platform a mobile browser runs on, and the report port a
// development page was pointed at.
#pragma once

#include <cstdint>
#include <map>
#include <string>

// The device's identifier, kept in the browser's storage under its own key (made at the first
// visit, so clearing the game's preferences keeps it).
std::string WebDeviceId();
// A UTC day in the browser's locale's short date form.
std::string WebShortDate(int64_t utcTicks);
// "Android" or "iOS" for a browser on a phone or tablet of that kind, else "WebGL".
std::string WebPlatformName();
// Overrides from the page's address: "?reportPort=N" (digits only) points the development
// report endpoint at another loopback port; nothing else can be changed this way.
std::map<std::string, std::string> WebSettingOverrides();
