// The retention day's arithmetic on the edge cases players meet: a first start just before
// midnight, the day turning, a move to another zone, and a clock set back.
#include <gtest/gtest.h>

#include "analytics/RetentionDay.h"
#include "platform/services/CivilTime.h"

using namespace CivilTime;

namespace {
int64_t At(int y, int mo, int d, int h, int mi, int s, int64_t frac = 0) {
    return FromFields({y, mo, d, h, mi, s, frac});
}

TEST(RetentionDay, TodayKeepsTheSecondsAndTheirFraction) {
    int64_t now = At(2026, 12, 24, 14, 23, 45, 6'780'000);
    EXPECT_EQ(RetentionDay::Today(now, now, 0), At(2026, 12, 24, 0, 0, 45, 6'780'000));
    EXPECT_EQ(RetentionDay::Today(now, now, 9), At(2026, 12, 24, 9, 0, 45, 6'780'000));
    // The second reading ticked on past A's minute: the result follows B.
    EXPECT_EQ(RetentionDay::Today(At(2026, 12, 24, 14, 23, 59), At(2026, 12, 24, 14, 24, 0), 0),
              At(2026, 12, 24, 0, 1, 0));
}

TEST(RetentionDay, ADayTurnsOneMidnightAndTheStampsSecondsAfterTheFirstStart) {
    int64_t first = At(2026, 12, 24, 23, 59, 30);
    int64_t stamp = RetentionDay::Today(first, first, 0);
    EXPECT_EQ(stamp, At(2026, 12, 24, 0, 0, 30));
    struct Case {
        int64_t now;
        int day;
    } cases[] = {
        {At(2026, 12, 25, 0, 0, 10), 0},   {At(2026, 12, 25, 0, 0, 31), 1},
        {At(2026, 12, 26, 23, 0, 0), 2},   {At(2026, 12, 24, 12, 0, 0), 0},
        {At(2026, 12, 23, 12, 0, 30), 0}, // half a day back: truncated toward zero
        {At(2026, 12, 22, 12, 0, 30), -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RetentionDay::DaysBetween(stamp, c.now), c.day);
}

TEST(RetentionDay, TheStampTextHoldsUtcAndReadsInTheCurrentZone) {
    const int64_t seoul = 9 * kTicksPerHour;
    int64_t stampLocal = At(2026, 12, 24, 0, 0, 30);
    std::string text = RetentionDay::StampText(stampLocal, seoul);
    EXPECT_EQ(text.front(), '-'); // the local flag makes it negative
    int64_t utc = 0;
    ASSERT_TRUE(RetentionDay::ParseStamp(text, utc));
    EXPECT_EQ(utc, At(2026, 12, 23, 15, 0, 30));
    // Read in Seoul it is the same local time; read in Los Angeles (UTC-8) the stamp falls on
    // the 23rd at 07:00:30, so the next LA morning is already a day later.
    int64_t inLa = utc + UtcOffsetAt("America/Los_Angeles", utc);
    EXPECT_EQ(inLa, At(2026, 12, 23, 7, 0, 30));
    EXPECT_EQ(RetentionDay::DaysBetween(inLa, At(2026, 12, 24, 8, 0, 0)), 1);
    EXPECT_EQ(RetentionDay::DaysBetween(utc + seoul, At(2026, 12, 24, 8, 0, 0)), 0);
    for (const char* bad : {"", "12x", "99999999999999999999", "-"}) {
        EXPECT_FALSE(RetentionDay::ParseStamp(bad, utc)) << bad;
    }
}
} // namespace
