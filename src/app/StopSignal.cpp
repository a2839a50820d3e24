// The stop request: an atomic flag and a pipe, both safe to touch from a signal handler.
#include "app/StopSignal.h"

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

namespace tess {
namespace {

std::atomic<int> stopSignal{0};
int wakePipe[2] = {-1, -1};

extern "C" void onStopSignal(int sig) {
    const int saved = errno;
    int none = 0;
    stopSignal.compare_exchange_strong(none, sig);
    if (wakePipe[1] >= 0) {
        const char byte = 1;
        // The pipe is non-blocking: a full one is already readable.
        [[maybe_unused]] ssize_t n = ::write(wakePipe[1], &byte, 1);
    }
    errno = saved;
}

}  // namespace

void StopSignal::install() {
#ifndef __EMSCRIPTEN__
    if (wakePipe[0] < 0 && ::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe[0] = wakePipe[1] = -1;
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    // No SA_RESTART needed: nothing waits on a call the signal would cut short except through
    // the pipe. The handler is reset after its first call, so a second signal ends the process.
    sa.sa_flags = static_cast<int>(SA_RESETHAND);
    for (int sig : {SIGTERM, SIGINT}) ::sigaction(sig, &sa, nullptr);
#endif
}

int StopSignal::received() { return stopSignal.load(); }

int StopSignal::wakeFd() { return wakePipe[0]; }

void StopSignal::reset() {
    stopSignal.store(0);
    char drain[64];
    if (wakePipe[0] >= 0)
        while (::read(wakePipe[0], drain, sizeof drain) > 0) {
        }
}

StopSignal::Input::int_type StopSignal::Input::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    for (;;) {
        if (received()) return traits_type::eof();
        pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeFd(), POLLIN, 0}};
        const int n = ::poll(fds, wakeFd() >= 0 ? 2 : 1, -1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || fds[1].revents != 0) return traits_type::eof();
        const ssize_t got = ::read(fd_, buffer_, sizeof buffer_);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) return traits_type::eof();
        setg(buffer_, buffer_, buffer_ + got);
        return traits_type::to_int_type(*gptr());
    }
}

}  // namespace tess
