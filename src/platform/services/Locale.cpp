// Locale names from the environment, and dates written with the C library's locale data (a
// build whose backend writes its own dates, GRIDGLOW_NO_LIBC_TIME, writes them as C does).
#include "platform/services/Locale.h"

#include <cstdio>
#include <cstdlib>
#if !GRIDGLOW_NO_LIBC_TIME
#include <clocale>
#include <ctime>
#include <locale.h>
#endif

#include "platform/services/CivilTime.h"

std::string Locale::FromEnvironment(const char* category) {
    for (const char* name : {"LC_ALL", category, "LANG"}) {
        const char* v = name ? std::getenv(name) : nullptr;
        if (v && *v) return v;
    }
    return "C";
}

std::string Locale::RegionCode(const std::string& locale, const std::string& fallback) {
    size_t us = locale.find('_');
    if (us == std::string::npos) return fallback;
    size_t end = locale.find_first_of(".@", us);
    std::string region = locale.substr(us + 1, end == std::string::npos ? end : end - us - 1);
    if (region.size() != 2 && region.size() != 3) return fallback;
    for (char& c : region) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') return fallback;
    }
    return region;
}

std::string Locale::ShortDate(int64_t utcTicks, const std::string& locale) {
    CivilTime::Fields f = CivilTime::ToFields(utcTicks);
#if GRIDGLOW_NO_LIBC_TIME
    // The C locale's short form, without its locale data or date writer.
    (void)locale;
    char c[16];
    std::snprintf(c, sizeof c, "%02d/%02d/%02d", f.month, f.day, f.year % 100);
    return c;
#else
    std::tm tm{};
    tm.tm_year = f.year - 1900;
    tm.tm_mon = f.month - 1;
    tm.tm_mday = f.day;
    // Weekday (some short forms show it): 0001-01-01 was a Monday.
    tm.tm_wday = static_cast<int>((utcTicks / CivilTime::kTicksPerDay + 1) % 7);
    char buf[64] = {};
    locale_t loc = newlocale(LC_TIME_MASK, locale.c_str(), static_cast<locale_t>(0));
    if (!loc) loc = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
    size_t n = loc ? strftime_l(buf, sizeof buf, "%x", &tm, loc) : 0;
    if (loc) freelocale(loc);
    return std::string(buf, n);
#endif
}
