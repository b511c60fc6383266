// Ribbons: a quad per segment, sideways across the view, and discs at the points for rounding.
#include "platform/gl/Ribbon.h"

#include <cmath>

namespace {
// Builds camera-facing bands as indexed triangles. AppendRibbon makes four vertices for each
// segment, offset along the unit vector that Side finds across both segment and view, then, if
// corners are asked for, a triangle fan at each point to cover the gaps between segments.
// Everything is appended, so several ribbons can share one mesh.
Vec3 Side(Vec3 a, Vec3 b, Vec3 forward) {
    Vec3 d = b - a;
    Vec3 s = glm::cross(d, forward);
    float len = glm::length(s);
    if (len < 1e-6f) {
        // A segment along the view: any direction across it will do.
        s = glm::cross(Vec3(0, 1, 0), forward);
        len = glm::length(s);
        if (len < 1e-6f) return {1, 0, 0};
    }
    return s / len;
}
} // namespace

void AppendRibbon(RibbonMesh& out, const std::vector<RibbonPoint>& points, Vec3 forward,
                  int cornerVertices, Color color, bool glow) {
    if (points.size() < 2) return;
    forward = glm::normalize(forward);
    const float g = glow ? 1.0f : 0.0f;
    auto vert = [&](Vec3 p, float across, float alpha) {
        out.vertices.push_back({p, across, {color.r, color.g, color.b, color.a * alpha}, g});
        // Indices count from the start of the whole mesh, not of this ribbon, so earlier ribbons
        // stay valid.
        return static_cast<uint32_t>(out.vertices.size() - 1);
    };
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const RibbonPoint& a = points[i];
        const RibbonPoint& b = points[i + 1];
        // Nearly coincident points have no usable direction, so the segment is left out; their
        // discs are still added below.
        if (glm::length(b.pos - a.pos) < 1e-5f) continue;
        Vec3 s = Side(a.pos, b.pos, forward);
        uint32_t a0 = vert(a.pos - s * (a.width * 0.5f), -1, a.alpha);
        uint32_t a1 = vert(a.pos + s * (a.width * 0.5f), 1, a.alpha);
        uint32_t b0 = vert(b.pos - s * (b.width * 0.5f), -1, b.alpha);
        uint32_t b1 = vert(b.pos + s * (b.width * 0.5f), 1, b.alpha);
        out.indices.insert(out.indices.end(), {a0, a1, b1, a0, b1, b0});
    }
    if (cornerVertices <= 0) return;
    // Discs in the plane facing the camera round every joint and both ends.
    Vec3 u = glm::normalize(
        glm::cross(forward, std::abs(forward.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0)));
    Vec3 v = glm::cross(forward, u);
    // Three corner vertices give a ten-sided disc.
    const int sides = 4 + 2 * cornerVertices;
    for (const RibbonPoint& p : points) {
        uint32_t c = vert(p.pos, 0, p.alpha);
        uint32_t first = 0, prev = 0;
        for (int k = 0; k < sides; ++k) {
            float ang = 6.2831853f * static_cast<float>(k) / static_cast<float>(sides);
            Vec3 q = p.pos + (u * std::cos(ang) + v * std::sin(ang)) * (p.width * 0.5f);
            // The rim carries across = 1 and the centre 0, so a disc is shaded from middle to edge
            // like the band.
            uint32_t id = vert(q, 1, p.alpha);
            if (k == 0)
                first = id;
            else
                out.indices.insert(out.indices.end(), {c, prev, id});
            prev = id;
        }
        // Closes the fan from the last rim vertex back to the first.
        out.indices.insert(out.indices.end(), {c, prev, first});
    }
}
