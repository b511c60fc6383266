// The app-event service the play events go to: initialised or not, initialise with a completion
// and an optional hide callback, app activations, and named events with a value and integer
// parameters in the order they were added.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Callback.h"
#include "platform/ContextSlot.h"

class EventQueue;

// One logged event as listeners see it.
struct AppEvent {
    std::string name;
    double value = 1.0;
    std::vector<std::pair<std::string, int>> params; // in the order they were added
};

class AppEventService {
  public:
    using Params = std::vector<std::pair<std::string, int>>;
    virtual ~AppEventService() = default;
    virtual bool IsInitialized() const = 0;
    // onInitComplete runs once initialisation has finished (successfully or not); onHide, when
    // given, is told whether the game is shown each time the service covers or uncovers it.
    virtual void Init(Callback<void()> onInitComplete, Callback<void(bool)> onHide = nullptr) = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(const std::string& name, std::optional<float> value,
                             const Params& params) = 0;
    // Moves the service on: runs completions that are due. The frame loop calls it.
    virtual void Poll() {}
    // Whether a Poll has work to do (the frame loop then keeps frames coming).
    virtual bool Busy() const { return false; }

    // The service of the current world, and listeners that hear every event it is given (tests,
    // the scenario runner); they belong to the world.
    static inline InstanceSlot<AppEventService> instance;
    static int AddListener(Callback<void(const AppEvent&)> listener);
    static void RemoveListener(int handle);

  protected:
    static void Notify(const AppEvent& event);
};

// Our own service: every event and activation goes into the durable event queue, which sends
// them to the collector. Initialisation finishes on the first Poll after Init, as a service's
// start-up would, so the game's completion callback runs from the frame loop.
class QueuedAppEvents : public AppEventService {
  public:
    explicit QueuedAppEvents(EventQueue& queue) : queue(queue) {}
    bool IsInitialized() const override { return initialized; }
    void Init(Callback<void()> onInitComplete, Callback<void(bool)> onHide = nullptr) override;
    void ActivateApp() override;
    void LogAppEvent(const std::string& name, std::optional<float> value,
                     const Params& params) override;
    void Poll() override;
    bool Busy() const override { return !pendingCompletions.empty(); }
    int activations = 0;

  private:
    EventQueue& queue;
    bool initialized = false;
    std::vector<Callback<void()>> pendingCompletions;
    Callback<void(bool)> hide;
};
