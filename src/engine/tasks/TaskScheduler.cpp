// Frame task bookkeeping. A task's coroutine frame is destroyed only while it is suspended,
// never from inside itself, so a task may hide or destroy its own object and carry on to its
// next wait.
#include "engine/tasks/TaskScheduler.h"

#include <algorithm>

#include "engine/Engine.h"

namespace eng {

void WaitSeconds::await_suspend(std::coroutine_handle<Task::promise_type> h) const {
    Engine& e = engine();
    auto& p = h.promise();
    p.wait = WaitKind::Seconds;
    p.until = e.time().time() + seconds;
    p.eligibleFrame = e.time().frameCount() + 1;
}

void EndOfFrame::await_suspend(std::coroutine_handle<Task::promise_type> h) const {
    Engine& e = engine();
    auto& p = h.promise();
    p.wait = WaitKind::EndOfFrame;
    p.eligibleFrame = e.time().frameCount() + (e.tasks().inEndOfFrame() ? 1 : 0);
}

namespace {
// A task whose object is being destroyed does not resume: its end comes with the object's.
bool ownerGoing(const auto& e) { return e.owner->gameObject().destroyed(); }
}  // namespace

TaskScheduler::~TaskScheduler() {
    for (auto& e : entries_)
        if (e.handle) e.handle.destroy();
}

void TaskScheduler::start(Component& owner, Task task) {
    auto h = task.release();
    if (!h) return;
    entries_.push_back({Ref<Component>(&owner), h, false, false});
    resumeEntry(entries_.size() - 1);
    if (depth_ == 0) sweep();
}

void TaskScheduler::stopAll(const Component& owner) {
    for (auto& e : entries_)
        if (e.owner.handle() == owner.handle()) e.cancelled = true;
    if (depth_ == 0) sweep();
}

std::size_t TaskScheduler::count() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
        return !e.cancelled && e.handle && !e.handle.done();
    }));
}

void TaskScheduler::resumeEntry(std::size_t i) {
    auto h = entries_[i].handle;
    entries_[i].running = true;
    h.promise().wait = WaitKind::None;
    ++depth_;
    h.resume();  // may start further tasks: entries_ may grow, so no references across this
    --depth_;
    entries_[i].running = false;
}

void TaskScheduler::resumeTimed(double now, unsigned long long frame) {
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (e.cancelled || !e.owner || e.handle.done() || ownerGoing(e)) continue;
        auto& p = e.handle.promise();
        if (p.wait == WaitKind::Seconds && frame >= p.eligibleFrame && now + 1e-6 >= p.until) resumeEntry(i);
    }
    sweep();
}

void TaskScheduler::resumeEndOfFrame(unsigned long long frame) {
    inEndOfFrame_ = true;
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (e.cancelled || !e.owner || e.handle.done() || ownerGoing(e)) continue;
        auto& p = e.handle.promise();
        if (p.wait == WaitKind::EndOfFrame && frame >= p.eligibleFrame) resumeEntry(i);
    }
    inEndOfFrame_ = false;
    sweep();
}

void TaskScheduler::sweep() {
    for (auto& e : entries_) {
        if (e.running) continue;
        if (e.cancelled || !e.owner || e.handle.done()) {
            e.handle.destroy();
            e.handle = {};
        }
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.handle; }),
                   entries_.end());
}

}  // namespace eng
