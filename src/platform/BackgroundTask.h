// A piece of work run away from the frame loop: on a worker thread where the target has threads,
// otherwise as the target's runner schedules it (the browser runs it between two frames).
// The work must touch only its own plain data; the main thread reads it once Done() is true.
#pragma once

#include <atomic>
#include <memory>
#include <thread>

#include "base/Callback.h"

class BackgroundTask {
  public:
    // Starts the work at once.
    static std::shared_ptr<BackgroundTask> Start(Callback<void()> work);
    ~BackgroundTask();
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    bool Done() const { return done.load(std::memory_order_acquire); }
    // Blocks until the work has finished (runs it here when the runner has not yet).
    void Wait();

    // How a target without threads runs work: it is handed a function to call once, later, on
    // the main thread. Unset: a worker thread per task.
    using Runner = Callback<void(Callback<void()> run)>;
    static void SetRunner(Runner runner);

  private:
    explicit BackgroundTask(Callback<void()> work);
    void RunOnce();

    Callback<void()> work;
    std::atomic<bool> claimed{false};
    std::atomic<bool> done{false};
    std::thread thread;
};
