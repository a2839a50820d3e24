// Writes one file on a worker thread, newest contents first, for a store written at every move.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace eng {

// put() hands bytes over and returns at once; bytes handed over before the worker took the
// previous ones replace them. So a caller faster than the disk never waits, and the file always
// ends with the newest contents. Each write is DataFile::writeAtomically.
class BackgroundWriter {
public:
    // What the worker did since the last call that answered an Outcome.
    struct Outcome {
        int written = 0;
        std::string error;  // the last failure, if any
    };

    BackgroundWriter();
    // Writes what is still pending, then stops.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    void put(std::string path, std::string bytes);
    // The bytes are made by `make` on the worker, and only if no newer put replaced it first:
    // a caller whose bytes cost more to make than to hand over (a sealed store) pays for a copy.
    void put(std::string path, std::function<std::string()> make);
    // Drops what is pending and waits for a write in flight, so the file can be moved or removed.
    Outcome cancel();
    // Waits until everything handed over is on the disk or has failed.
    Outcome flush();
    // Without waiting.
    Outcome take();

    // False where the platform has no threads (a web build without them): write in the caller.
    static bool available();

private:
    void run();
    Outcome takeLocked();

    std::mutex m_;
    std::condition_variable cv_;
    struct Job {
        std::string path;
        std::function<std::string()> make;
    };
    std::optional<Job> pending_;
    bool busy_ = false;
    [[maybe_unused]] bool stop_ = false;  // only a build with threads has a worker to stop
    Outcome outcome_;
    std::thread worker_;
};

}  // namespace eng
