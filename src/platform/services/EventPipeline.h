// The app-event service's backend as one piece: the durable queue in its store, our service on
// top of it, and the collector it sends to. The frame loop polls it; it never waits.
#pragma once

#include <memory>

#include "platform/services/AppEvents.h"
#include "platform/services/EventQueue.h"

class EventPipeline {
  public:
    // http may be null (events are then only kept); an empty collector URL also only keeps them.
    EventPipeline(std::unique_ptr<EventStore> store, HttpClient* http, EventQueueSettings settings);

    AppEventService& Service() { return service; }
    EventQueue& Queue() { return queue; }

    // Moves the service and the queue on (now: real seconds, for the back-off), and answers how
    // soon it wants the next poll: 0 at once, seconds, or -1 when only a new event needs one.
    double Poll(double now);

  private:
    EventQueue queue;
    QueuedAppEvents service;
    bool sending; // a collector is configured and reachable through a client
};
