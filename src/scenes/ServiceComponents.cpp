// The services object's components, linked before they wake.
#include "scenes/ServiceComponents.h"

#include "ads/AdSettings.h"
#include "ads/AdsManager.h"
#include "ads/TimeInterstitialShower.h"
#include "analytics/FacebookManager.h"
#include "analytics/Retention.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

void AddServiceComponents(SceneObject& services, const AdSettings& ads) {
    World& world = World::Current();
    world.BeginConstruction();
    // The retention day's stamp is written when Retention wakes, before any event can be sent.
    auto* retention = services.AddComponent<Retention>();
    auto* events = services.AddComponent<FacebookManager>();
    events->Retention = retention;
    services.AddComponent<AdsManager>()->Construct(ads);
    services.AddComponent<TimeInterstitialShower>()->interval = ads.interstitialInterval;
    world.EndConstruction();
}
