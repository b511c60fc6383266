// MD5 against the test suite of RFC 1321, plus lengths around the padding boundaries checked
// against the system's md5sum.
#include <gtest/gtest.h>

#include "ShellLine.h"

#include <cstdio>
#include <string>

#include "platform/services/Md5.h"

namespace {
TEST(Md5, Rfc1321TestSuite) {
    struct Case {
        const char* text;
        const char* hex;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Md5::Hex(c.text), c.hex) << '"' << c.text << '"';
}

// 55, 56, 63, 64 and 65 bytes change how the length lands in the last block.
TEST(Md5, LengthsAroundTheBlockEndMatchMd5sum) {
    for (size_t n : {55, 56, 57, 63, 64, 65, 119, 120, 128, 1000}) {
        std::string text;
        for (size_t i = 0; i < n; ++i)
            text += char('a' + i * 7 % 26);
        std::string out = ShellLine("printf '%s' '" + text + "' | md5sum");
        ASSERT_GE(out.size(), 32u) << "md5sum answered";
        EXPECT_EQ(Md5::Hex(text), out.substr(0, 32)) << n << " bytes";
    }
}
} // namespace
