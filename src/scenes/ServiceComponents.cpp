// The services object's components, linked before they wake.
#include "scenes/ServiceComponents.h"

#include "analytics/FacebookManager.h"
#include "analytics/Retention.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

void AddServiceComponents(SceneObject& services) {
    World& world = World::Current();
    world.BeginConstruction();
    // The retention day's stamp is written when Retention wakes, before any event can be sent.
    auto* retention = services.AddComponent<Retention>();
    auto* events = services.AddComponent<FacebookManager>();
    events->Retention = retention;
    world.EndConstruction();
}
