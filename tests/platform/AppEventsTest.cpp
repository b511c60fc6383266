// Our app-event service over the event queue: initialisation finishes from the frame loop, and
// events reach the queue with their value and parameters in order.
#include <gtest/gtest.h>

#include "platform/services/AppEvents.h"
#include "platform/services/EventQueue.h"

namespace {
TEST(QueuedAppEvents, InitialisationCompletesOnTheNextPollOnce) {
    auto* store = new MemoryEventStore;
    EventQueue queue(std::unique_ptr<EventStore>(store), nullptr, {});
    QueuedAppEvents service(queue);
    int completions = 0;
    service.Init([&] { ++completions; });
    EXPECT_FALSE(service.IsInitialized());
    EXPECT_EQ(completions, 0);
    service.Poll();
    EXPECT_TRUE(service.IsInitialized());
    service.Poll();
    EXPECT_EQ(completions, 1);
}

TEST(QueuedAppEvents, EventsAndActivationsGoIntoTheQueueInOrder) {
    auto* store = new MemoryEventStore;
    EventQueue queue(std::unique_ptr<EventStore>(store), nullptr, {});
    QueuedAppEvents service(queue);
    service.ActivateApp();
    service.LogAppEvent("Ads_RV", 1.0f, {{"retention", 3}, {"stage", 12}, {"RV_totalCount", 2}});
    ASSERT_EQ(store->lines.size(), 2u);
    EXPECT_EQ(store->lines[0], R"({"name":"activate_app","value":0.0,"params":{}})");
    EXPECT_EQ(
        store->lines[1],
        R"({"name":"Ads_RV","value":1.0,"params":{"retention":3,"stage":12,"RV_totalCount":2}})");
    EXPECT_EQ(service.activations, 1);
}
} // namespace
