// Start-up and activations of the app-event service, and the five play events.
#include "analytics/FacebookManager.h"

#include "analytics/Retention.h"
#include "base/Log.h"
#include "platform/Time.h"
#include "platform/services/AppEvents.h"

// Reports app activations and play events to the app-event service. At start and on each resume
// the service is activated at once if it is ready; otherwise it is initialised with a callback
// that activates it. The event methods all go through Send, which adds the retention day and drops
// the event when there is no service.
void FacebookManager::Awake() {
    if (AppEventService* service = AppEventService::instance) {
        if (service->IsInitialized())
            service->ActivateApp();
        else
            service->Init(InitCallback, OnHideUnity);
    }
    if (!instance) instance = this;
}

void FacebookManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void FacebookManager::InitCallback() {
    AppEventService* service = AppEventService::instance;
    if (service && service->IsInitialized())
        service->ActivateApp();
    else
        Log::Info("Failed to Initialize the Facebook SDK");
}

void FacebookManager::OnHideUnity(bool isGameShown) {
    // Play stops while the service's own screen covers the game.
    Time::timeScale = isGameShown ? 1.0 : 0.0;
}

// Only the return to the game matters; going into the pause does nothing.
void FacebookManager::OnApplicationPause(bool paused) {
    if (paused) return;
    AppEventService* service = AppEventService::instance;
    if (!service) return;
    if (service->IsInitialized()) {
        service->ActivateApp();
        return;
    }
    if (!activateOnInit)
        activateOnInit = [] {
            if (AppEventService* s = AppEventService::instance) s->ActivateApp();
        };
    service->Init(activateOnInit);
}

void FacebookManager::Send(const char* name,
                           std::initializer_list<std::pair<const char*, int>> rest) {
    AppEventService::Params params;
    // The day goes first and the event's own parameters follow in the order given: TryStage(7) on
    // day 3 sends retention 3, then stage 7. A value of -1 means the day is unknown, either
    // because no Retention is linked or because its stamp could not be read.
    params.emplace_back("retention", Retention ? Retention->Day() : -1);
    for (const auto& [key, value] : rest)
        params.emplace_back(key, value);
    if (AppEventService* service = AppEventService::instance)
        service->LogAppEvent(name, 1.0f, params);
}

void FacebookManager::Launch() {
    Send("launch", {});
}

void FacebookManager::TryStage(int stageNum) {
    Send("try", {{"stage", stageNum}});
}

void FacebookManager::ClearStage(int stageNum) {
    Send("clear", {{"stage", stageNum}});
}

void FacebookManager::Ads_IS(int stageNum, int IS_totalCount) {
    Send("Ads_IS", {{"stage", stageNum}, {"IS_totalCount", IS_totalCount}});
}

void FacebookManager::Ads_RV(int stageNum, int RV_totalCount) {
    Send("Ads_RV", {{"stage", stageNum}, {"RV_totalCount", RV_totalCount}});
}
