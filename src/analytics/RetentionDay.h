// The arithmetic of the retention day on local clock readings (100-ns ticks): today at an hour,
// the day difference, and the stamp text in the 64-bit local date form.
#pragma once

#include <cstdint>
#include <string>

namespace RetentionDay {
// Reading B moved to `hour` o'clock by A's hour and minute: the hours and minutes are moved in
// single precision, the seconds and their fraction stay (14:23:45.678 at hour 0 gives
// 00:00:45.678 the same day).
int64_t Today(int64_t localA, int64_t localB, int hour);
// Whole days from the stamp to now, both local readings, truncated toward zero.
int DaysBetween(int64_t localStamp, int64_t localNow);
// The stamp as stored: the decimal text of the local date form of a local time.
std::string StampText(int64_t localTicks, int64_t offsetTicks);
// The UTC instant a stamp holds, or false when the text is not a 64-bit decimal.
bool ParseStamp(const std::string& text, int64_t& utcTicks);
} // namespace RetentionDay
