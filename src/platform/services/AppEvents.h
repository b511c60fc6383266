// The app-event service the play events go to: initialised or not, initialise with a completion
// and an optional hide callback, app activations, and named events with a value and integer
// parameters in the order they were added.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class EventQueue;

class AppEventService {
  public:
    using Params = std::vector<std::pair<std::string, int>>;
    virtual ~AppEventService() = default;
    virtual bool IsInitialized() const = 0;
    // onInitComplete runs once initialisation has finished (successfully or not); onHide, when
    // given, is told whether the game is shown each time the service covers or uncovers it.
    virtual void Init(std::function<void()> onInitComplete,
                      std::function<void(bool)> onHide = nullptr) = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(const std::string& name, std::optional<float> value,
                             const Params& params) = 0;
    // Moves the service on: runs completions that are due. The frame loop calls it.
    virtual void Poll() {}
};

// Our own service: every event and activation goes into the durable event queue, which sends
// them to the collector. Initialisation finishes on the first Poll after Init, as a service's
// start-up would, so the game's completion callback runs from the frame loop.
class QueuedAppEvents : public AppEventService {
  public:
    explicit QueuedAppEvents(EventQueue& queue) : queue(queue) {}
    bool IsInitialized() const override { return initialized; }
    void Init(std::function<void()> onInitComplete,
              std::function<void(bool)> onHide = nullptr) override;
    void ActivateApp() override;
    void LogAppEvent(const std::string& name, std::optional<float> value,
                     const Params& params) override;
    void Poll() override;
    // Listeners see every event as it is logged (tests, the scenario runner).
    std::function<void(const std::string& name, std::optional<float>, const Params&)> onEvent;
    int activations = 0;

  private:
    EventQueue& queue;
    bool initialized = false;
    std::vector<std::function<void()>> pendingCompletions;
    std::function<void(bool)> hide;
};
