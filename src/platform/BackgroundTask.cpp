// Worker threads for background work, or the target's own runner where it has no threads.
#include "platform/BackgroundTask.h"

namespace {
BackgroundTask::Runner& TheRunner() {
    static BackgroundTask::Runner runner;
    return runner;
}
} // namespace

BackgroundTask::BackgroundTask(Callback<void()> w) : work(std::move(w)) {}

std::shared_ptr<BackgroundTask> BackgroundTask::Start(Callback<void()> work) {
    std::shared_ptr<BackgroundTask> task(new BackgroundTask(std::move(work)));
    if (Runner& runner = TheRunner()) {
        std::weak_ptr<BackgroundTask> weak = task;
        runner([weak] {
            if (auto t = weak.lock()) t->RunOnce();
        });
    } else {
        task->thread = std::thread([t = task.get()] { t->RunOnce(); });
    }
    return task;
}

BackgroundTask::~BackgroundTask() {
    if (thread.joinable()) thread.join();
}

void BackgroundTask::RunOnce() {
    if (claimed.exchange(true)) return;
    work();
    done.store(true, std::memory_order_release);
}

void BackgroundTask::Wait() {
    if (thread.joinable()) {
        thread.join();
        return;
    }
    RunOnce(); // a runner that has not come round to it yet
}

void BackgroundTask::SetRunner(Runner runner) {
    TheRunner() = std::move(runner);
}
