// Models as plain data: flat-shaded triangles whose vertices name the material slot that
// colours them, in parts that a walk cycle can swing, with what the renderer needs to know to
// draw them. The game builds them; the renderer uploads and draws what it is given.
#pragma once

#include <cstdint>
#include <string>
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

enum class RigMotion { None, Bob, LegLeft, LegRight, ArmLeft, ArmRight };

struct ModelPart {
    ModelMesh mesh;
    Vec3 pivot{0, 0, 0};
    RigMotion motion = RigMotion::None;
};

struct ModelInfo {
    std::string name;
    std::vector<ModelPart> parts;
    bool selfLit = false;    // drawn at full brightness whatever its material says (sparks)
    bool screenFill = false; // the backdrop: slot 0's colour fills the view behind everything
    int glowSlot = -1;       // the slot that glows when its material's emission is on; dim when off
    int badgeSlot = -1;      // the slot whose material brings the badge shown over the model
    Vec3 badgeAnchor{0, 0, 0};
    float badgeSize = 0.8f;

    int SlotCount() const; // max slot used by any part + 1 (0 for an empty model)
};

// A rig part's transform in its model's space for a walk cycle at `phase` radians, blended in
// by `amount` (0 standing, 1 walking).
Mat4 RigPartMatrix(const ModelPart& part, float phase, float amount);
