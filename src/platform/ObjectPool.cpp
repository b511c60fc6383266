// Template copies and pooling. Pooled copies are scene objects too, so they go with their scene.
#include "platform/ObjectPool.h"

#include <algorithm>

#include "platform/SceneObject.h"
#include "platform/World.h"

// Builds objects from templates and recycles returned ones through a single static list shared by
// all callers. Get prefers a returned object whose name equals the template's and instantiates a
// new one otherwise. Return only deactivates the object and lists it, so its state carries over to
// the next user.
SceneObject* Prefab::Instantiate(SceneObject* parent) const {
    World& w = World::Current();
    w.BeginConstruction();
    SceneObject* obj = w.CreateObject(name, parent);
    if (build) build(*obj);
    w.EndConstruction();
    return obj;
}

SceneObject* Prefab::Instantiate(Vec3 position, Quat rotation, SceneObject* parent) const {
    World& w = World::Current();
    w.BeginConstruction();
    SceneObject* obj = w.CreateObject(name, parent);
    if (build) build(*obj);
    // Placed after build, so the requested position and rotation win over whatever the builder
    // set.
    obj->SetPosition(position);
    obj->SetRotation(rotation);
    w.EndConstruction();
    return obj;
}

namespace {
struct PoolEntry {
    std::string prefab;
    // Expires with the object, which tells when obj must no longer be followed.
    std::weak_ptr<void> life;
    SceneObject* obj;
};
std::vector<PoolEntry>& Returned() {
    static std::vector<PoolEntry> pool;
    return pool;
}
} // namespace

SceneObject* ObjectPool::Get(const Prefab& prefab, SceneObject* parent) {
    auto& pool = Returned();
    // Dead entries go first, so the search below never hands out a dangling pointer.
    pool.erase(std::remove_if(pool.begin(), pool.end(), [](auto& e) { return e.life.expired(); }),
               pool.end());
    for (auto it = pool.begin(); it != pool.end(); ++it) {
        if (it->prefab != prefab.Name()) continue;
        SceneObject* obj = it->obj;
        pool.erase(it);
        obj->SetParent(parent, false);
        obj->SetActive(true);
        return obj;
    }
    return prefab.Instantiate(parent);
}

void ObjectPool::Return(SceneObject* obj) {
    if (!obj || !obj->IsAlive()) return;
    // The object keeps its parent while it waits; Get assigns the new one.
    obj->SetActive(false);
    Returned().push_back({obj->name, obj->LifeToken(), obj});
}
