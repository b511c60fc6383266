// The user's locale as the device reports it: its name, its region (country) code, and the
// short date text the culture writes a date in.
#pragma once

#include <cstdint>
#include <string>

namespace Locale {
// The locale a category of the user's settings names, from the environment: LC_ALL, then the
// category's own variable (LC_TIME, LC_MESSAGES), then LANG; "C" when none is set.
std::string FromEnvironment(const char* category);
// "ko_KR.UTF-8" gives "KR", "de_DE@euro" gives "DE"; a locale without a region gives `fallback`.
std::string RegionCode(const std::string& locale, const std::string& fallback = "US");
// The calendar date of a UTC instant in the locale's short date form ("12/24/26" in C,
// "24.12.2026" in German). A locale the system does not have writes as C does.
std::string ShortDate(int64_t utcTicks, const std::string& locale);
} // namespace Locale
