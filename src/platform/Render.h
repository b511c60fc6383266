// Render data of the scene: materials, renderers, lines, trails, particles, animation, camera.
// The game writes it; the GL renderer draws it and tests read it.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

struct Material {
    std::string name;
    Color color = Color::White();
    std::string mainTexture;
    std::set<std::string> keywords;
    // The colour number of a per-colour table entry (-1 elsewhere). It travels with the copy a
    // renderer takes, so the renderer can show that colour's shape symbol beside the colour.
    int symbol = -1;

    void EnableKeyword(const std::string& k) { keywords.insert(k); }
    void DisableKeyword(const std::string& k) { keywords.erase(k); }
    bool IsKeywordEnabled(const std::string& k) const { return keywords.count(k) > 0; }
};
using MaterialPtr = std::shared_ptr<Material>;

MaterialPtr NewMaterial(std::string name, Color color);

// Every renderer owns its materials: assigning one stores a copy, so recolouring or lighting
// one object never changes another that was given the same table entry.
class Renderer : public Component {
  public:
    std::string sortingLayerName = "Default";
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

// A mesh by name; the renderer backend builds the named low-poly model.
class MeshRenderer : public Renderer {
  public:
    std::string mesh;
};

class SkinnedMeshRenderer : public Renderer {
  public:
    std::string mesh;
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

class TrailRenderer : public Renderer {
  public:
    float time = 0.4f;
    float width = 0.6f;
};

// An effect played on demand; the backend draws it for `duration` seconds after each play.
class ParticleSystem : public Component {
  public:
    std::string effect;
    float duration = 1.0f;
    int playCount = 0;
    double lastPlayTime = -1;
    void Play();
    bool IsPlaying() const;
};

// Named boolean parameters that drive a model's animation.
class Animator : public Component {
  public:
    void SetBool(const std::string& name, bool value) { bools[name] = value; }
    bool GetBool(const std::string& name) const {
        auto it = bools.find(name);
        return it != bools.end() && it->second;
    }

  private:
    std::map<std::string, bool> bools;
};

class Camera : public Component {
  public:
    // Camera sizes in the scene's table are authored for this aspect (width / height).
    static constexpr float kReferenceAspect = 9.0f / 16.0f;

    bool orthographic = true;
    float orthographicSize = 10;
    // Half the view's height in world units for an orthographic size on a screen of this
    // aspect: on screens narrower than the reference the view grows taller so the authored
    // width still fits.
    static float ViewHalfHeight(float size, float aspect);
    Color backgroundColor = Color::White();
    static inline Camera* main = nullptr;
    void Awake() override;
    void OnDestroy() override;
};
