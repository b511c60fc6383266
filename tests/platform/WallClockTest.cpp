// The wall clock of a world: a set local time in a zone with summer time, the offset in force at
// a local time that a change skips or repeats, and worlds that keep their own clocks.
#include <gtest/gtest.h>

#include "platform/World.h"
#include "platform/services/CivilTime.h"
#include "platform/services/WallClock.h"

using namespace CivilTime;

namespace {
int64_t At(const char* text) {
    int64_t ticks = 0;
    EXPECT_TRUE(ParseDateTime(text, ticks)) << text;
    return ticks;
}

TEST(WallClock, ALocalTimeIsSetThroughTheOffsetInForceThen) {
    World world;
    WallClock::SetZone("America/New_York");
    struct Case {
        const char* local;
        const char* utc;
    } cases[] = {
        {"2026-01-15T12:00:00", "2026-01-15T17:00:00"}, // winter, UTC-5
        {"2026-07-15T12:00:00", "2026-07-15T16:00:00"}, // summer, UTC-4
        {"2026-03-08T02:30:00", "2026-03-08T07:30:00"}, // skipped: the offset before the change
        {"2026-11-01T01:30:00", "2026-11-01T05:30:00"}, // repeated: the earlier instant
    };
    for (const auto& c : cases) {
        WallClock::SetLocal(At(c.local));
        EXPECT_EQ(DateTimeText(WallClock::UtcNow()), c.utc) << c.local;
    }
    WallClock::SetLocal(At("2026-11-01T01:30:00"));
    EXPECT_EQ(DateTimeText(WallClock::LocalNow()), "2026-11-01T01:30:00");
    EXPECT_EQ(WallClock::Zone(), "America/New_York");
}

TEST(WallClock, EachWorldKeepsItsOwnClockAndZone) {
    World first;
    WallClock::SetZone("Asia/Seoul");
    WallClock::SetUtc(At("2026-12-24T15:00:00"));
    World second;
    WallClock::SetZone("UTC");
    WallClock::SetUtc(At("2000-01-01T00:00:00"));
    first.MakeCurrent();
    EXPECT_EQ(WallClock::Zone(), "Asia/Seoul");
    EXPECT_EQ(DateTimeText(WallClock::LocalNow()), "2026-12-25T00:00:00");
}

TEST(CivilTime, DateTimeTextAndZoneNamesAreCheckedStrictly) {
    int64_t t = 0;
    for (const char* bad : {"2026-02-29T00:00:00", "2026-12-24 10:00:00", "2026-12-24T24:00:00",
                            "2026-1-24T10:00:00", "2026-12-24T10:00:00Z", ""})
        EXPECT_FALSE(ParseDateTime(bad, t)) << bad;
    EXPECT_TRUE(ParseDateTime("2028-02-29T23:59:59", t));
    EXPECT_EQ(DateTimeText(t), "2028-02-29T23:59:59");
    for (const char* zone : {"Asia/Seoul", "UTC", "America/Argentina/Buenos_Aires", "EST5EDT"})
        EXPECT_TRUE(IsKnownZone(zone)) << zone;
    for (const char* zone : {"Nowhere/Land", "../../etc/passwd", "/etc/passwd", "", "Asia/Seoul "})
        EXPECT_FALSE(IsKnownZone(zone)) << zone;
}
} // namespace
