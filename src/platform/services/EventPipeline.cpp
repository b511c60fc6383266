// Polling the event pipeline, and how soon it needs polling again.
#include "platform/services/EventPipeline.h"

#include <algorithm>

EventPipeline::EventPipeline(std::unique_ptr<EventStore> store, HttpClient* http,
                             EventQueueSettings settings)
    : queue(std::move(store), http, settings), service(queue),
      sending(http && !settings.collectorUrl.empty()) {}

double EventPipeline::Poll(double now) {
    service.Poll();
    queue.Poll(now);
    if (service.Busy()) return 0;
    if (!sending || queue.Size() == 0 || queue.Sending())
        return -1; // the client wakes for an answer
    return std::max(0.0, queue.NextAttemptAt() - now);
}
