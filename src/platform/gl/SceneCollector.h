// Turns the scene into what one frame draws: model instances with their slot colours and glow,
// shape badges, line and trail ribbons in drawing order, particle sprites, the backdrop colour
// and the camera view. Plain CPU work with no GL, so tests and benchmarks can run it anywhere.
#pragma once

#include <vector>

#include "platform/Math.h"
#include "platform/gl/Particles.h"
#include "platform/gl/RenderView.h"
#include "platform/gl/Ribbon.h"

class World;
struct ModelInfo;

struct MeshInstance {
    const ModelInfo* model = nullptr;
    int part = 0;
    Mat4 world{1};
    Vec4 color[3];
    Vec4 flags{0, 0, 0, 0}; // x, y, z: emission of slots 0..2; w: self-lit

    bool operator==(const MeshInstance&) const = default;
};

struct DrawList {
    RenderView view;
    Color background{0.1f, 0.12f, 0.2f, 1};
    std::vector<MeshInstance> meshes;
    // Drawn after the interface, over its panels, with a depth buffer of their own.
    std::vector<MeshInstance> overlay;
    RibbonMesh ribbons; // in drawing order: earlier ones are painted over by later ones
    std::vector<Sprite> sprites;
    bool animating = false; // something moves without the game changing (effects, trails)

    void Clear();
};

// Colour of an unlit glow slot relative to its lit colour.
constexpr float kUnlitGlowFactor = 0.42f;
// Colour of a badge's disc.
constexpr Color kBadgeDisc{0.09f, 0.11f, 0.2f, 1};

class SceneCollector {
  public:
    // Reads the scene as it stands; trails and walk cycles are advanced by their components.
    void Collect(const World& world, int width, int height, DrawList& out);

    // How long the program may sleep as far as the picture is concerned: 0 while anything
    // animates on its own, -1 when only the game can change it.
    double NextWakeIn() const { return animating ? 0.0 : -1.0; }

  private:
    bool animating = false;
};
