// The desktop window under Xvfb, read back from the X server: a frame that names the part it
// drew shows that part only, and what the back buffer holds outside it stays for later frames.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

#include "support/ShotImage.h"

namespace {
namespace fs = std::filesystem;

struct Rgb {
    int r = -1, g = -1, b = -1;
    bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << c.r << " " << c.g << " " << c.b;
}
} // namespace

TEST(WindowPresent, AFrameShowsOnlyThePartItNamesAndTheBackBufferKeepsTheRest) {
    const fs::path out =
        fs::temp_directory_path() / ("gridglow-present-" + std::to_string(::getpid()) + ".txt");
    const std::string cmd =
        UnderXvfb(std::string(GRIDGLOW_PRESENT_PROBE) + " > " + out.string() + " 2>&1");
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "see " << out;
    std::ifstream in(out);
    std::string mode;
    std::map<std::string, Rgb> seen;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        if (name == "mode") {
            words >> mode;
            continue;
        }
        Rgb c;
        words >> c.r >> c.g >> c.b;
        seen[name] = c;
    }
    fs::remove(out);
    // Mesa's software driver under X copies parts of the back buffer through GLX.
    EXPECT_EQ(mode, "copy");
    const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
    const struct {
        const char* name;
        Rgb expected;
    } checks[] = {
        {"whole-a", red},   {"whole-b", red}, {"whole-rest", red}, {"part-a", blue},
        {"part-b", red}, // drawn green, but not in the part shown
        {"part-rest", red}, {"kept-a", blue}, {"kept-b", green},   {"kept-rest", red},
    };
    for (const auto& c : checks)
        EXPECT_EQ(seen[c.name], c.expected) << c.name;
}
