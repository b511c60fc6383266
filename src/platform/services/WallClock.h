// The wall clock the game reads: UTC now in 100-ns ticks, the time zone, and local now (UTC plus
// the zone's offset at that instant). The machine's clock is the default; tests and the runner
// set the time or the zone of their world, and a set time runs on with the game's real time.
#pragma once

#include <cstdint>
#include <string>

#include "base/Callback.h"

// The machine's clock and zone database; the backend of each target installs its own.
struct WallClockSource {
    Callback<int64_t()> utcNow; // ticks since 0001-01-01 UTC
    // Local minus UTC at a UTC instant, in ticks; an empty zone is the machine's own.
    Callback<int64_t(const std::string& zone, int64_t utcTicks)> offsetAt;
    Callback<std::string()> zoneName; // the machine's zone, for messages and the runner
};

class WallClock {
  public:
    static int64_t UtcNow();
    static int64_t LocalNow();
    // The zone in force: a set one, else the machine's name for its own.
    static std::string Zone();
    // The offset the zone in force has at a UTC instant, and the one in force at a local time
    // (where a local time falls twice, the earlier instant; where it is skipped, the offset
    // before the change).
    static int64_t OffsetAt(int64_t utcTicks);
    static int64_t OffsetAtLocal(int64_t localTicks);

    // Sets this world's clock (UTC, or a local time in the zone in force) and zone.
    static void SetUtc(int64_t utcTicks);
    static void SetLocal(int64_t localTicks);
    static void SetZone(std::string zone);

    // Installs the machine's source for the process (the system clock and the C library's zone
    // database until a backend installs another).
    static void UseSource(WallClockSource source);
};
