// The low-poly model builder: every face gets its own vertices (flat shading) and a normal that
// points the way the caller means, whatever the order of its points.
#include "scenes/models/ModelKit.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <map>

namespace {
// Turns shapes into triangles in one growing mesh, with the transform stack, slot and tint in
// force at the time of each call. Solid shapes reduce to faces, lofted walls or flat outlines, and
// these all end in Triangle, the one place that writes vertices. Polygons of more than three
// corners are mostly split by Triangulate, which works in 2D and returns indices that the callers
// apply to their transformed points. Pushes and pops must balance around a shape, and Take comes
// last, handing over the mesh and emptying it.
Vec3 Newell(const std::vector<Vec3>& p) {
    Vec3 n{0, 0, 0};
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec3& a = p[i];
        const Vec3& b = p[(i + 1) % p.size()];
        // Summing over the edges, rather than crossing two of them, gives the right direction even
        // when a corner is concave or three points lie in a line. The sum's length is twice the
        // polygon's area.
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    float len = glm::length(n);
    // Points that enclose no area have no direction, so up is returned instead of dividing by
    // zero.
    return len > 1e-9f ? n / len : Vec3(0, 1, 0);
}

// Twice the signed area of abc, positive when the path turns left at b: (0,0), (1,0), (0,1) gives
// 1.
float Cross2(Vec2 a, Vec2 b, Vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Shoelace sum, positive for a counter-clockwise outline. Triangulate and Extrude use only its
// sign, to learn which way the outline runs.
float SignedArea(const std::vector<Vec2>& o) {
    float a = 0;
    for (size_t i = 0; i < o.size(); ++i) {
        const Vec2& p = o[i];
        const Vec2& q = o[(i + 1) % o.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a * 0.5f;
}
} // namespace

void ModelKit::Push(const Mat4& m) {
    // Multiplying on the right makes m act first, in the local frame: a translate pushed before a
    // rotate turns the shape about its own origin and then moves it.
    stack.push_back(stack.back() * m);
}

void ModelKit::Pop() {
    // The identity at the bottom must stay, since Apply and Push read stack.back()
    // unconditionally.
    assert(stack.size() > 1 && "ModelKit::Pop without Push");
    stack.pop_back();
}

Vec3 ModelKit::Apply(Vec3 p) const {
    return Vec3(stack.back() * Vec4(p, 1));
}

// Takes points and a normal that are already transformed. The normal decides the front: if the
// winding disagrees with it, two corners are swapped so that both face the same way.
void ModelKit::Triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 n) {
    if (glm::dot(glm::cross(b - a, c - a), n) < 0) std::swap(b, c);
    // The limit counts vertices before Take merges them, three per triangle, so it is reached well
    // before the finished mesh has that many.
    assert(mesh.vertices.size() + 3 < 65536 && "a model must fit 16-bit indices");
    auto base = static_cast<uint16_t>(mesh.vertices.size());
    float s = static_cast<float>(slot);
    mesh.vertices.push_back({a, n, s, tint});
    mesh.vertices.push_back({b, n, s, tint});
    mesh.vertices.push_back({c, n, s, tint});
    mesh.indices.push_back(base);
    mesh.indices.push_back(static_cast<uint16_t>(base + 1));
    mesh.indices.push_back(static_cast<uint16_t>(base + 2));
}

// The normal comes from the order of the transformed points, so unlike Flat or a Loft cap,
// reversing the points turns the face round.
void ModelKit::Face(const std::vector<Vec3>& points) {
    if (points.size() < 3) return;
    std::vector<Vec3> p;
    p.reserve(points.size());
    for (auto& q : points)
        p.push_back(Apply(q));
    Vec3 n = Newell(p);
    // Project onto the face's plane to triangulate concave outlines too.
    Vec3 u = glm::normalize(std::abs(n.y) < 0.9f ? glm::cross(Vec3(0, 1, 0), n)
                                                 : glm::cross(Vec3(1, 0, 0), n));
    // u, v and n form a right-handed frame, so an outline counter-clockwise about n stays
    // counter-clockwise in 2D. The helper axis switches to x when n is nearly vertical, because
    // the cross product with y would then vanish.
    Vec3 v = glm::cross(n, u);
    std::vector<Vec2> flat;
    for (auto& q : p)
        flat.push_back({glm::dot(q, u), glm::dot(q, v)});
    auto tri = Triangulate(flat);
    for (size_t i = 0; i + 2 < tri.size(); i += 3)
        Triangle(p[static_cast<size_t>(tri[i])], p[static_cast<size_t>(tri[i + 1])],
                 p[static_cast<size_t>(tri[i + 2])], n);
}

void ModelKit::Box(Vec3 c, Vec3 s) {
    Vec3 h = s * 0.5f;
    auto P = [&](float x, float y, float z) { return c + Vec3(x * h.x, y * h.y, z * h.z); };
    // Each face counter-clockwise seen from outside, so its normal points out.
    Face({P(-1, 1, 1), P(1, 1, 1), P(1, 1, -1), P(-1, 1, -1)});     // top
    Face({P(-1, -1, -1), P(1, -1, -1), P(1, -1, 1), P(-1, -1, 1)}); // bottom
    Face({P(-1, 1, -1), P(1, 1, -1), P(1, -1, -1), P(-1, -1, -1)}); // -z
    Face({P(1, 1, 1), P(-1, 1, 1), P(-1, -1, 1), P(1, -1, 1)});     // +z
    Face({P(-1, 1, 1), P(-1, 1, -1), P(-1, -1, -1), P(-1, -1, 1)}); // -x
    Face({P(1, 1, -1), P(1, 1, 1), P(1, -1, 1), P(1, -1, -1)});     // +x
}

// Walls are turned outward by comparing them with the local y axis, so the outline should surround
// the origin. With a single ring there are no walls, only the caps.
void ModelKit::Loft(const std::vector<Vec2>& outline, const std::vector<Ring>& rings,
                    bool capBottom, bool capTop) {
    if (outline.size() < 3 || rings.empty()) return;
    auto at = [&](const Ring& r, size_t i) {
        return Vec3(outline[i].x * r.sx, r.y, outline[i].y * r.sz);
    };
    const size_t n = outline.size();
    for (size_t k = 0; k + 1 < rings.size(); ++k) {
        for (size_t i = 0; i < n; ++i) {
            size_t j = (i + 1) % n;
            Vec3 a = at(rings[k], i), b = at(rings[k], j), c = at(rings[k + 1], j),
                 d = at(rings[k + 1], i);
            Vec3 pa = Apply(a), pb = Apply(b), pc = Apply(c), pd = Apply(d);
            Vec3 mid = (pa + pb + pc + pd) * 0.25f;
            // The axis point is taken at the wall's middle height, so that mid - axis points
            // sideways and is not tilted by the wall's own height.
            Vec3 axis = Apply(Vec3(0, (a.y + d.y) * 0.5f, 0));
            std::vector<Vec3> quad{pa, pb, pc, pd};
            // A ring scaled to zero, such as a cone's tip, collapses one edge of the quad.
            // Dropping the doubled corner leaves one proper triangle instead of adding a second
            // without area.
            if (glm::length(pc - pd) < 1e-6f)
                quad = {pa, pb, pc};
            else if (glm::length(pa - pb) < 1e-6f)
                quad = {pa, pc, pd};
            Vec3 nrm = Newell(quad);
            Vec3 out = mid - axis;
            if (glm::dot(nrm, out) < 0) nrm = -nrm;
            Triangle(quad[0], quad[1], quad[2], nrm);
            if (quad.size() == 4) Triangle(quad[0], quad[2], quad[3], nrm);
        }
    }
    auto cap = [&](const Ring& r, float dir) {
        // A ring shrunk to a point or a line has no area to cap, so a cone gets no top even with
        // capTop set.
        if (r.sx <= 1e-6f || r.sz <= 1e-6f) return;
        std::vector<Vec3> p;
        for (size_t i = 0; i < n; ++i)
            p.push_back(Apply(at(r, i)));
        // The zero in w keeps translation out of a direction; only rotation and scale apply.
        Vec3 want = glm::normalize(Vec3(stack.back() * Vec4(0, dir, 0, 0)));
        auto tri = Triangulate(outline);
        for (size_t i = 0; i + 2 < tri.size(); i += 3)
            Triangle(p[static_cast<size_t>(tri[i])], p[static_cast<size_t>(tri[i + 1])],
                     p[static_cast<size_t>(tri[i + 2])], want);
    };
    if (capBottom) cap(rings.front(), -1);
    if (capTop) cap(rings.back(), 1);
}

// Starting half a step past 90 degrees puts the middle of a side, not a corner, towards +z: four
// sides have corners at 135, 225, 315 and 45 degrees, a square aligned with the axes. The radius
// reaches the corners, so the flats lie nearer the centre.
void ModelKit::Cylinder(Vec3 base, float radius, float height, int sides, float topScale) {
    PushTranslate(base);
    Loft(RegularPolygon(sides, radius, 90.0f + 180.0f / static_cast<float>(sides)),
         {{0, 1, 1}, {height, topScale, topScale}});
    Pop();
}

void ModelKit::Slab(Vec3 base, float w, float d, float h, float r, float chamfer) {
    PushTranslate(base);
    auto outline = RoundRect(w, d, r);
    // The chamfer is made by scaling the top ring. For w = 1.88 and chamfer 0.07, inX is 1.74 /
    // 1.88, about 0.926, which draws each side in by 0.07 while the last ring rises by 0.07. Both
    // w and d must exceed twice the chamfer, or the top ring collapses or inverts.
    float inX = (w - 2 * chamfer) / w, inZ = (d - 2 * chamfer) / d;
    Loft(outline, {{0, 1, 1}, {h - chamfer, 1, 1}, {h, inX, inZ}});
    Pop();
}

void ModelKit::Gable(Vec3 b, float w, float d, float h) {
    float x = w * 0.5f, z = d * 0.5f;
    Vec3 l0 = b + Vec3(-x, 0, -z), r0 = b + Vec3(x, 0, -z), r1 = b + Vec3(x, 0, z),
         l1 = b + Vec3(-x, 0, z);
    Vec3 ridgeL = b + Vec3(-x, h, 0), ridgeR = b + Vec3(x, h, 0);
    // Counter-clockwise seen from outside, so each face's normal points out of the roof.
    Face({ridgeL, ridgeR, r0, l0}); // front slope
    Face({ridgeR, ridgeL, l1, r1}); // back slope
    Face({ridgeL, l0, l1});         // gable ends
    Face({ridgeR, r1, r0});
    Face({r0, r1, l1, l0}); // underside
}

void ModelKit::Gem(Vec3 c, Vec3 radius, int subdivisions) {
    // The golden ratio places the twelve corners of a regular icosahedron, which are then
    // normalized onto the unit sphere.
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<Vec3> v{{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                        {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (auto& p : v)
        p = glm::normalize(p);
    std::vector<glm::ivec3> f{{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                              {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                              {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                              {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    // Each pass splits a triangle into four, so the 20 faces become 80 after one pass and 320
    // after two.
    for (int s = 0; s < subdivisions; ++s) {
        std::map<std::pair<int, int>, int> mids;
        auto mid = [&](int a, int b) {
            // Neighbouring triangles run along their shared edge in opposite directions; sorting
            // the pair lets both find the same midpoint.
            auto key = std::minmax(a, b);
            auto it = mids.find(key);
            if (it != mids.end()) return it->second;
            // Normalizing lifts the midpoint from the flat edge onto the sphere; without it,
            // subdivision would add triangles but no roundness.
            v.push_back(glm::normalize(v[static_cast<size_t>(a)] + v[static_cast<size_t>(b)]));
            int id = static_cast<int>(v.size()) - 1;
            mids[key] = id;
            return id;
        };
        std::vector<glm::ivec3> g;
        for (auto& tri : f) {
            int a = mid(tri.x, tri.y), b = mid(tri.y, tri.z), cc = mid(tri.z, tri.x);
            g.push_back({tri.x, a, cc});
            g.push_back({tri.y, b, a});
            g.push_back({tri.z, cc, b});
            g.push_back({a, b, cc});
        }
        f = std::move(g);
    }
    for (auto& tri : f) {
        Vec3 a = Apply(c + v[static_cast<size_t>(tri.x)] * radius);
        Vec3 b = Apply(c + v[static_cast<size_t>(tri.y)] * radius);
        Vec3 d = Apply(c + v[static_cast<size_t>(tri.z)] * radius);
        Vec3 n = glm::normalize(glm::cross(b - a, d - a));
        Vec3 centre = Apply(c);
        // The face normal is checked against the direction from the centre, so it points outward
        // whichever way the transform leaves the winding.
        if (glm::dot(n, (a + b + d) / 3.0f - centre) < 0) n = -n;
        Triangle(a, b, d, n);
    }
}

void ModelKit::Extrude(const std::vector<Vec2>& outline, float z0, float z1) {
    if (outline.size() < 3) return;
    Flat(outline, z1);
    // Back face: same outline, facing -z.
    {
        std::vector<Vec3> p;
        for (auto& q : outline)
            p.push_back(Apply({q.x, q.y, z0}));
        Vec3 want = glm::normalize(Vec3(stack.back() * Vec4(0, 0, -1, 0)));
        auto tri = Triangulate(outline);
        for (size_t i = 0; i + 2 < tri.size(); i += 3)
            Triangle(p[static_cast<size_t>(tri[i])], p[static_cast<size_t>(tri[i + 1])],
                     p[static_cast<size_t>(tri[i + 2])], want);
    }
    // The side normals depend on the outline's direction, so it is measured here and a clockwise
    // outline works too.
    bool ccw = SignedArea(outline) > 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        Vec2 e = b - a;
        // For a counter-clockwise outline the outside lies to the right of each edge: a bottom
        // edge (1, 0) gives (0, -1).
        Vec2 out2 = ccw ? Vec2(e.y, -e.x) : Vec2(-e.y, e.x);
        Vec3 pa = Apply({a.x, a.y, z0}), pb = Apply({b.x, b.y, z0}), pc = Apply({b.x, b.y, z1}),
             pd = Apply({a.x, a.y, z1});
        Vec3 want = Vec3(stack.back() * Vec4(out2.x, out2.y, 0, 0));
        // Two equal neighbouring points give an edge of no length, which would make normalize
        // divide by zero.
        if (glm::length(want) < 1e-9f) continue;
        want = glm::normalize(want);
        Triangle(pa, pb, pc, want);
        Triangle(pa, pc, pd, want);
    }
}

// The facing comes from the local +z axis, not from the order of the points. To show the shape
// from behind, the caller must rotate the frame, for example by 180 degrees about y.
void ModelKit::Flat(const std::vector<Vec2>& outline, float z) {
    std::vector<Vec3> p;
    for (auto& q : outline)
        p.push_back(Apply({q.x, q.y, z}));
    Vec3 want = glm::normalize(Vec3(stack.back() * Vec4(0, 0, 1, 0)));
    auto tri = Triangulate(outline);
    for (size_t i = 0; i + 2 < tri.size(); i += 3)
        Triangle(p[static_cast<size_t>(tri[i])], p[static_cast<size_t>(tri[i + 1])],
                 p[static_cast<size_t>(tri[i + 2])], want);
}

// Each step adds one quad as two triangles, so the ring costs 2 * sides triangles, and no hole has
// to be cut by Triangulate.
void ModelKit::Annulus(float r0, float r1, float z, int sides) {
    Vec3 want = glm::normalize(Vec3(stack.back() * Vec4(0, 0, 1, 0)));
    for (int i = 0; i < sides; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
        float b = 6.2831853f * static_cast<float>(i + 1) / static_cast<float>(sides);
        Vec3 p0 = Apply({r0 * std::cos(a), r0 * std::sin(a), z}),
             p1 = Apply({r1 * std::cos(a), r1 * std::sin(a), z});
        Vec3 p2 = Apply({r1 * std::cos(b), r1 * std::sin(b), z}),
             p3 = Apply({r0 * std::cos(b), r0 * std::sin(b), z});
        Triangle(p0, p1, p2, want);
        Triangle(p0, p2, p3, want);
    }
}

ModelMesh ModelKit::Take() {
    // Triangles of one flat face share their corners: merge identical vertices, so the GPU
    // shades each corner once.
    ModelMesh out;
    // The key holds every vertex field and is compared exactly, so corners merge only where
    // normal, slot and tint also agree. A plain box drops from 36 vertices to 24, not 8, and keeps
    // its hard edges.
    std::map<std::array<float, 10>, uint16_t> seen;
    for (uint16_t i : mesh.indices) {
        const ModelVertex& v = mesh.vertices[i];
        std::array<float, 10> key{v.pos.x,    v.pos.y, v.pos.z,  v.normal.x, v.normal.y,
                                  v.normal.z, v.slot,  v.tint.x, v.tint.y,   v.tint.z};
        // The index offered is the one a new vertex would get; if the key is already there,
        // emplace ignores it and returns the earlier index.
        auto [it, added] = seen.emplace(key, static_cast<uint16_t>(out.vertices.size()));
        if (added) out.vertices.push_back(v);
        out.indices.push_back(it->second);
    }
    // Only the mesh is reset; the transform stack, slot and tint carry over to whatever is built
    // next.
    mesh = {};
    return out;
}

std::vector<Vec2> RegularPolygon(int sides, float radius, float startDegrees) {
    std::vector<Vec2> o;
    for (int i = 0; i < sides; ++i) {
        float a =
            glm::radians(startDegrees + 360.0f * static_cast<float>(i) / static_cast<float>(sides));
        o.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return o;
}

std::vector<Vec2> RoundRect(float w, float d, float r, int seg) {
    std::vector<Vec2> o;
    float hx = w * 0.5f - r, hz = d * 0.5f - r;
    Vec2 centres[4] = {{hx, hz}, {-hx, hz}, {-hx, -hz}, {hx, -hz}};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= seg; ++i) {
            float a = glm::radians(90.0f * static_cast<float>(c) +
                                   90.0f * static_cast<float>(i) / static_cast<float>(seg));
            o.push_back(centres[c] + r * Vec2(std::cos(a), std::sin(a)));
        }
    return o;
}

std::vector<Vec2> StarOutline(int points, float outer, float inner) {
    std::vector<Vec2> o;
    for (int i = 0; i < points * 2; ++i) {
        // Tips and notches alternate at half the tip spacing, starting with a tip at the top: five
        // points give ten corners 36 degrees apart.
        float a = glm::radians(90.0f + 180.0f * static_cast<float>(i) / static_cast<float>(points));
        float r = i % 2 == 0 ? outer : inner;
        o.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return o;
}

// Cuts off one convex corner at a time until three are left. An outline of n points gives n - 2
// triangles, even when the fallback fan is used: the arrow's seven points give five.
std::vector<int> Triangulate(const std::vector<Vec2>& outline) {
    std::vector<int> out;
    const int n = static_cast<int>(outline.size());
    if (n < 3) return out;
    std::vector<int> idx(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        idx[static_cast<size_t>(i)] = i;
    // Only the index list is reversed, so the results still refer to the caller's own point order.
    if (SignedArea(outline) < 0) std::reverse(idx.begin(), idx.end());
    auto P = [&](int i) { return outline[static_cast<size_t>(i)]; };
    int guard = 0;
    while (idx.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            int a = idx[(i + idx.size() - 1) % idx.size()], b = idx[i],
                c = idx[(i + 1) % idx.size()];
            if (Cross2(P(a), P(b), P(c)) <= 1e-9f) continue; // reflex or degenerate corner
            bool inside = false;
            for (int k : idx) {
                if (k == a || k == b || k == c) continue;
                // A point lying exactly on the triangle's edge also counts as inside, which stops
                // a cut from running through another corner.
                if (Cross2(P(a), P(b), P(k)) >= 0 && Cross2(P(b), P(c), P(k)) >= 0 &&
                    Cross2(P(c), P(a), P(k)) >= 0) {
                    inside = true;
                    break;
                }
            }
            if (inside) continue;
            out.insert(out.end(), {a, b, c});
            idx.erase(idx.begin() + static_cast<long>(i));
            clipped = true;
            // The neighbours' angles have changed, so the search starts again on the shortened
            // list.
            break;
        }
        if (!clipped) break; // a self-touching outline: fan the rest
    }
    // Normally this emits just the last triangle; if no ear was found, it fans all remaining
    // corners from the first.
    for (size_t i = 1; i + 1 < idx.size(); ++i)
        out.insert(out.end(), {idx[0], idx[i], idx[i + 1]});
    return out;
}
