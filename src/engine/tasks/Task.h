// Frame tasks: C++20 coroutines owned by a component, resumed by the engine between frames.
//
//   Task blink() { co_await WaitSeconds{0.5}; ...; co_await EndOfFrame{}; ... }
//   startTask(blink());
//
// A WaitSeconds never ends in the frame in which it began. An EndOfFrame wait ends in the
// end-of-frame phase of the current frame, or of the next one when it began in that phase.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace eng {

enum class WaitKind { None, Seconds, EndOfFrame };

struct Task {
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;
        unsigned long long eligibleFrame = 0;

        Task get_return_object() { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Task() = default;
    explicit Task(std::coroutine_handle<promise_type> h) : handle(h) {}
    Task(Task&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (handle) handle.destroy();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    ~Task() {
        if (handle) handle.destroy();
    }
    std::coroutine_handle<promise_type> release() { return std::exchange(handle, {}); }

    std::coroutine_handle<promise_type> handle;
};

// Suspends until `seconds` of frame time have passed, and at least until the next frame.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h) const;
    void await_resume() const noexcept {}
};

// Suspends until the end of the current frame, after drawing.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h) const;
    void await_resume() const noexcept {}
};

}  // namespace eng
