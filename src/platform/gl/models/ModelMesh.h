// Vertex data of the built-in low-poly models: flat-shaded triangles, each vertex naming the
// material slot that colours it and a tint multiplied onto that slot's colour.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Math.h"

struct ModelVertex {
    Vec3 pos;
    Vec3 normal;
    float slot; // material slot index, as a float for the vertex attribute
    Vec3 tint;  // multiplied onto the slot's colour (shade variations within one slot)
};

struct ModelMesh {
    std::vector<ModelVertex> vertices;
    std::vector<uint16_t> indices;

    int MaxSlot() const;
    // Axis-aligned bounds of the vertices; both zero for an empty mesh.
    Vec3 Min() const;
    Vec3 Max() const;
    void Append(const ModelMesh& other);
    // True when the triangles enclose solids with their fronts outside: every edge is met once
    // each way and each connected piece has a positive volume. Such a mesh never shows a back
    // face, so those can be culled without changing the picture.
    bool IsClosedSolid() const;
};
