// Colours as designers write them: "#rrggbb" or "#rrggbbaa", anything else refused.
#include <gtest/gtest.h>

#include "platform/Math.h"

namespace {

TEST(ColorFromHex, ReadsBothFormsAndRefusesTheRest) {
    EXPECT_EQ(ColorFromHex("#FF8000"), (Color{1, 128 / 255.0f, 0, 1}));
    EXPECT_EQ(ColorFromHex("#ff800040"), (Color{1, 128 / 255.0f, 0, 64 / 255.0f}));
    for (const char* bad : {"", "#", "ff8000", "#ff80", "#ff8000a", "#gg0000", "#+f0000", "# f0000",
                            "#0x1234", "#ff8000 "})
        EXPECT_EQ(ColorFromHex(bad), std::nullopt) << bad;
}

} // namespace
