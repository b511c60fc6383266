// The wall clock: the machine's source, or the world's set time and zone.
#include "platform/services/WallClock.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "platform/EngineContext.h"
#include "platform/Time.h"
#include "platform/services/CivilTime.h"

namespace {
int64_t SystemUtcNow() {
    using namespace std::chrono;
    auto since = system_clock::now().time_since_epoch();
    return CivilTime::kUnixEpochTicks + duration_cast<microseconds>(since).count() * 10;
}

#if GRIDGLOW_NO_LIBC_TIME
// The backend installs its own source at start-up (the browser's clock and zones); until then
// the clock runs on the system's time in UTC, without the C library's zone database.
WallClockSource SystemSource() {
    WallClockSource s;
    s.utcNow = SystemUtcNow;
    s.offsetAt = [](const std::string&, int64_t) { return int64_t(0); };
    s.zoneName = [] { return std::string("UTC"); };
    return s;
}
#else
std::string MachineZoneName() {
    if (const char* tz = std::getenv("TZ"); tz && *tz) return *tz == ':' ? tz + 1 : tz;
    std::error_code ec;
    auto target = std::filesystem::read_symlink("/etc/localtime", ec).string();
    auto at = target.find("zoneinfo/");
    return ec || at == std::string::npos ? "UTC" : target.substr(at + 9);
}

WallClockSource SystemSource() {
    WallClockSource s;
    s.utcNow = SystemUtcNow;
    s.offsetAt = CivilTime::UtcOffsetAt;
    s.zoneName = MachineZoneName;
    return s;
}
#endif

WallClockSource& Source() {
    static WallClockSource source = SystemSource();
    return source;
}

ClockState& State() {
    return CurrentState<ClockState>();
}
} // namespace

int64_t WallClock::UtcNow() {
    const ClockState& c = State();
    if (!c.setUtc) return Source().utcNow();
    double ran = Time::realtimeSinceStartup - c.setAtRealtime;
    return *c.setUtc + static_cast<int64_t>(ran * CivilTime::kTicksPerSecond);
}

int64_t WallClock::LocalNow() {
    int64_t utc = UtcNow();
    return utc + OffsetAt(utc);
}

std::string WallClock::Zone() {
    const ClockState& c = State();
    return c.zone ? *c.zone : Source().zoneName();
}

int64_t WallClock::OffsetAt(int64_t utcTicks) {
    const ClockState& c = State();
    return Source().offsetAt(c.zone ? *c.zone : std::string(), utcTicks);
}

int64_t WallClock::OffsetAtLocal(int64_t localTicks) {
    // Offsets change by less than a day, so the offsets a day either side bound the answer.
    int64_t before = OffsetAt(localTicks - CivilTime::kTicksPerDay);
    int64_t after = OffsetAt(localTicks + CivilTime::kTicksPerDay);
    if (OffsetAt(localTicks - before) == before) return before;
    if (OffsetAt(localTicks - after) == after) return after;
    return before; // skipped by a change forward
}

void WallClock::SetUtc(int64_t utcTicks) {
    ClockState& c = State();
    c.setUtc = utcTicks;
    c.setAtRealtime = Time::realtimeSinceStartup;
}

void WallClock::SetLocal(int64_t localTicks) {
    SetUtc(localTicks - OffsetAtLocal(localTicks));
}

void WallClock::SetZone(std::string zone) {
    State().zone = std::move(zone);
}

void WallClock::UseSource(WallClockSource source) {
    Source() = std::move(source);
}
