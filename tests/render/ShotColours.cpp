// Running the game program for a picture, and voting on its colours; the render tests' one copy
// of the image reader.
#define STB_IMAGE_IMPLEMENTATION
#include "render/ShotColours.h"

#include <algorithm>
#include <cstdlib>
#include <map>

// Runs the game program through the shell with all its output in one log, and reduces a patch of
// the picture it saves to one colour-table index. Vote reads a square of pixels, passes over the
// grey and ignored ones and tallies what NearestEntry returns for the rest.
bool RunGameProgram(const std::string& args, const std::string& log) {
    std::string cmd = UnderXvfb(std::string(GRIDGLOW_TEST_BIN_DIR) + "/gridglow/gridglow " + args +
                                " > " + log + " 2>&1");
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
        // The 1e-4 keeps a black pixel from having zero length, which would normalise to NaN and
        // lose every comparison below.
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
            ++out.samples;
            bool skip = false;
            for (const Vec3& c : ignored)
                skip = skip || glm::length(p - c) < 0.06f;
            if (sat > minSaturation && !skip) ++votes[NearestEntry(p, table)];
        }
    // The map runs in ascending index order and only a larger count replaces the leader, so a tie
    // goes to the lower entry.
    for (auto [k, n] : votes)
        if (n > out.votes) out.entry = k, out.votes = n;
    return out;
}
