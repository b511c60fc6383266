// The play events: starts the app-event service, reports app activations, and sends "launch",
// "try", "clear", "Ads_IS" and "Ads_RV", each with the retention day as its first parameter.
#pragma once

#include "base/Callback.h"
#include "platform/Component.h"
#include "platform/ContextSlot.h"

class Retention;

class FacebookManager : public Component {
  public:
    static inline InstanceSlot<FacebookManager> instance;
    // The day source; the scene that makes this component links it.
    class Retention* Retention = nullptr;

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    void Launch();
    void TryStage(int stageNum);
    void ClearStage(int stageNum);
    void Ads_IS(int stageNum, int IS_totalCount);
    void Ads_RV(int stageNum, int RV_totalCount);

    // The service's answers.
    static void InitCallback();
    static void OnHideUnity(bool isGameShown);

  private:
    void Send(const char* name, std::initializer_list<std::pair<const char*, int>> rest);
    // The resume path's completion, made once and reused.
    Callback<void()> activateOnInit;
};
