// The game as a separate process, for tests that kill it: started with arguments, spoken to
// through the script runner over pipes, killed with SIGKILL or closed like any program.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tess::testing {

class ChildGame {
public:
    // Starts the game executable with `args`; its standard error goes to `errorFile`.
    ChildGame(const std::vector<std::string>& args, const std::string& errorFile) {
        // A write to a game that died must fail, not end the test.
        ::signal(SIGPIPE, SIG_IGN);
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, in[0], 0);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_addopen(&fa, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        std::vector<std::string> all{TESSARINE_EXE};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
        ::close(in[0]);
        ::close(out[1]);
        toChild_ = in[1];
        fromChild_ = out[0];
    }
    ~ChildGame() {
        if (pid_ > 0) kill9();
        closePipes();
    }
    ChildGame(const ChildGame&) = delete;
    ChildGame& operator=(const ChildGame&) = delete;

    bool started() const { return pid_ > 0; }

    // One script command; answers its reply without the closing "ok" (an error line stays in).
    // Answers "timeout" when the game has not answered within a minute.
    std::string ask(const std::string& command) {
        const std::string line = command + "\n";
        if (::write(toChild_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return "dead";
        std::string reply;
        for (;;) {
            std::string l;
            if (!readLine(l)) return reply + "timeout";
            if (l == "ok") return reply;
            reply += l + "\n";
            if (l.rfind("error ", 0) == 0) return reply;
        }
    }
    // Everything the game wrote until it ended (for --autoplay).
    std::string readAll() {
        std::string all, l;
        while (readLine(l)) all += l + "\n";
        return all;
    }

    // As the system ends an app: no chance to save anything.
    void kill9() {
        ::kill(pid_, SIGKILL);
        wait();
    }
    // End of the script: the game closes as it does when its window closes. Answers the exit code.
    int close() {
        ::close(toChild_);
        toChild_ = -1;
        return wait();
    }
    pid_t pid() const { return pid_; }
    // Sends `sig` and waits for the game to end, a minute at most (it is then killed). Answers
    // its exit code, 1000 + the signal's number when a signal ended it, or -1 when it hung.
    int stop(int sig) {
        ::kill(pid_, sig);
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill9();
                return -1;
            }
            pollfd none{-1, 0, 0};
            ::poll(&none, 0, 10);
        }
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 1000 + WTERMSIG(status) : -1;
    }

private:
    bool readLine(std::string& l) {
        l.clear();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        for (;;) {
            if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
                l = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return true;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                              std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd p{fromChild_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
            char chunk[4096];
            ssize_t n = ::read(fromChild_, chunk, sizeof chunk);
            if (n <= 0) return false;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }
    int wait() {
        int status = 0;
        if (pid_ > 0) ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void closePipes() {
        if (toChild_ >= 0) ::close(toChild_);
        if (fromChild_ >= 0) ::close(fromChild_);
        toChild_ = fromChild_ = -1;
    }

    pid_t pid_ = -1;
    int toChild_ = -1, fromChild_ = -1;
    std::string buffer_;
};

}  // namespace tess::testing
