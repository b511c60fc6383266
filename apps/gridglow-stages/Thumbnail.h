// A picture of one stage drawn by the game's own renderer offscreen, saved as a PNG: the board as
// the game builds it, framed by the game's camera, without the interface.
#pragma once

#include <string>

struct ThumbnailRequest {
    std::string stagesFile;
    int stage = 1;
    std::string out; // the PNG to write
    int width = 270, height = 480;
};

// Needs a display for its hidden GL window (xvfb-run gives one). False with the reason.
bool RenderThumbnail(const ThumbnailRequest& request, std::string& error);
