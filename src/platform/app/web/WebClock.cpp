// Date.now(), getTimezoneOffset() for the page's own zone, and Intl.DateTimeFormat for a named
// one: the zone's wall-clock fields at an instant, read back as if UTC, less the instant.
#include "platform/app/web/WebClock.h"

#include <emscripten/emscripten.h>

#include <string>

#include "platform/services/CivilTime.h"
#include "platform/services/WallClock.h"

// clang-format off
EM_JS(double, gg_now_ms, (), { return Date.now(); });
// clang-format on

// Seconds local minus UTC; 0 for a zone the browser does not know.
// clang-format off
EM_JS(int, gg_zone_offset, (const char* zone, double ms), {
    var z = UTF8ToString(zone);
    if (!z) return -new Date(ms).getTimezoneOffset() * 60;
    try {
        var f = new Intl.DateTimeFormat('en-US', {timeZone: z, hourCycle: 'h23', year: 'numeric',
            month: 'numeric', day: 'numeric', hour: 'numeric', minute: 'numeric',
            second: 'numeric'});
        var p = {};
        f.formatToParts(new Date(ms)).forEach(function(x) { p[x.type] = x.value; });
        var asUtc = Date.UTC(+p.year, +p.month - 1, +p.day, +p.hour % 24, +p.minute, +p.second);
        return Math.round((asUtc - Math.floor(ms / 1000) * 1000) / 1000);
    } catch (e) { return 0; }
});
// clang-format on

// clang-format off
EM_JS(void, gg_zone_name, (char* out, int size), {
    var z = 'UTC';
    try { z = Intl.DateTimeFormat().resolvedOptions().timeZone || 'UTC'; } catch (e) {}
    stringToUTF8(z, out, size);
});
// clang-format on

namespace {
constexpr int64_t kTicksPerMs = CivilTime::kTicksPerSecond / 1000;

double MsOf(int64_t utcTicks) {
    return static_cast<double>((utcTicks - CivilTime::kUnixEpochTicks) / kTicksPerMs);
}
} // namespace

void InstallWebClock() {
    WallClockSource s;
    s.utcNow = [] {
        return CivilTime::kUnixEpochTicks + static_cast<int64_t>(gg_now_ms()) * kTicksPerMs;
    };
    s.offsetAt = [](const std::string& zone, int64_t utcTicks) {
        return int64_t(gg_zone_offset(zone.c_str(), MsOf(utcTicks))) * CivilTime::kTicksPerSecond;
    };
    s.zoneName = [] {
        char name[128] = {};
        gg_zone_name(name, sizeof name);
        return std::string(name);
    };
    WallClock::UseSource(std::move(s));
}
