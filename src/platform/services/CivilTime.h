// Civil time on the proleptic Gregorian calendar: instants as 100-ns ticks since 0001-01-01,
// calendar fields, a zone's UTC offset at an instant, and the 64-bit date form that the
// retention stamp is stored in.
#pragma once

#include <cstdint>
#include <string>

namespace CivilTime {
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;
constexpr int64_t kUnixEpochTicks = 719'162 * kTicksPerDay; // 1970-01-01 00:00:00

struct Fields {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int64_t fraction = 0; // ticks below the second
};
Fields ToFields(int64_t ticks);
int64_t FromFields(const Fields& f);

// The offset (local minus UTC, in ticks) that the zone has at a UTC instant. The zone is a
// name of the time-zone database ("Asia/Seoul", "America/New_York", "UTC") or a POSIX rule
// ("EST5EDT"); empty means the process's own zone. Unknown names count as UTC.
int64_t UtcOffsetAt(const std::string& zone, int64_t utcTicks);

// Whether the zone is one the time-zone database holds (a name or a POSIX rule it has a file
// for); only names of its form are looked up.
bool IsKnownZone(const std::string& zone);

// "YYYY-MM-DDTHH:MM:SS" as ticks; false when the text is not a real date and time of that form.
bool ParseDateTime(const std::string& text, int64_t& ticks);
// The other way, whole seconds: "YYYY-MM-DDTHH:MM:SS".
std::string DateTimeText(int64_t ticks);

// The 64-bit date form of a local time: UTC ticks in bits 0-61 (2^62 added when the local time
// minus its offset comes out negative), bit 63 set to say "local".
int64_t ToLocalBinary(int64_t localTicks, int64_t offsetTicks);
// The UTC ticks a local-form value holds (bits 0-61).
int64_t UtcTicksOfBinary(int64_t binary);
} // namespace CivilTime
