// The blur kernel of the glow's halo, folded so that two passes with linear filtering give the
// halo. Plain arithmetic, no GL.
#pragma once

struct HaloKernel {
    static constexpr int kCount = 7;
    float offset[kCount]; // in texels; [0] is the centre
    float weight[kCount];
};

// Built once on first use.
const HaloKernel& HaloTaps();
