// Scene graph nodes: hierarchy, active flag, transform and destruction.
#include "platform/SceneObject.h"

#include <algorithm>
#include <cassert>

#include "platform/World.h"

// Each node owns its children and components and points back to its parent, while the world owns
// the roots. World position, rotation and scale are not stored: they are computed up the parent
// chain on each call, and the setters convert world values back to local ones. Activity is cached
// instead, so a change of flag or parent is pushed down the subtree. Destruction marks the whole
// subtree first, then detaches the node and hands its ownership to the world.
SceneObject::SceneObject(std::string _name) : name(std::move(_name)) {}
SceneObject::~SceneObject() = default;

SceneObject* SceneObject::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children[static_cast<size_t>(index)].get();
}

SceneObject* SceneObject::CreateChild(std::string childName) {
    auto child = std::make_unique<SceneObject>(std::move(childName));
    child->world = world;
    child->parent = this;
    child->activeInHierarchy = activeInHierarchy;
    children.push_back(std::move(child));
    return children.back().get();
}

int SceneObject::SiblingIndex() const {
    if (!parent) return 0;
    for (int i = 0; i < parent->ChildCount(); ++i)
        if (parent->children[static_cast<size_t>(i)].get() == this) return i;
    return -1;
}

void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
    if (newParent == parent || newParent == this) return;
    // The world pose must be read before the parent changes, as Position and Rotation go through
    // the parent.
    Vec3 pos = Position();
    Quat rot = Rotation();
    std::unique_ptr<SceneObject> self;
    if (parent) {
        auto& sibs = parent->children;
        auto it = std::find_if(sibs.begin(), sibs.end(), [&](auto& p) { return p.get() == this; });
        assert(it != sibs.end() && "a child must be listed under its parent");
        self = std::move(*it);
        sibs.erase(it);
    } else {
        self = world->DetachRoot(this);
    }
    parent = newParent;
    if (newParent)
        newParent->children.push_back(std::move(self));
    else
        world->AdoptRoot(std::move(self));
    // Only position and rotation are restored; localScale stays, so the world scale can change
    // under a scaled parent.
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
    }
    RefreshActivity();
}

SceneObject* SceneObject::Find(std::string_view childName) {
    if (name == childName) return this;
    for (auto& ch : children)
        if (auto* f = ch->Find(childName)) return f;
    return nullptr;
}

void SceneObject::RefreshActivity() {
    const bool now = activeSelf && !destroyed && (!parent || parent->activeInHierarchy);
    if (now == activeInHierarchy) return; // the children already agree with an unchanged parent
    activeInHierarchy = now;
    for (auto& ch : children)
        ch->RefreshActivity();
}

void SceneObject::SetActive(bool value) {
    if (activeSelf == value) return;
    activeSelf = value;
    RefreshActivity();
    // Under an inactive parent the object stays inactive, so nothing is woken here.
    if (value && world && ActiveInHierarchy()) world->WakeTree(this);
}

Mat4 SceneObject::LocalToWorld() const {
    // Applied right to left: scale, then rotation, then translation.
    Mat4 local = glm::translate(Mat4(1), localPosition) * glm::mat4_cast(localRotation) *
                 glm::scale(Mat4(1), localScale);
    return parent ? parent->LocalToWorld() * local : local;
}

Vec3 SceneObject::Position() const {
    if (!parent) return localPosition;
    return Vec3(parent->LocalToWorld() * Vec4(localPosition, 1));
}

void SceneObject::SetPosition(Vec3 worldPos) {
    if (!parent) {
        localPosition = worldPos;
        return;
    }
    // With an unrotated, unscaled parent at (5,0,0), the world point (7,0,0) is stored as (2,0,0).
    localPosition = Vec3(glm::inverse(parent->LocalToWorld()) * Vec4(worldPos, 1));
}

Quat SceneObject::Rotation() const {
    return parent ? parent->Rotation() * localRotation : localRotation;
}

void SceneObject::SetRotation(Quat worldRot) {
    // Solves parent * local = world for local.
    localRotation = parent ? glm::inverse(parent->Rotation()) * worldRot : worldRot;
}

Vec3 SceneObject::LossyScale() const {
    return parent ? parent->LossyScale() * localScale : localScale;
}

void SceneObject::AttachComponent(Component* c) {
    if (world) world->OnComponentAdded(c);
}

void SceneObject::MarkDestroyed() {
    if (destroyed) return;
    destroyed = true;
    activeInHierarchy = false;
    for (auto& ch : children)
        ch->MarkDestroyed();
    for (auto& c : components) {
        // Children have already been through this, and IsAlive is already false here. A component
        // that never awoke gets no OnDestroy.
        if (c->awoken && !c->destroyed) c->OnDestroy();
        c->destroyed = true;
        if (world) world->OnComponentDestroyed(c.get());
    }
    // Expires the tokens handed out by LifeToken, which is how tweens notice that their object is
    // gone.
    life.reset();
}

void SceneObject::Destroy(SceneObject* obj) {
    if (!obj || obj->destroyed) return;
    obj->MarkDestroyed();
    World* w = obj->world;
    std::unique_ptr<SceneObject> owned;
    if (obj->parent) {
        auto& sibs = obj->parent->children;
        auto it = std::find_if(sibs.begin(), sibs.end(), [&](auto& p) { return p.get() == obj; });
        if (it != sibs.end()) {
            owned = std::move(*it);
            sibs.erase(it);
        }
    } else if (w) {
        owned = w->DetachRoot(obj);
    }
    // The world takes ownership, so the memory outlives this call.
    if (w && owned) w->OnObjectDestroyed(std::move(owned));
}
