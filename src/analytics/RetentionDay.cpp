// Retention-day arithmetic.
#include "analytics/RetentionDay.h"

#include <cerrno>
#include <cstdlib>

#include "platform/services/CivilTime.h"

using namespace CivilTime;

// Works on plain tick counts and reads no clock itself, so the callers supply the readings and
// offsets. The stamp's text form is written and parsed here as a pair.
int64_t RetentionDay::Today(int64_t localA, int64_t localB, int hour) {
    Fields a = ToFields(localA);
    float hours = static_cast<float>(hour - a.hour);
    float minutes = static_cast<float>(a.minute);
    return localB + static_cast<int64_t>(double(hours) * kTicksPerHour) -
           static_cast<int64_t>(double(minutes) * kTicksPerMinute);
}

int RetentionDay::DaysBetween(int64_t localStamp, int64_t localNow) {
    // Counts full 24-hour spans: 47 hours give 1.
    return static_cast<int>((localNow - localStamp) / kTicksPerDay); // C++ truncates toward 0
}

std::string RetentionDay::StampText(int64_t localTicks, int64_t offsetTicks) {
    return std::to_string(ToLocalBinary(localTicks, offsetTicks));
}

bool RetentionDay::ParseStamp(const std::string& text, int64_t& utcTicks) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // refuse a good stamp.
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    // Text left after the number, as in "12x", is refused, and utcTicks is then left untouched.
    if (errno == ERANGE || *end != '\0') return false;
    utcTicks = UtcTicksOfBinary(v);
    return true;
}
