// Play events the board reports. The analytics component implements this; until it exists,
// RecordedPlayEvents stands in and hands every event to listeners (tests, the scenario runner).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/ContextSlot.h"

struct AppEvent {
    std::string name;
    double value = 1.0;
    std::vector<std::pair<std::string, int>> params; // in the order they were added
};

class PlayEvents {
  public:
    virtual ~PlayEvents() = default;
    static inline InstanceSlot<PlayEvents> instance;
    virtual void TryStage(int stageNum) = 0;
    virtual void ClearStage(int stageNum) = 0;
    virtual void Ads_IS(int stageNum, int IS_totalCount) = 0;
    virtual void Ads_RV(int stageNum, int RV_totalCount) = 0;

    static int AddListener(std::function<void(const AppEvent&)> fn);
    static void RemoveListener(int handle);

  protected:
    static void Notify(const AppEvent& e);
};

class RecordedPlayEvents : public PlayEvents {
  public:
    std::vector<AppEvent> events;
    void TryStage(int stageNum) override { Record({"try", 1.0, {{"stage", stageNum}}}); }
    void ClearStage(int stageNum) override { Record({"clear", 1.0, {{"stage", stageNum}}}); }
    void Ads_IS(int stageNum, int total) override {
        Record({"Ads_IS", 1.0, {{"stage", stageNum}, {"IS_totalCount", total}}});
    }
    void Ads_RV(int stageNum, int total) override {
        Record({"Ads_RV", 1.0, {{"stage", stageNum}, {"RV_totalCount", total}}});
    }

  private:
    void Record(AppEvent e) {
        events.push_back(e);
        Notify(e);
    }
};
