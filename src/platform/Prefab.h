// Templates (prefabs): named builders of the designers' object trees.
#pragma once

#include <memory>
#include <string>

#include "base/Callback.h"
#include "platform/Math.h"

class SceneObject;
class World;

// A template object: a named builder that makes a fresh copy of the designers' object tree.
// Built in code (scene content), so a copy is exact and references inside it point to the copy.
class Prefab {
  public:
    using Build = Callback<void(SceneObject& root)>;
    Prefab() = default;
    Prefab(std::string name, Build build) : name(std::move(name)), build(std::move(build)) {}

    const std::string& Name() const { return name; }
    explicit operator bool() const { return static_cast<bool>(build); }

    // A copy under parent, keeping the template's own local placement.
    SceneObject* Instantiate(SceneObject* parent) const;
    // A copy at a world position and rotation, optionally under a parent.
    SceneObject* Instantiate(Vec3 position, Quat rotation, SceneObject* parent = nullptr) const;

  private:
    std::string name;
    Build build;
};
using PrefabPtr = std::shared_ptr<Prefab>;
