// Template copies: built inside a construction scope, so every part is set before anything wakes.
#include "platform/Prefab.h"

#include "platform/SceneObject.h"
#include "platform/World.h"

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
    obj->SetPosition(position);
    obj->SetRotation(rotation);
    w.EndConstruction();
    return obj;
}
