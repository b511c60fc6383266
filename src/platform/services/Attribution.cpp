// Tracked attribution events go into the event pipeline under their name, never their token.
#include "platform/services/Attribution.h"

#include "platform/services/EventQueue.h"

void QueuedAttribution::TrackEvent(const AttributionEvent& event) {
    auto it = names.find(event.token);
    const std::string name = it == names.end() ? "unknown" : it->second;
    if (queue) queue->Log("attribution", 1.0, JsonObjectWriter().Field("event", name));
    if (onTrack) onTrack(name);
}
