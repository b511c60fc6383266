// A node of the scene graph: name, tag, active flag, transform, children and components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

class World;

class SceneObject {
  public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    std::string name;
    std::string tag = "Untagged";

    // Hierarchy.
    SceneObject* Parent() const { return parent; }
    int ChildCount() const { return static_cast<int>(children.size()); }
    SceneObject* GetChild(int index) const;
    // Creates a new child at the end of the child list.
    SceneObject* CreateChild(std::string childName);
    // Moves this object under newParent (nullptr: a root of the scene).
    void SetParent(SceneObject* newParent, bool worldPositionStays = true);
    SceneObject* Find(std::string_view childName); // self or a descendant, depth first
    int SiblingIndex() const;

    // Active flag.
    bool ActiveSelf() const { return activeSelf; }
    // Kept up to date by SetActive, SetParent and Destroy: the frame loop asks it of every
    // component many times per frame.
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool value);

    // Transform. Local values are relative to the parent.
    Vec3 localPosition{0, 0, 0};
    Quat localRotation{1, 0, 0, 0};
    Vec3 localScale{1, 1, 1};
    Vec3 Position() const;
    void SetPosition(Vec3 worldPos);
    Quat Rotation() const;
    void SetRotation(Quat worldRot);
    Vec3 EulerAngles() const { return EulerFromQuat(Rotation()); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(QuatFromEuler(degrees)); }
    Vec3 LocalEulerAngles() const { return EulerFromQuat(localRotation); }
    void SetLocalEulerAngles(Vec3 degrees) { localRotation = QuatFromEuler(degrees); }
    Vec3 LossyScale() const;
    Mat4 LocalToWorld() const;
    Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }

    // Components.
    template <class T, class... Args> T* AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    // Self first, then descendants depth first; inactive ones only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Life. A destroyed object is gone from the scene at once; its memory is freed at the end
    // of the frame, so callers holding a pointer may still ask IsAlive via a LifeToken.
    bool IsAlive() const { return !destroyed; }
    std::weak_ptr<void> LifeToken() const { return life; }
    World* GetWorld() const { return world; }

    static void Destroy(SceneObject* obj);

  private:
    friend class World;
    void AttachComponent(Component* c);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;
    void MarkDestroyed();
    // Sets activeInHierarchy from the own flag and the parent's, and passes a change down.
    void RefreshActivity();

    World* world = nullptr;
    SceneObject* parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children;
    std::vector<std::unique_ptr<Component>> components;
    bool activeSelf = true;
    bool activeInHierarchy = true; // activeSelf here and up every parent, and not destroyed
    bool destroyed = false;
    std::shared_ptr<int> life = std::make_shared<int>(0);
};

template <class T, class... Args> T* SceneObject::AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    raw->gameObject = this;
    components.push_back(std::move(c));
    AttachComponent(raw);
    return raw;
}

template <class T> T* SceneObject::GetComponent() const {
    for (auto& c : components)
        if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
}

template <class T> T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children)
        if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void SceneObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeSelf) return;
    for (auto& c : components)
        if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    for (auto& ch : children)
        ch->CollectInChildren(out, includeInactive);
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !ActiveInHierarchy()) return out;
    CollectInChildren(out, includeInactive);
    return out;
}
