// Calendar fields, zone offsets and the 64-bit local date form, each against an independent
// reckoning: GNU date for seconds and offsets, and hand-worked bit patterns.
#include <gtest/gtest.h>

#include "ShellLine.h"

#include <cstdio>
#include <string>

#include "platform/services/CivilTime.h"

using namespace CivilTime;

namespace {
TEST(CivilTime, FieldsAndTicksAgreeWithGnuDate) {
    // The dates include both ends of the four-digit years, leap days in century years divisible by
    // 400, and the second before the Unix epoch, where the count of seconds is -1 and the ticks
    // fall just below kUnixEpochTicks.
    for (const char* when : {"0001-01-01T00:00:00", "1600-02-29T12:00:00", "1969-12-31T23:59:59",
                             "1970-01-01T00:00:00", "2000-02-29T06:07:08", "2024-12-31T23:59:30",
                             "2026-12-24T02:48:19", "9999-12-31T23:59:59"}) {
        long long seconds = std::stoll(ShellLine(std::string("date -u -d '") + when + "' +%s"));
        int64_t ticks = kUnixEpochTicks + seconds * kTicksPerSecond;
        // Zeroing the fields matters for the fraction, which sscanf does not fill; FromFields then
        // has to give a whole second.
        Fields f{};
        std::sscanf(when, "%d-%d-%dT%d:%d:%d", &f.year, &f.month, &f.day, &f.hour, &f.minute,
                    &f.second);
        EXPECT_EQ(FromFields(f), ticks) << when;
        // 1234567 ticks are about an eighth of a second, so the fraction alone may change, even in
        // the last second of 9999.
        Fields back = ToFields(ticks + 1234567);
        EXPECT_EQ(back.year, f.year) << when;
        EXPECT_EQ(back.month, f.month) << when;
        EXPECT_EQ(back.day, f.day) << when;
        EXPECT_EQ(back.hour, f.hour) << when;
        EXPECT_EQ(back.minute, f.minute) << when;
        EXPECT_EQ(back.second, f.second) << when;
        EXPECT_EQ(back.fraction, 1234567) << when;
    }
}

TEST(CivilTime, ZoneOffsetsFollowTheDatabaseIncludingSummerTime) {
    struct Case {
        // The two London times are one second apart, on either side of the start of summer time,
        // so the offset must go from 0 to one hour between them. Kathmandu, at +05:45, exercises
        // the minutes.
        const char* zone;
        const char* when; // UTC
    } cases[] = {
        {"Asia/Seoul", "2026-07-01T00:00:00"},       {"America/New_York", "2026-01-15T12:00:00"},
        {"America/New_York", "2026-07-15T12:00:00"}, {"Europe/London", "2026-03-29T00:59:59"},
        {"Europe/London", "2026-03-29T01:00:00"},    {"Australia/Lord_Howe", "2026-01-01T00:00:00"},
        {"Asia/Kathmandu", "2026-06-01T00:00:00"},   {"UTC", "2026-06-01T00:00:00"}};
    for (const auto& c : cases) {
        long long seconds = std::stoll(ShellLine(std::string("date -u -d '") + c.when + "Z' +%s"));
        // TZ applies to this one command. The answer has the form +0545: a sign, two digits of
        // hours and two of minutes.
        std::string z = ShellLine(std::string("TZ=") + c.zone + " date -d @" +
                                  std::to_string(seconds) + " +%z");
        // The sign is kept apart so that it covers the minutes too: -0330 must give -(3 h + 30
        // min), not -3 h + 30 min.
        int sign = z[0] == '-' ? -1 : 1;
        int64_t want = sign * (std::stoi(z.substr(1, 2)) * kTicksPerHour +
                               std::stoi(z.substr(3, 2)) * kTicksPerMinute);
        EXPECT_EQ(UtcOffsetAt(c.zone, kUnixEpochTicks + seconds * kTicksPerSecond), want)
            << c.zone << " at " << c.when;
    }
}

TEST(CivilTime, LocalBinaryFormSetsTheFlagAndWrapsBelowZero) {
    const int64_t nine = 9 * kTicksPerHour;
    // 2026-12-24 00:00:30 in Seoul is 2026-12-23 15:00:30 UTC.
    int64_t local = FromFields({2026, 12, 24, 0, 0, 30, 0});
    // The form holds the UTC moment, not the local one: the offset is taken off the local ticks
    // before the flag is set.
    int64_t form = ToLocalBinary(local, nine);
    EXPECT_LT(form, 0);                  // the flag makes the decimal text negative
    EXPECT_EQ(uint64_t(form) >> 62, 2u); // bit 63 set, bit 62 clear
    EXPECT_EQ(UtcTicksOfBinary(form), FromFields({2026, 12, 23, 15, 0, 30, 0}));
    // Midnight of 0001-01-01 at +09:00 is before the first tick: 2^62 is added.
    int64_t early = ToLocalBinary(0, nine);
    EXPECT_EQ(UtcTicksOfBinary(early), (int64_t(1) << 62) - nine);
    // The wrapped value is still below 2^62, so bit 62 stays clear. A plain negative number would
    // have had its upper bits set and run into the flag.
    EXPECT_EQ(uint64_t(early) >> 62, 2u);
    // Known value: 2000-01-01 00:00:00 UTC read as local at offset 0.
    EXPECT_EQ(ToLocalBinary(630822816000000000, 0), int64_t(630822816000000000ULL | (1ULL << 63)));
}
} // namespace
