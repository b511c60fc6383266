// The damage every baked reader must refuse: the file cut at every length, and every single
// bit of it flipped.
#pragma once

#include <gtest/gtest.h>

#include <string>

template <class Read> void ExpectEveryCutAndFlipRefused(const std::string& bytes, Read read) {
    for (size_t n = 0; n < bytes.size(); ++n) {
        auto r = read(bytes.substr(0, n));
        ASSERT_FALSE(r.Ok()) << "cut at " << n;
        EXPECT_EQ(r.Error().rfind("baked file: ", 0), 0u) << r.Error();
    }
    for (size_t i = 0; i < bytes.size(); ++i)
        for (int bit = 0; bit < 8; ++bit) {
            std::string flipped = bytes;
            flipped[i] = static_cast<char>(flipped[i] ^ (1 << bit));
            ASSERT_FALSE(read(flipped).Ok()) << "byte " << i << " bit " << bit;
        }
}
