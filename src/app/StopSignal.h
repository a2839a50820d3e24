// SIGTERM and SIGINT as a request to stop: every mode ends at its next frame or command, saves,
// and exits with 128 + the signal's number.
#pragma once

#include <streambuf>

namespace tess {

class StopSignal {
public:
    // Catches SIGTERM and SIGINT from here on (main only, before the game starts any thread).
    // The handler only notes the signal; a second one of the same kind ends the process at once,
    // for a save that hangs.
    static void install();
    // The signal that asked to stop, or 0.
    static int received();
    // Readable once a stop was asked (-1 before install): a wait on input can wait on it too.
    static int wakeFd();
    // Forgets a stop asked (for tests that send themselves one).
    static void reset();

    // A file descriptor read as a stream that ends when a stop is asked, even while it waits
    // for input (a script runner reading a pipe no one writes to any more).
    class Input : public std::streambuf {
    public:
        explicit Input(int fd) : fd_(fd) {}

    protected:
        int_type underflow() override;

    private:
        int fd_;
        char buffer_[4096];
    };
};

}  // namespace tess
