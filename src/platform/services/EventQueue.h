// The app-event pipeline: every event is put in a durable queue the moment it is logged, and
// sent in batches to a collector when one is configured, retried with back-off. The queue is
// bounded (the oldest events go first, and are counted); nothing here ever waits on the network
// or blocks a frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/JsonObjectWriter.h"
#include "platform/services/Http.h"

// Where queued events live between runs: one JSON object per line.
class EventStore {
  public:
    virtual ~EventStore() = default;
    // Every complete line stored, oldest first.
    virtual std::vector<std::string> Load() = 0;
    // Adds one line; returns only once it would survive a crash.
    virtual bool Append(const std::string& line) = 0;
    // Replaces every line at once (after a batch was delivered, or the oldest were dropped).
    virtual bool Replace(const std::vector<std::string>& lines) = 0;
};

class MemoryEventStore : public EventStore {
  public:
    std::vector<std::string> Load() override { return lines; }
    bool Append(const std::string& line) override;
    bool Replace(const std::vector<std::string>& all) override;
    std::vector<std::string> lines;
};

// A JSON-lines file: appends are synced to disk one by one; a torn last line (the process died
// while writing it) is left out when loading, since its event had not been logged yet, and cut
// off the file so that the next append starts a line of its own.
class FileEventStore : public EventStore {
  public:
    explicit FileEventStore(std::string path);
    std::vector<std::string> Load() override;
    bool Append(const std::string& line) override;
    bool Replace(const std::vector<std::string>& lines) override;
    const std::string& Path() const { return path; }

  private:
    std::string path;
};

struct EventQueueSettings {
    std::string collectorUrl; // empty: events are only kept
    size_t capacity = 10'000; // events kept at the most
    size_t batchSize = 50;    // events per POST
    double firstRetrySeconds = 1;
    double maxRetrySeconds = 300;
};

class EventQueue {
  public:
    EventQueue(std::unique_ptr<EventStore> store, HttpClient* http, EventQueueSettings settings);

    // Queues one event: name, value and parameters in the order they were added.
    void Log(const std::string& name, double value, const JsonObjectWriter& params);
    // Starts the next batch when it is due; now is real seconds, for the back-off.
    void Poll(double now);

    size_t Size() const { return queue.size(); }
    uint64_t Dropped() const { return dropped; }
    uint64_t Sent() const { return sent; }
    double NextAttemptAt() const { return nextAttempt; }
    bool Sending() const { return inFlight > 0; }

  private:
    void DropOldest();

    std::unique_ptr<EventStore> store;
    HttpClient* http;
    EventQueueSettings settings;
    std::vector<std::string> queue;
    uint64_t dropped = 0, sent = 0;
    size_t inFlight = 0; // events of the batch being posted (the oldest ones)
    double nextAttempt = 0;
    double retryDelay = 0;
    double clock = 0; // the latest time given to Poll
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
