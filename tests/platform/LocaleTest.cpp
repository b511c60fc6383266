// Region codes from locale names, and short dates in the C locale and in a German locale built
// for the test with localedef, each against GNU date.
#include <gtest/gtest.h>

#include "ShellLine.h"
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/services/CivilTime.h"
#include "platform/services/Locale.h"

namespace {
// Checks how a region code is taken from a locale name, which environment variable names the
// locale, and how a date is written in it. The tests change the process's environment, which they
// share, so they unset the variables they set before they end. The German date is compared both
// with a literal and with what the date command prints.
TEST(Locale, RegionCodeOfLocaleNames) {
    struct Case {
        const char* locale;
        const char* region;
    } cases[] = {
        {"ko_KR.UTF-8", "KR"}, {"en_US", "US"},   {"de_DE@euro", "DE"}, {"pt_br.utf8", "BR"},
        {"C", "US"},           {"C.UTF-8", "US"}, {"", "US"},           {"xx_1.UTF-8", "US"},
        {"es_419", "US"}};
    // Letters are raised to capitals, so "pt_br.utf8" gives BR. A region that is not two letters,
    // such as 419, falls back to US.
    for (const auto& c : cases)
        EXPECT_EQ(Locale::RegionCode(c.locale), c.region) << c.locale;
    EXPECT_EQ(Locale::RegionCode("C", "ZZ"), "ZZ");
}

TEST(Locale, TheEnvironmentNamesTheLocale) {
    unsetenv("LC_ALL");
    setenv("LANG", "fr_FR.UTF-8", 1);
    setenv("LC_TIME", "ja_JP.UTF-8", 1);
    // LC_ALL is unset, so the category's own variable wins over LANG. LC_MESSAGES is not set here
    // and falls through to LANG.
    EXPECT_EQ(Locale::FromEnvironment("LC_TIME"), "ja_JP.UTF-8");
    EXPECT_EQ(Locale::FromEnvironment("LC_MESSAGES"), "fr_FR.UTF-8");
    setenv("LC_ALL", "ko_KR.UTF-8", 1);
    EXPECT_EQ(Locale::FromEnvironment("LC_TIME"), "ko_KR.UTF-8");
    unsetenv("LC_ALL");
    unsetenv("LC_TIME");
    unsetenv("LANG");
    EXPECT_EQ(Locale::FromEnvironment("LC_TIME"), "C");
}

TEST(Locale, ShortDatesFollowTheLocaleAsGnuDateWritesThem) {
    const long long seconds = 1'798'000'000; // 2026-12-23 UTC
    int64_t ticks = CivilTime::kUnixEpochTicks + seconds * CivilTime::kTicksPerSecond;
    EXPECT_EQ(Locale::ShortDate(ticks, "C"), "12/23/26");
    // A locale that cannot be loaded gives the C locale's format.
    EXPECT_EQ(Locale::ShortDate(ticks, "no_SUCH.locale"), "12/23/26");

    // The process id keeps test runs at the same time out of each other's directory.
    auto dir =
        std::filesystem::temp_directory_path() / ("gridglow-loc-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string made = (dir / "de_DE.UTF-8").string();
    ASSERT_EQ(std::system(("localedef -i de_DE -f UTF-8 " + made + " 2>/dev/null").c_str()), 0)
        << "localedef (libc-bin, with the locales package's sources) builds the test locale";
    // Set before the call, since newlocale looks here for the locale just built.
    setenv("LOCPATH", dir.c_str(), 1);
    std::string german = Locale::ShortDate(ticks, "de_DE.UTF-8");
    std::string want =
        ShellLine("LOCPATH=" + dir.string() + " LC_ALL=de_DE.UTF-8 TZ=UTC date -d @" +
                  std::to_string(seconds) + " +%x");
    unsetenv("LOCPATH");
    std::filesystem::remove_all(dir);
    // If both sides fell back to the C format they would still agree, so the literal is checked
    // too.
    EXPECT_EQ(german, "23.12.2026");
    EXPECT_EQ(german, want);
}
} // namespace
