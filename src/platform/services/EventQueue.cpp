// The event queue's bookkeeping and its two stores.
#include "platform/services/EventQueue.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "base/JsonReader.h"
#include "base/Log.h"
#include "base/TextFile.h"
#include "platform/DurableFile.h"

// Keeps logged events in memory and in a store side by side, and posts them to the collector in
// batches, oldest first. Log adds to both; Poll starts a post when none is under way and the
// back-off has passed. The answer's callback then either removes the batch from both or sets the
// next attempt time. The file store keeps one JSON object per line, appending single events and
// rewriting the whole file when events are removed.
bool MemoryEventStore::Append(const std::string& line) {
    lines.push_back(line);
    return true;
}

bool MemoryEventStore::Replace(const std::vector<std::string>& all) {
    lines = all;
    return true;
}

FileEventStore::FileEventStore(std::string p) : path(std::move(p)) {}

std::vector<std::string> FileEventStore::Load() {
    std::vector<std::string> lines;
    std::string text;
    // A file that cannot be read, as on a first run, counts as an empty queue.
    if (!ReadTextFile(path, text)) return lines;
    size_t start = 0;
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
        std::string line = text.substr(start, nl - start);
        if (IsJsonText(line))
            lines.push_back(std::move(line));
        else
            Log::Error("Event queue: a damaged line " + std::to_string(lines.size() + 1) + " of " +
                       path + " is left out");
    }
    // A last line without its newline was still being written when the process died: its event
    // had not been logged yet. It is cut off, or the next append would join onto it and turn a
    // logged event into a damaged line.
    if (start < text.size() && ::truncate(path.c_str(), static_cast<off_t>(start)) != 0)
        Log::Error("Event queue: cannot cut the unfinished last line off " + path);
    return lines;
}

bool FileEventStore::Append(const std::string& line) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // True means the line has been synced to disk, not merely handed to the system.
    bool ok = WriteAll(fd, line + "\n") && ::fdatasync(fd) == 0;
    ::close(fd);
    return ok;
}

bool FileEventStore::Replace(const std::vector<std::string>& lines) {
    std::string bytes, error;
    for (const auto& l : lines)
        bytes += l + "\n";
    std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name has no parent folder, so the current one is named instead.
    return WriteFileAtomic(folder.empty() ? "." : folder, path, bytes, error);
}

EventQueue::EventQueue(std::unique_ptr<EventStore> s, HttpClient* h, EventQueueSettings set)
    : store(std::move(s)), http(h), settings(std::move(set)) {
    queue = store->Load();
    if (queue.size() > settings.capacity) {
        dropped += queue.size() - settings.capacity;
        // The oldest events go: 1003 loaded with a capacity of 1000 loses the first 3, and the
        // store is rewritten to match.
        queue.erase(queue.begin(), queue.end() - static_cast<long>(settings.capacity));
        store->Replace(queue);
    }
}

void EventQueue::Log(const std::string& name, double value, const JsonObjectWriter& params) {
    std::string line = JsonObjectWriter()
                           .Field("name", name)
                           .Field("value", value)
                           .Raw("params", params.Text())
                           .Text();
    // Room is made before the new event joins the queue. DropOldest rewrites the store from the
    // queue, so the other order would store the event twice, once there and once by Append.
    if (queue.size() >= settings.capacity) DropOldest();
    queue.push_back(line);
    if (!store->Append(line)) Log::Error("Event queue: cannot store the event \"" + name + "\"");
}

void EventQueue::DropOldest() {
    // The batch in flight is not dropped under the sender; the next oldest goes instead.
    size_t at = std::min(inFlight, queue.size() - 1);
    queue.erase(queue.begin() + static_cast<long>(at));
    ++dropped;
    store->Replace(queue);
}

void EventQueue::Poll(double now) {
    // Kept for the post's callback, which has no time of its own and counts the back-off from the
    // latest Poll.
    clock = now;
    if (!http || settings.collectorUrl.empty() || inFlight > 0 || queue.empty()) return;
    if (now < nextAttempt) return;
    size_t n = std::min(settings.batchSize, queue.size());
    std::string body = "[";
    // Each entry is already a JSON object, so joining them with commas gives a valid array.
    for (size_t i = 0; i < n; ++i)
        body += (i ? "," : "") + queue[i];
    body += "]";
    // Set before posting, so the callback finds the right count even if it runs inside Post. While
    // it is above 0 no second batch starts.
    inFlight = n;
    // The callback may outlive the queue; it checks this before touching any member through this.
    std::weak_ptr<bool> alive = this->alive;
    http->Post(settings.collectorUrl, std::move(body), "application/json",
               [this, alive](const HttpResult& r) {
                   if (alive.expired()) return; // the queue went first (end of the run)
                   size_t n = inFlight;
                   inFlight = 0;
                   if (r.networkError || r.httpError) {
                       // The delay doubles up to the limit: with a first retry of 5 and a maximum
                       // of 60 it goes 5, 10, 20, 40, 60. The batch stays queued, and a success
                       // resets the delay to 0.
                       retryDelay = retryDelay == 0
                                        ? settings.firstRetrySeconds
                                        : std::min(retryDelay * 2, settings.maxRetrySeconds);
                       nextAttempt = clock + retryDelay;
                       return;
                   }
                   retryDelay = 0;
                   // Events logged during the post were added at the back, so the delivered batch
                   // is still the first n.
                   queue.erase(queue.begin(), queue.begin() + static_cast<long>(n));
                   sent += n;
                   store->Replace(queue);
               });
}
