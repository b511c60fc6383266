// The blur kernel of the glow's halo, folded so that two passes with linear filtering give the
// halo. Plain arithmetic, no GL.
#pragma once

struct HaloKernel {
    static constexpr int kCount = 7;
    // The glow is drawn and blurred at this fraction of the frame's width and height.
    static constexpr int kDivisor = 4;
    float offset[kCount]; // in texels; [0] is the centre
    float weight[kCount];
};

// Built once on first use.
const HaloKernel& HaloTaps();
// How far in frame pixels a glowing part's halo can reach beyond the part.
int HaloReachPixels();
