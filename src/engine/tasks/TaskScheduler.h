// Keeps the frame tasks of all components and resumes them in the frame's phases.
#pragma once

#include <coroutine>
#include <vector>

#include "engine/core/Component.h"
#include "engine/tasks/Task.h"

namespace eng {

class TaskScheduler {
public:
    ~TaskScheduler();
    void start(Component& owner, Task task);
    void stopAll(const Component& owner);
    std::size_t count() const;

    // Engine internals: the phase that resumes second-waits, and the end-of-frame phase.
    void resumeTimed(double now, unsigned long long frame);
    void resumeEndOfFrame(unsigned long long frame);
    bool inEndOfFrame() const { return inEndOfFrame_; }

private:
    struct Entry {
        Ref<Component> owner;
        std::coroutine_handle<Task::promise_type> handle;
        bool cancelled = false;
        bool running = false;
    };
    void resumeEntry(std::size_t i);
    void sweep();
    std::vector<Entry> entries_;
    bool inEndOfFrame_ = false;
    int depth_ = 0;
};

}  // namespace eng
