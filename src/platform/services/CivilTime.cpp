// Calendar arithmetic on day numbers, and zone offsets from the C library's time-zone database.
#include "platform/services/CivilTime.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace {
// Days from 0001-01-01 to y-m-d, and back (era-based: 400-year cycles of 146097 days).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, so a leap day is the last day of its year and shifts no month
    // after it. January and February belong to the year before.
    y -= m <= 2;
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    // (153 * month + 2) / 5 gives the days before a month counted from March: 0 for March, 31 for
    // April, 61 for May.
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 0001-01-01 counts as January of year 0, with 306 days since March before it, hence the 306
    // taken off.
    return era * 146097 + doe - 306; // day 0 is 0001-01-01
}

void CivilFromDays(int64_t z, int64_t& y, int& m, int& d) {
    z += 306;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    // The corrections take out the leap days so that the last day of a leap year does not spill
    // into the next. For doe 1460: (1460 - 1) / 365 = 3, the day of the year is 365, and the
    // result is 29 February of year 4.
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

int64_t FloorDiv(int64_t a, int64_t b) {
    // Division in C++ rounds towards zero; this takes one off when the signs differ and something
    // is left over, so -1 / 10 gives -1 and -10 / 10 stays -1.
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

constexpr int64_t kFlag = INT64_MIN;                   // bit 63
constexpr int64_t kTicksMask = (int64_t(1) << 62) - 1; // bits 0-61
} // namespace

CivilTime::Fields CivilTime::ToFields(int64_t ticks) {
    // Rounding down keeps the rest within 0 and one day even before year 1: tick -1 is day -1 with
    // the rest one tick short of midnight, so 23:59:59.
    int64_t days = FloorDiv(ticks, kTicksPerDay);
    int64_t rest = ticks - days * kTicksPerDay;
    Fields f;
    int64_t y;
    CivilFromDays(days, y, f.month, f.day);
    f.year = static_cast<int>(y);
    f.hour = static_cast<int>(rest / kTicksPerHour);
    f.minute = static_cast<int>(rest / kTicksPerMinute % 60);
    f.second = static_cast<int>(rest / kTicksPerSecond % 60);
    f.fraction = rest % kTicksPerSecond;
    return f;
}

int64_t CivilTime::FromFields(const Fields& f) {
    // Fields are not range-checked; a day past the month's end carries into the next month, which
    // ParseDateTime relies on.
    return DaysFromCivil(f.year, f.month, f.day) * kTicksPerDay + f.hour * kTicksPerHour +
           f.minute * kTicksPerMinute + f.second * kTicksPerSecond + f.fraction;
}

int64_t CivilTime::UtcOffsetAt(const std::string& zone, int64_t utcTicks) {
    // The C library reads the zone from TZ; swap it in for the one lookup (main thread only).
    const char* old = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer that getenv returned.
    std::string saved = old ? old : "";
    if (!zone.empty()) {
        setenv("TZ", zone.c_str(), 1);
        // localtime_r is not required to notice a changed TZ by itself, so tzset has to follow
        // each change.
        tzset();
    }
    std::time_t t = static_cast<std::time_t>(FloorDiv(utcTicks - kUnixEpochTicks, kTicksPerSecond));
    std::tm tm{};
    long offset = localtime_r(&t, &tm) ? tm.tm_gmtoff : 0;
    if (!zone.empty()) {
        // Here old only tells whether TZ was set at all: an unset TZ and an empty one both leave
        // saved empty, but they mean different zones.
        if (old)
            setenv("TZ", saved.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    return int64_t(offset) * kTicksPerSecond;
}

bool CivilTime::IsKnownZone(const std::string& zone) {
    // The name is joined to the database folder below. An absolute path would replace that folder
    // and ".." would climb out of it.
    if (zone.empty() || zone.front() == '/' || zone.find("..") != std::string::npos) return false;
    for (char ch : zone)
        if (!(std::isalnum(static_cast<unsigned char>(ch)) || std::strchr("/_+-", ch)))
            return false;
    const char* dir = std::getenv("TZDIR");
    std::error_code ec;
    // With the error code, a failed file lookup answers false instead of throwing.
    return std::filesystem::is_regular_file(
        std::filesystem::path(dir && *dir ? dir : "/usr/share/zoneinfo") / zone, ec);
}

namespace {
// The n characters of s from `at` as a number; false unless each is a digit. (No scanf: it
// would bring the whole formatted-input machinery into the web build for this one read.)
bool Digits(const std::string& s, size_t at, size_t n, int& out) {
    out = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}
} // namespace

bool CivilTime::ParseDateTime(const std::string& text, int64_t& ticks) {
    Fields f;
    // The length test must stay first: the indexing after it, in Digits too, relies on there being
    // 19 characters.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' || !Digits(text, 0, 4, f.year) ||
        !Digits(text, 5, 2, f.month) || !Digits(text, 8, 2, f.day) ||
        !Digits(text, 11, 2, f.hour) || !Digits(text, 14, 2, f.minute) ||
        !Digits(text, 17, 2, f.second))
        return false;
    if (f.year < 1 || f.month < 1 || f.month > 12 || f.day < 1 || f.hour > 23 || f.minute > 59 ||
        f.second > 59 || f.hour < 0 || f.minute < 0 || f.second < 0)
        return false;
    // From here on ticks is written even if the answer turns out false; the earlier failures leave
    // it untouched.
    ticks = FromFields(f);
    return ToFields(ticks).day == f.day; // 2026-02-30 rolls over into March
}

std::string CivilTime::DateTimeText(int64_t ticks) {
    Fields f = ToFields(ticks);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", f.year, f.month, f.day,
                  f.hour, f.minute, f.second);
    return text;
}

int64_t CivilTime::ToLocalBinary(int64_t localTicks, int64_t offsetTicks) {
    int64_t utc = localTicks - offsetTicks;
    // Local tick 0 at nine hours ahead of UTC gives -324,000,000,000. Adding 2^62 makes it
    // positive, so that bit 63 is free to serve as the flag.
    if (utc < 0) utc += int64_t(1) << 62;
    return utc | kFlag;
}

int64_t CivilTime::UtcTicksOfBinary(int64_t binary) {
    return binary & kTicksMask;
}
