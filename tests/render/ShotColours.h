// Pictures the game program saves, for tests that read their colours: running the program under
// Xvfb, and which colour-table entry a patch of pixels shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Render.h"
#include "support/ShotImage.h"

// Runs the game program with these arguments under Xvfb, its output in `log`. True on exit 0.
bool RunGameProgram(const std::string& args, const std::string& log);

Vec3 Rgb(const Color& c);

// The table entry whose direction in colour space is closest to the pixel's (shading and glow
// scale a colour and lift it a little, they do not turn it into another entry).
int NearestEntry(Vec3 p, const std::vector<Color>& table);

struct ColourVote {
    int entry = -1; // the entry most saturated pixels vote for; -1 when none is saturated
    int votes = 0, samples = 0;
};
// The vote of the saturated pixels of a square of this radius (pixels) about `centre`; pixels
// within 0.06 of an `ignored` colour (the floor, say) do not vote.
ColourVote Vote(const ShotImage& img, Vec3 centre, int radius, const std::vector<Color>& table,
                float minSaturation = 0.25f, const std::vector<Vec3>& ignored = {});
