// Ribbon geometry for line and trail renderers: a band of the given width through world points,
// turned to face the camera, with round joints and ends built from the renderer's corner
// vertices. Vertices carry their colour, so every line of a frame goes out in one draw.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Math.h"

struct RibbonVertex {
    Vec3 pos;
    float across; // -1 .. 1 over the width; 0 on the centre line (the shader rounds the band)
    Vec4 color;
    float glow; // 1 when the material's emission is on

    bool operator==(const RibbonVertex&) const = default;
};

struct RibbonPoint {
    Vec3 pos;
    float width;
    float alpha = 1;
};

struct RibbonMesh {
    std::vector<RibbonVertex> vertices;
    std::vector<uint32_t> indices;
    bool operator==(const RibbonMesh&) const = default;
    void Clear() {
        vertices.clear();
        indices.clear();
    }
};

// Appends one ribbon. cornerVertices > 0 adds a round disc at every point (joints and both
// ends) with 4 + 2 * cornerVertices sides; 0 leaves plain square ends and joints.
void AppendRibbon(RibbonMesh& out, const std::vector<RibbonPoint>& points, Vec3 viewForward,
                  int cornerVertices, Color color, bool glow);
