// The worker of a store written behind its caller.
#include "engine/services/BackgroundWriter.h"

#include "engine/services/DataFile.h"

namespace eng {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// No worker: each put writes at once, in the caller.
#define TESS_NO_WORKER 1
// Puts file writes behind the caller: a single slot holds the next job, and a worker thread writes
// it while the caller goes on. put() fills the slot, run() empties it and adds the result to
// outcome_, and cancel(), flush() and take() hand that result back and clear it. One mutex guards
// slot, flags and outcome, and one condition variable wakes both the worker and those waiting for
// it. Without threads, put() does the write itself.
bool BackgroundWriter::available() { return false; }
BackgroundWriter::BackgroundWriter() = default;
BackgroundWriter::~BackgroundWriter() = default;
void BackgroundWriter::run() {}
#else
bool BackgroundWriter::available() { return true; }

BackgroundWriter::BackgroundWriter() : worker_([this] { run(); }) {}

BackgroundWriter::~BackgroundWriter() {
    {
        // Set under the lock, so the worker cannot check stop_, miss the notification and sleep
        // on.
        std::lock_guard lock(m_);
        stop_ = true;
    }
    cv_.notify_all();
    worker_.join();
}

void BackgroundWriter::run() {
    std::unique_lock lock(m_);
    for (;;) {
        cv_.wait(lock, [this] { return stop_ || pending_; });
        if (!pending_) return;  // stopping, and nothing left to write
        Job job = std::move(*pending_);
        pending_.reset();
        busy_ = true;
        lock.unlock();
        std::string error = DataFile::writeAtomically(job.path, job.make());
        lock.lock();
        busy_ = false;
        if (error.empty())
            ++outcome_.written;
        else
            outcome_.error = std::move(error);
        cv_.notify_all();
    }
}
#endif

void BackgroundWriter::put(std::string path, std::string bytes) {
    put(std::move(path), [bytes = std::move(bytes)]() mutable { return std::move(bytes); });
}

void BackgroundWriter::put(std::string path, std::function<std::string()> make) {
#ifdef TESS_NO_WORKER
    std::string error = DataFile::writeAtomically(path, make());
    std::lock_guard lock(m_);
    if (error.empty())
        ++outcome_.written;
    else
        outcome_.error = std::move(error);
#else
    {
        std::lock_guard lock(m_);
        pending_ = Job{std::move(path), std::move(make)};
    }
    cv_.notify_all();
#endif
}

BackgroundWriter::Outcome BackgroundWriter::takeLocked() {
    Outcome o = std::move(outcome_);
    outcome_ = {};
    return o;
}

BackgroundWriter::Outcome BackgroundWriter::cancel() {
    std::unique_lock lock(m_);
    pending_.reset();
    cv_.wait(lock, [this] { return !busy_; });
    return takeLocked();
}

BackgroundWriter::Outcome BackgroundWriter::flush() {
    std::unique_lock lock(m_);
    cv_.wait(lock, [this] { return !busy_ && !pending_; });
    return takeLocked();
}

BackgroundWriter::Outcome BackgroundWriter::take() {
    std::lock_guard lock(m_);
    return takeLocked();
}

}  // namespace eng
