// A small builder for low-poly models: boxes, lofted outlines (cylinders, cones, rounded slabs),
// gable roofs, faceted spheres and extruded 2D shapes, under a transform stack, with the current
// material slot and tint stamped on every vertex.
#pragma once

#include <vector>

#include "platform/Model.h"

class ModelKit {
  public:
    struct Ring {
        float y;
        float sx = 1, sz = 1; // scale of the outline at this height
    };

    void Slot(int s, Vec3 tint = {1, 1, 1}) {
        slot = s;
        this->tint = tint;
    }
    void Tint(Vec3 t) { tint = t; }

    void Push(const Mat4& m);
    void Pop();
    void PushTranslate(Vec3 t) { Push(glm::translate(Mat4(1), t)); }
    void PushRotate(float degrees, Vec3 axis) {
        Push(glm::rotate(Mat4(1), glm::radians(degrees), axis));
    }

    // A convex or concave planar polygon (counter-clockwise seen from its front).
    void Face(const std::vector<Vec3>& points);
    void Box(Vec3 center, Vec3 size);
    // Side walls between consecutive rings of an xz outline (counter-clockwise seen from +y),
    // centred on the local origin, with optional caps.
    void Loft(const std::vector<Vec2>& outline, const std::vector<Ring>& rings,
              bool capBottom = true, bool capTop = true);
    void Cylinder(Vec3 base, float radius, float height, int sides = 8, float topScale = 1);
    void Cone(Vec3 base, float radius, float height, int sides = 8) {
        Cylinder(base, radius, height, sides, 0);
    }
    // A rounded slab: footprint w x d with corner radius r, chamfered top edge.
    void Slab(Vec3 base, float w, float d, float h, float r, float chamfer);
    // A gable roof over a w x d footprint, ridge along x, apex h above base.
    void Gable(Vec3 base, float w, float d, float h);
    // A faceted sphere (subdivided icosahedron), scaled per axis.
    void Gem(Vec3 center, Vec3 radius, int subdivisions = 1);
    // A 2D outline in the xy plane (counter-clockwise), extruded from z0 to z1 (z1 > z0).
    void Extrude(const std::vector<Vec2>& outline, float z0, float z1);
    // The same outline as one flat face at z, facing +z.
    void Flat(const std::vector<Vec2>& outline, float z);
    // A flat ring between two radii at z, facing +z.
    void Annulus(float r0, float r1, float z, int sides = 24);

    ModelMesh Take();

  private:
    Vec3 Apply(Vec3 p) const;
    void Triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 n);

    ModelMesh mesh;
    std::vector<Mat4> stack{Mat4(1)};
    int slot = 0;
    Vec3 tint{1, 1, 1};
};

// Outline helpers (counter-clockwise).
std::vector<Vec2> RegularPolygon(int sides, float radius, float startDegrees = 90);
std::vector<Vec2> RoundRect(float w, float d, float r, int cornerSegments = 2);
std::vector<Vec2> StarOutline(int points, float outer, float inner);
// Triangulates a simple polygon by ear clipping; indices into the outline.
std::vector<int> Triangulate(const std::vector<Vec2>& outline);
