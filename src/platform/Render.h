// Render data of the scene: materials, renderers, lines, trails, particles, animation, camera.
// The game writes it; the GL renderer draws it and tests read it.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/ContextSlot.h"
#include "platform/Math.h"
#include "platform/Model.h"

// What the game and the renderer agree on, each named once. The texts are the names the
// templates are written with.

// Switches of a material. EMISSION ("_EMISSION") makes the material's slot glow.
enum class MaterialKeyword : uint8_t { EMISSION };
inline constexpr std::array<std::string_view, 1> kMaterialKeywordNames{"_EMISSION"};

// Lines and trails are drawn by layer, then by order within the layer; TrailLayer comes last.
enum class SortingLayer : uint8_t { Default, TrailLayer };
inline constexpr std::array<std::string_view, 2> kSortingLayerNames{"Default", "TrailLayer"};

// The effects the renderer can play. None plays nothing.
enum class EffectKind : uint8_t { None, ConnectBurst, Lake, Dust, Confetti, NewHouse };
inline constexpr std::array<std::string_view, 6> kEffectNames{"none", "connect_burst", "lake",
                                                              "dust", "confetti",      "new_house"};

template <typename E, size_t N>
constexpr std::string_view NameOf(E value, const std::array<std::string_view, N>& names) {
    const auto i = static_cast<size_t>(value);
    return i < N ? names[i] : std::string_view{};
}

struct Material {
    std::string name;
    Color color = Color::White();
    std::string mainTexture;
    // The shape badge of a per-colour table entry's colour number (null elsewhere). It travels
    // with the copy a renderer takes, so the renderer can show the shape beside the colour.
    const ModelInfo* badge = nullptr;

    void EnableKeyword(MaterialKeyword k) { keywords |= Bit(k); }
    void DisableKeyword(MaterialKeyword k) { keywords &= ~Bit(k); }
    bool IsKeywordEnabled(MaterialKeyword k) const { return (keywords & Bit(k)) != 0; }

  private:
    static constexpr uint32_t Bit(MaterialKeyword k) { return 1u << static_cast<unsigned>(k); }
    uint32_t keywords = 0;
};
using MaterialPtr = std::shared_ptr<Material>;

MaterialPtr NewMaterial(std::string name, Color color);

// Every renderer owns its materials: assigning one stores a copy, so recolouring or lighting
// one object never changes another that was given the same table entry.
class Renderer : public Component {
  public:
    SortingLayer sortingLayer = SortingLayer::Default;
    int sortingOrder = 0;
    // Drawn after the interface, over its panels (the house shown on the new-house panel).
    bool overlay = false;

    int MaterialCount() const { return static_cast<int>(materials.size()); }
    Material* GetMaterial(int slot = 0) const;
    void SetMaterial(int slot, const MaterialPtr& source);
    void SetMaterials(const std::vector<MaterialPtr>& sources);
    const std::vector<MaterialPtr>& Materials() const { return materials; }

  private:
    std::vector<MaterialPtr> materials;
};

// A model built by the game; the renderer draws it with this renderer's materials.
class MeshRenderer : public Renderer {
  public:
    const ModelInfo* model = nullptr;
};

// A rigged model, posed by the Animator beside it.
class SkinnedMeshRenderer : public Renderer {
  public:
    const ModelInfo* model = nullptr;
};

// A ribbon through world-space points.
class LineRenderer : public Renderer {
  public:
    float widthMultiplier = 1;
    int numCornerVertices = 0;
    std::vector<Vec3> points;

    int positionCount() const { return static_cast<int>(points.size()); }
    void SetPositionCount(int n) { points.resize(static_cast<size_t>(n < 0 ? 0 : n)); }
    void SetPosition(int i, Vec3 p);
    Vec3 GetPosition(int i) const;
};

// A ribbon behind a moving object: where the object was over the last `time` seconds, recorded
// once per frame after everything has moved.
class TrailRenderer : public Renderer {
  public:
    struct Point {
        Vec3 pos;
        double at; // Time::time when the object was there
    };
    float time = 0.4f;
    float width = 0.6f;
    float minVertexDistance = 0.02f; // closer moves add no point

    TrailRenderer() { wantsLateUpdate = true; }
    void LateUpdate() override;
    // Oldest first. Empty while the trail is off: it starts afresh when it comes back.
    const std::deque<Point>& Points() const { return points; }

  private:
    std::deque<Point> points;
    long lastFrame = -1;
};

// An effect played on demand. It emits for `duration` seconds after each play; the backend
// draws it for `lifetime` seconds (its particles outlive the emission).
class ParticleSystem : public Component {
  public:
    EffectKind effect = EffectKind::None;
    float duration = 1.0f;
    float lifetime = 1.0f;
    int playCount = 0;
    double lastPlayTime = -1;
    void Play();
    bool IsPlaying() const;
};

// Named boolean parameters that drive a model's animation. A rigged model walks while the
// parameter `walkParameter` is true: the stride blends in and out at walkBlend per second and
// turns at walkRate radians per second, advanced once per frame.
class Animator : public Component {
  public:
    std::string walkParameter;
    float walkRate = 30.0f;
    float walkBlend = 10.0f;

    Animator() { wantsLateUpdate = true; }
    void SetBool(const std::string& name, bool value) { bools[name] = value; }
    bool GetBool(const std::string& name) const {
        auto it = bools.find(name);
        return it != bools.end() && it->second;
    }
    void LateUpdate() override;
    // The stride's angle in radians and how far it is blended in (0 standing, 1 walking).
    float WalkPhase() const { return walkPhase; }
    float WalkAmount() const { return walkAmount; }
    // Walking, or still blending out of it.
    bool IsWalking() const { return walkAmount > 0 || GetBool(walkParameter); }

  private:
    std::map<std::string, bool> bools;
    float walkPhase = 0, walkAmount = 0;
    long lastFrame = -1;
};

class Camera : public Component {
  public:
    // Half the view's height in world units, unless the scene sets its own.
    static constexpr float kDefaultOrthographicSize = 10;
    // Camera sizes in the scene's table are authored for this aspect (width / height).
    static constexpr float kReferenceAspect = 9.0f / 16.0f;

    bool orthographic = true;
    float orthographicSize = kDefaultOrthographicSize;
    // Half the view's height in world units for an orthographic size on a screen of this
    // aspect: on screens narrower than the reference the view grows taller so the authored
    // width still fits.
    static float ViewHalfHeight(float size, float aspect);
    Color backgroundColor = Color::White();
    static inline InstanceSlot<Camera> main; // the current world's
    void Awake() override;
    void OnDestroy() override;
};
