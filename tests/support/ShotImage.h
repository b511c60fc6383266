// Screenshots of the programs under Xvfb, read back for pixel checks: the command that runs a
// program on a virtual display, and the saved PNG with its pixels addressed from the bottom left.
// One file of each test program defines STB_IMAGE_IMPLEMENTATION before including this.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <stb/stb_image.h>

#include "platform/Math.h"

// Under the sanitizers the GL driver's own allocations that live to exit would read as leaks of
// ours; leak checking of the game itself is done by the headless tests.
inline std::string UnderXvfb(const std::string& command) {
    return "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s \"-screen 0 1280x1024x24\" " + command;
}

struct ShotImage {
    int w = 0, h = 0;
    std::vector<uint8_t> px;

    // False when the file is not a readable image.
    bool Load(const std::string& path) {
        int n = 0;
        unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
        if (!data) return false;
        px.assign(data, data + static_cast<size_t>(w) * h * 4);
        stbi_image_free(data);
        return true;
    }
    // Pixel at framebuffer coordinates (origin bottom left).
    Vec3 At(float x, float y) const {
        int ix = std::clamp(static_cast<int>(x), 0, w - 1),
            iy = std::clamp(h - 1 - static_cast<int>(y), 0, h - 1);
        const uint8_t* p = &px[(static_cast<size_t>(iy) * w + ix) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
};
