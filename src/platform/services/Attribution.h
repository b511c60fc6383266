// The attribution service: events built from 6-character tokens, and tracking them. Our backend
// puts each tracked event into the app-event pipeline, named by what it stands for (the token
// itself is never written out).
#pragma once

#include <map>
#include <string>

#include "base/Callback.h"
#include "platform/ContextSlot.h"

class EventQueue;

struct AttributionEvent {
    std::string token;
};

class AttributionService {
  public:
    virtual ~AttributionService() = default;
    static inline InstanceSlot<AttributionService> instance;
    virtual AttributionEvent MakeEvent(const std::string& token) { return {token}; }
    virtual void TrackEvent(const AttributionEvent& event) = 0;
};

class QueuedAttribution : public AttributionService {
  public:
    // names: token -> the event's name in the pipeline ("is", "rv"); queue may be null (events
    // are then only reported to onTrack).
    QueuedAttribution(EventQueue* queue, std::map<std::string, std::string> names)
        : queue(queue), names(std::move(names)) {}
    void TrackEvent(const AttributionEvent& event) override;
    void SetQueue(EventQueue* q) { queue = q; }
    // Told the name of each tracked event (tests, the scenario runner).
    Callback<void(const std::string& name)> onTrack;

  private:
    EventQueue* queue;
    std::map<std::string, std::string> names;
};
