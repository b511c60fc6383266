// Reading saved frames and voting on their colours.
#include "render/ShotImage.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

// Loads a saved picture as four bytes a pixel and reads it back as colours from 0 to 1, with y
// counted up from the bottom edge. At needs a picture that LoadShot has filled, because its
// clamping and indexing rest on w, h and px. The other functions start the game program on a
// virtual X screen and let the saturated pixels of a square vote for a table entry.
Vec3 ShotImage::At(float x, float y) const {
    // Rows are stored top first, hence the flip: with h = 960, y = 0 reads row 959 and y = 959
    // reads row 0. Points outside the picture take the nearest edge pixel.
    int ix = std::clamp(static_cast<int>(x), 0, w - 1),
        iy = std::clamp(h - 1 - static_cast<int>(y), 0, h - 1);
    const uint8_t* p = &px[(static_cast<size_t>(iy) * static_cast<size_t>(w) + ix) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
}

bool LoadShot(const std::string& path, ShotImage& out) {
    int n = 0;
    // Asking for 4 channels makes stb expand the file to RGBA, so the stride in At holds whatever
    // n reports.
    unsigned char* data = stbi_load(path.c_str(), &out.w, &out.h, &n, 4);
    if (!data) return false;
    out.px.assign(data, data + static_cast<size_t>(out.w) * static_cast<size_t>(out.h) * 4);
    stbi_image_free(data);
    return true;
}

bool RunGameProgram(const std::string& args, const std::string& log) {
    // Under the sanitizers the GL driver's own allocations that live to exit would read as
    // leaks of ours; leak checking of the game itself is done by the headless tests.
    std::string cmd =
        std::string("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s \"-screen 0 1280x1024x24\" ") +
        GRIDGLOW_TEST_BIN_DIR + "/gridglow/gridglow " + args + " > " + log + " 2>&1";
    return std::system(cmd.c_str()) == 0;
}

Vec3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

int NearestEntry(Vec3 p, const std::vector<Color>& table) {
    int best = -1;
    float bestCos = -2;
    for (size_t i = 0; i < table.size(); ++i) {
        Vec3 c = Rgb(table[i]);
        float cosine = glm::dot(glm::normalize(p + 1e-4f), glm::normalize(c));
        if (cosine > bestCos) bestCos = cosine, best = static_cast<int>(i);
    }
    return best;
}

ColourVote Vote(const ShotImage& img, Vec3 centre, int radius, const std::vector<Color>& table,
                float minSaturation, const std::vector<Vec3>& ignored) {
    std::map<int, int> votes;
    ColourVote out;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            Vec3 p = img.At(centre.x + static_cast<float>(dx), centre.y + static_cast<float>(dy));
            float sat = std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b});
            // Pixels that do not vote count too: radius 3 gives 49 samples.
            ++out.samples;
            bool skip = false;
            for (const Vec3& c : ignored)
                skip = skip || glm::length(p - c) < 0.06f;
            if (sat > minSaturation && !skip) ++votes[NearestEntry(p, table)];
        }
    for (auto [k, n] : votes)
        if (n > out.votes) out.entry = k, out.votes = n;
    return out;
}
