// Bookkeeping of model data: bounds, slots, joining meshes, whether back faces can ever show,
// and the walk cycle's pose of a rig part.
#include "platform/Model.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <map>

// Measures meshes by scanning their vertices on every call, tests whether a mesh is closed, and
// poses rig parts. Nothing is cached, so results follow each edit of the mesh. A mesh without
// vertices reports slot -1, which SlotCount turns into 0. RigPartMatrix stands apart: it reads
// only a part's motion and pivot, never its mesh.
int ModelMesh::MaxSlot() const {
    int m = -1;
    for (auto& v : vertices)
        m = std::max(m, static_cast<int>(v.slot));
    return m;
}

Vec3 ModelMesh::Min() const {
    // The scan starts from the first vertex, not from zero, so a mesh away from the origin does
    // not get bounds stretched to it.
    if (vertices.empty()) return {0, 0, 0};
    Vec3 m = vertices[0].pos;
    for (auto& v : vertices)
        m = glm::min(m, v.pos);
    return m;
}

Vec3 ModelMesh::Max() const {
    if (vertices.empty()) return {0, 0, 0};
    Vec3 m = vertices[0].pos;
    for (auto& v : vertices)
        m = glm::max(m, v.pos);
    return m;
}

void ModelMesh::Append(const ModelMesh& other) {
    // Taken before the insert, since the old vertex count is the shift for the new indices: after
    // 4 vertices, the other mesh's index 2 becomes 6.
    auto base = static_cast<uint16_t>(vertices.size());
    assert(vertices.size() + other.vertices.size() < 65536 && "a model must fit 16-bit indices");
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (uint16_t i : other.indices)
        indices.push_back(static_cast<uint16_t>(base + i));
}

bool ModelMesh::IsClosedSolid() const {
    if (indices.empty() || indices.size() % 3 != 0) return false;
    // Corners compare by position: flat shading gives each face its own copies.
    std::map<std::array<float, 3>, int> ids;
    auto id = [&](uint16_t i) {
        const Vec3& p = vertices[i].pos;
        // An already known position keeps its id; a new one gets the next number. The match is
        // exact, so corners that differ by a rounding error stay apart and leave their edge open.
        return ids.emplace(std::array<float, 3>{p.x, p.y, p.z}, static_cast<int>(ids.size()))
            .first->second;
    };
    struct Tri {
        int c[3];
        size_t first;
    };
    std::vector<Tri> tris;
    for (size_t i = 0; i < indices.size(); i += 3) {
        Tri t{{id(indices[i]), id(indices[i + 1]), id(indices[i + 2])}, i};
        if (t.c[0] == t.c[1] || t.c[1] == t.c[2] || t.c[0] == t.c[2]) continue; // covers nothing
        tris.push_back(t);
    }
    std::map<std::pair<int, int>, size_t> edges; // directed edge -> its triangle
    // Triangle 0,1,2 enters edges 0-1, 1-2 and 2-0. A second triangle running an edge the same way
    // is a duplicate or is wound against its neighbour, so the mesh fails.
    for (size_t t = 0; t < tris.size(); ++t)
        for (int k = 0; k < 3; ++k)
            if (!edges.emplace(std::pair{tris[t].c[k], tris[t].c[(k + 1) % 3]}, t).second)
                return false;
    std::vector<size_t> root(tris.size());
    for (size_t t = 0; t < root.size(); ++t)
        root[t] = t;
    auto find = [&](size_t t) {
        while (root[t] != t)
            t = root[t] = root[root[t]];
        return t;
    };
    // Each edge needs its reverse in a neighbour, otherwise there is a hole. Joining the two
    // triangles' roots gathers connected pieces; solids sharing just a corner stay separate.
    for (auto& [e, t] : edges) {
        auto back = edges.find({e.second, e.first});
        if (back == edges.end()) return false;
        root[find(t)] = find(back->second);
    }
    // Summed per piece, so a large solid cannot hide a small inside-out one. A unit cube with
    // outward fronts gives 6, an inward one -6.
    std::map<size_t, float> volume; // six times each piece's signed volume
    for (size_t t = 0; t < tris.size(); ++t) {
        const Vec3& a = vertices[indices[tris[t].first]].pos;
        const Vec3& b = vertices[indices[tris[t].first + 1]].pos;
        const Vec3& c = vertices[indices[tris[t].first + 2]].pos;
        volume[find(t)] += glm::dot(a, glm::cross(b, c));
    }
    for (auto& [piece, v] : volume)
        if (v <= 1e-9f) return false;
    // With only degenerate triangles no piece was checked, so the answer is still false.
    return !tris.empty();
}

int ModelInfo::SlotCount() const {
    int m = -1;
    for (auto& p : parts)
        m = std::max(m, p.mesh.MaxSlot());
    return m + 1;
}

Mat4 RigPartMatrix(const ModelPart& part, float phase, float amount) {
    if (part.motion == RigMotion::None || amount <= 0) return Mat4(1);
    // The whole figure rises at every footfall (twice per stride); limbs swing about their pivots.
    float lift = std::abs(std::sin(phase)) * 0.035f * amount;
    Mat4 m = glm::translate(Mat4(1), {0, lift, 0});
    // At phase pi/2 and amount 1 legs swing 38 degrees and arms 30.4, each arm in step with the
    // opposite leg.
    float swing = std::sin(phase) * glm::radians(38.0f) * amount;
    float angle = 0;
    switch (part.motion) {
    case RigMotion::LegLeft:
        angle = swing;
        break;
    case RigMotion::LegRight:
        angle = -swing;
        break;
    case RigMotion::ArmLeft:
        angle = -swing * 0.8f;
        break;
    case RigMotion::ArmRight:
        angle = swing * 0.8f;
        break;
    case RigMotion::Bob:
    case RigMotion::None:
        return m;
    }
    // GLM multiplies on the right, so a vertex goes through these in reverse: pivot to origin,
    // turn about x, back again, then the lift.
    m = glm::translate(m, part.pivot);
    m = glm::rotate(m, angle, Vec3(1, 0, 0));
    return glm::translate(m, -part.pivot);
}
