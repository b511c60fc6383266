// Routines: coroutines owned by a component that resume after a wait (next frame, end of the
// frame, a number of seconds, or a condition). Stopped with their owner.
#pragma once

#include <utility>

#if __has_include(<coroutine>)
#include <coroutine>
namespace coro = std;
#else
#include <experimental/coroutine> // the web toolchain's libc++ has only this one

#include "base/Callback.h"
namespace coro = std::experimental;
#endif

enum class RoutineWait { None, NextFrame, EndOfFrame, Seconds, Until };

// An exception that escapes a routine is a bug in the game: it is logged at error level and
// the program ends (std::abort), rather than the routine silently stopping half way.
[[noreturn]] void RoutineEscaped();

class Routine {
  public:
    struct promise_type {
        RoutineWait wait = RoutineWait::None;
        double resumeAt = 0; // Seconds: scaled game time
        long waitFrame = 0;  // NextFrame: frame in which the wait began
        Callback<bool()> until;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { RoutineEscaped(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool Done() const { return !handle || handle.done(); }
    void Resume() {
        if (!Done()) {
            handle.promise().wait = RoutineWait::None;
            handle.resume();
        }
    }
    promise_type& Promise() { return handle.promise(); }

  private:
    void Reset() {
        if (handle) handle.destroy();
        handle = {};
    }
    Handle handle{};
};

// Awaitables. They only record the wait; the world's scheduler resumes the routine.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = RoutineWait::EndOfFrame;
    }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    Callback<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = RoutineWait::Until;
        h.promise().until = condition;
    }
    void await_resume() const noexcept {}
};
