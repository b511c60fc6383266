// Image geometry: pieces with their texture coordinates, convex clipping for the fills, and
// fans of the clipped polygons as quads.
#include "platform/ui/ImageMesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"

namespace {
// Turns one image into textured quads in screen space. The sprite name picks the pieces, each a
// rectangle with texture coordinates at two opposite corners, and a partial fill becomes convex
// regions. Each piece is clipped by each region, and what is left goes out as quads appended to
// the caller's draw list. Cutting happens in the image's own space and Emit applies toScreen last,
// so rotation and scale do not disturb the fill.
struct Piece {
    Rect pos;
    Vec2 uvMin, uvMax; // texture coordinates at pos.min and at pos.Max()
};

struct HalfPlane { // keeps the points p of the image's unit square with dot(n, p - o) >= 0
    Vec2 n, o;
};

using Polygon = std::vector<UiVertex>;

// The floor of 1 keeps an atlas without a size from dividing by zero.
Vec2 RegionUv(const FontAtlas& a, float x, float y) {
    return {x / static_cast<float>(std::max(a.width, 1)),
            y / static_cast<float>(std::max(a.height, 1))};
}

// Atlas rows count downwards while pos.min is the bottom edge, so the bottom takes row y + h and
// the top takes row y.
Piece WholeRegion(const Rect& r, const FontAtlas& a, const AtlasRegion& g) {
    return {r, RegionUv(a, float(g.x), float(g.y + g.h)),
            RegionUv(a, float(g.x + g.w), float(g.y))};
}

// Both corners get the centre of the white block, so the whole rectangle samples one point and
// filtering stays clear of neighbouring texels.
Piece WhitePiece(const Rect& r, const FontAtlas& a) {
    Vec2 c = RegionUv(a, a.white.x + a.white.w * 0.5f, a.white.y + a.white.h * 0.5f);
    return {r, c, c};
}

// Nine slices of the disc: the corners are its quarters, the edges and the middle stretch its
// centre lines, so the edge keeps its width at any size.
void RoundedPieces(const Rect& r, float radius, const FontAtlas& a, const AtlasRegion& disc,
                   std::vector<Piece>& out) {
    // Half the short side is the limit: radius 24 in a 100 by 30 rectangle becomes 15, and the
    // upper and lower corners meet.
    float rad = std::min({radius, r.size.x * 0.5f, r.size.y * 0.5f});
    if (rad <= 0) {
        out.push_back(WhitePiece(r, a));
        return;
    }
    float xs[4] = {r.min.x, r.min.x + rad, r.Max().x - rad, r.Max().x};
    float ys[4] = {r.min.y, r.min.y + rad, r.Max().y - rad, r.Max().y};
    float half = disc.w * 0.5f;
    // The inner two cuts are both the disc's centre, so a middle slice has the same u on both
    // sides and stretches one line of the field. half comes from the width and serves v too, so
    // the disc's region has to be square.
    float us[4] = {float(disc.x), disc.x + half, disc.x + half, float(disc.x + disc.w)};
    float vs[4] = {float(disc.y + disc.h), disc.y + half, disc.y + half, float(disc.y)};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            Rect pos{{xs[i], ys[j]}, {xs[i + 1] - xs[i], ys[j + 1] - ys[j]}};
            // Middle slices vanish when the corners meet; a square with the radius at half its
            // side leaves just the four quarters.
            if (pos.size.x <= 0 || pos.size.y <= 0) continue;
            out.push_back({pos, RegionUv(a, us[i], vs[j]), RegionUv(a, us[i + 1], vs[j + 1])});
        }
}

Polygon ToPolygon(const Piece& p) {
    auto at = [&](float fx, float fy) {
        Vec2 pos = p.pos.min + Vec2(fx, fy) * p.pos.size;
        Vec2 uv = p.uvMin + Vec2(fx, fy) * (p.uvMax - p.uvMin);
        return UiVertex{pos, uv};
    };
    // Corner order is bottom-left, top-left, top-right, bottom-right. Clip keeps this winding, and
    // Emit's fan relies on neighbours being adjacent.
    return {at(0, 0), at(0, 1), at(1, 1), at(1, 0)};
}

// Sutherland-Hodgman against one half-plane, in the image's unit square.
Polygon Clip(const Polygon& in, const HalfPlane& h, const Rect& image) {
    Polygon out;
    // Only the test uses the unit square; new vertices are interpolated in the image's own units.
    // The division needs a rectangle with an area, which AppendImageQuads checks first.
    auto side = [&](const UiVertex& v) {
        Vec2 unit = (v.pos - image.min) / image.size;
        return glm::dot(h.n, unit - h.o);
    };
    for (size_t i = 0; i < in.size(); ++i) {
        const UiVertex& a = in[i];
        const UiVertex& b = in[(i + 1) % in.size()];
        float da = side(a), db = side(b);
        if (da >= 0) out.push_back(a);
        if ((da >= 0) != (db >= 0)) {
            // The ends lie on different sides, so the divisor is not zero. With da = 0.25 and db =
            // -0.75, t is 0.25: the cut lies a quarter of the way from a to b.
            float t = da / (da - db);
            out.push_back({a.pos + (b.pos - a.pos) * t, a.uv + (b.uv - a.uv) * t});
        }
    }
    return out;
}

Vec2 Direction(float degrees) {
    float r = glm::radians(degrees);
    return {std::cos(r), std::sin(r)};
}

// The fill as convex regions, each an intersection of half-planes (none: the whole image).
std::vector<std::vector<HalfPlane>> FillRegions(const Image& img) {
    float f = std::clamp(img.fillAmount, 0.0f, 1.0f);
    switch (img.fillMethod) {
    case FillMethod::Horizontal:
        // Keeps x >= 1 - f: an amount of 0.25 leaves the strip from 0.75 to 1.
        if (img.fillOrigin == 1) return {{{{1, 0}, {1 - f, 0}}}};
        return {{{{-1, 0}, {f, 0}}}};
    case FillMethod::Vertical:
        if (img.fillOrigin == 1) return {{{{0, 1}, {0, 1 - f}}}};
        return {{{{0, -1}, {0, f}}}};
    case FillMethod::Radial360:
        break;
    }
    static constexpr float kStart[4] = {-90, 0, 90, 180}; // bottom, right, top, left
    float start = kStart[std::clamp(img.fillOrigin, 0, 3)];
    float sign = img.fillClockwise ? -1.0f : 1.0f;
    float sweep = f * 360.0f;
    std::vector<std::vector<HalfPlane>> wedges;
    const Vec2 centre{0.5f, 0.5f};
    // Two half-planes cannot bound a wedge wider than a half turn, so the sweep is split into
    // quarters: an amount of 0.6 is 216 degrees and gives wedges of 90, 90 and 36. The small slack
    // stops rounding from adding an empty wedge.
    for (float done = 0; done < sweep - 1e-4f; done += 90) {
        float a = start + sign * done;
        float b = start + sign * std::min(done + 90, sweep);
        // A clockwise sweep counts the angles down, so the ends are sorted first: from the bottom,
        // the first full quarter runs from -90 to -180 and has lo at -180.
        Vec2 lo = Direction(std::min(a, b)), hi = Direction(std::max(a, b));
        // Counter-clockwise from lo to hi (at most a quarter turn): left of lo, right of hi.
        wedges.push_back({{{-lo.y, lo.x}, centre}, {{hi.y, -hi.x}, centre}});
    }
    return wedges;
}

void Emit(const Polygon& poly, const UiSpace& space, Color color, uint16_t texture, UiQuadKind kind,
          const Image& src, UiDrawList& out) {
    // A piece wholly outside the fill arrives here empty.
    if (poly.size() < 3) return;
    auto screen = [&](UiVertex v) {
        v.pos = Transform(space.toScreen, v.pos);
        return v;
    };
    // Each quad takes two triangles of the fan around vertex 0. Five vertices give 0 1 2 3 and
    // then 0 3 4 4, where the repeated vertex reduces the quad to one triangle.
    for (size_t i = 1; i + 1 < poly.size(); i += 2) {
        UiQuad q;
        q.v = {screen(poly[0]), screen(poly[i]), screen(poly[i + 1]),
               screen(i + 2 < poly.size() ? poly[i + 2] : poly[i + 1])};
        q.color = color;
        q.texture = texture;
        q.kind = kind;
        q.source = &src;
        out.quads.push_back(q);
    }
}
} // namespace

void AppendImageQuads(const Image& img, const UiSpace& space, Color color, const FontAtlas& atlas,
                      UiDrawList& out) {
    const Rect& r = space.rect;
    if (r.size.x <= 0 || r.size.y <= 0) return;
    bool filled = img.type == ImageType::Filled && img.fillAmount < 1;
    if (img.type == ImageType::Filled && img.fillAmount <= 0) return;

    std::vector<Piece> pieces;
    UiQuadKind kind = UiQuadKind::Shape;
    uint16_t texture = UiDrawList::kAtlasTexture;
    auto disc = atlas.shapes.find(Image::kCircle);
    bool haveDisc = disc != atlas.shapes.end();
    // This test must come before the disc branches, which read disc->second without checking it
    // again.
    if (img.sprite == Image::kWhite ||
        (!haveDisc && (img.sprite == Image::kCircle || img.sprite == Image::kRoundedRect))) {
        pieces.push_back(WhitePiece(r, atlas));
        kind = UiQuadKind::Solid;
    } else if (img.sprite == Image::kCircle) {
        pieces.push_back(WholeRegion(r, atlas, disc->second));
    } else if (img.sprite == Image::kRoundedRect) {
        RoundedPieces(r, img.cornerRadius, atlas, disc->second, pieces);
    } else if (auto shape = atlas.shapes.find(img.sprite); shape != atlas.shapes.end()) {
        pieces.push_back(WholeRegion(r, atlas, shape->second)); // a baked icon
    } else {
        pieces.push_back({r, {0, 1}, {1, 0}});
        kind = UiQuadKind::Sprite;
        texture = out.TextureIndex(img.sprite);
    }

    std::vector<std::vector<HalfPlane>> regions;
    // An unfilled image gets one region without half-planes, so its pieces pass through whole; an
    // empty list of regions would draw nothing.
    if (filled)
        regions = FillRegions(img);
    else
        regions.push_back({});
    for (const auto& region : regions)
        for (const Piece& p : pieces) {
            // Clipping is against r, the whole image, not the piece's own rectangle, so nine
            // slices are cut along one common line.
            Polygon poly = ToPolygon(p);
            for (const HalfPlane& h : region)
                poly = Clip(poly, h, r);
            Emit(poly, space, color, texture, kind, img, out);
        }
}
