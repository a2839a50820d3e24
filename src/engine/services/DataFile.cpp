// Capped reads, atomic writes through unique temporary files, and kept-aside files for the data folder.
#include "engine/services/DataFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/Engine.h"
#include "engine/services/PrivateFolder.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

std::string reason(int err) { return std::strerror(err); }

// The error every write (or every write of one file) fails with while a test holds the disk
// full; 0 when writes are real.
std::atomic<int> injectedWriteError{0};
std::mutex injectedMutex;
std::string injectedOnly;

int injectedErrorFor(const std::string& path) {
    const int err = injectedWriteError.load();
    if (err == 0) return 0;
    std::lock_guard<std::mutex> lock(injectedMutex);
    return injectedOnly.empty() || injectedOnly == path ? err : 0;
}

// Makes a rename or a removal in the folder of `path` durable.
void syncFolderOf(const std::string& path) {
    fs::path dir = fs::path(path).parent_path();
    if (dir.empty()) dir = ".";
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

// "<name>.tmp-" followed by six characters; the old fixed "<name>.tmp" is recognised as stale too.
std::string temporaryPrefix(const std::string& path) { return path + ".tmp-"; }

// Creates a fresh temporary file beside `path`. O_EXCL refuses any name that exists, a planted
// link included, and O_NOFOLLOW says so twice; the name is random so that two writers never
// share one.
int createTemporary(const std::string& path, std::string& name, int& err) {
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static thread_local std::mt19937_64 gen{std::random_device{}() ^ (static_cast<std::uint64_t>(::getpid()) << 32)};
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryPrefix(path);
        std::uint64_t bits = gen();
        for (int i = 0; i < 6; ++i, bits >>= 6) name += alphabet[bits % (sizeof alphabet - 1)];
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) return fd;
        err = errno;
        if (err != EEXIST) return -1;
    }
    return -1;
}

}  // namespace

DataFile::Contents DataFile::read(const std::string& path, std::size_t cap) {
    Contents out;
    // Non-blocking: a FIFO or a device put where a file belongs would otherwise hold the open
    // (and the whole game) until someone writes to it. A plain file reads the same either way.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return out;
        out.state = Contents::State::Unreadable;
        out.why = reason(errno);
        return out;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        out.state = Contents::State::Unreadable;
        out.why = reason(errno);
        ::close(fd);
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        out.state = Contents::State::Unreadable;
        out.why = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a plain file (a pipe or a device)";
        ::close(fd);
        return out;
    }
    if (static_cast<std::uint64_t>(st.st_size) > cap) {
        out.state = Contents::State::TooLarge;
        ::close(fd);
        return out;
    }
    // The size can change while reading; at most cap + 1 bytes are ever taken in.
    std::string bytes(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (bytes.size() > cap) break;
            bytes.resize(std::min(cap + 1, bytes.size() * 2 + 4096));
        }
        ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out.state = Contents::State::Unreadable;
            out.why = reason(errno);
            ::close(fd);
            return out;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (done > cap) {
        out.state = Contents::State::TooLarge;
        return out;
    }
    bytes.resize(done);
    out.state = Contents::State::Read;
    out.bytes = std::move(bytes);
    return out;
}

std::string DataFile::writeAtomically(const std::string& path, const std::string& bytes) {
    // Every failure keeps the errno of the call that failed: the clean-up calls after it
    // may set their own.
    std::string tmp;
    int err = 0;
    int fd = createTemporary(path, tmp, err);
    if (fd < 0) return "cannot create a temporary file beside " + path + ": " + reason(err);
    std::size_t done = 0;
    const int injected = injectedErrorFor(path);
    while (done < bytes.size() || injected != 0) {
        ssize_t n = -1;
        if (injected != 0)
            errno = injected;
        else
            n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            return "cannot write " + tmp + ": " + reason(err);
        }
        done += static_cast<std::size_t>(n);
    }
    // Without this the rename can reach the disk before the data, and a power cut would
    // leave an empty file in place of the old one.
    if (::fsync(fd) != 0) {
        err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        return "cannot flush " + tmp + ": " + reason(err);
    }
    if (::close(fd) != 0) {
        err = errno;
        ::unlink(tmp.c_str());
        return "cannot close " + tmp + ": " + reason(err);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        err = errno;
        ::unlink(tmp.c_str());
        return "cannot replace " + path + ": " + reason(err);
    }
    // Makes the rename itself durable; a failure here loses nothing already written.
    syncFolderOf(path);
    return {};
}

std::string DataFile::removeDurably(const std::string& path) {
    if (::unlink(path.c_str()) != 0) {
        if (errno == ENOENT) return {};
        return "cannot remove " + path + ": " + reason(errno);
    }
    // Without this a power cut could bring the file back.
    syncFolderOf(path);
    return {};
}

void DataFile::removeStaleTemporaries(const std::string& path) {
    const fs::path p(path);
    const std::string base = p.filename().string();
    const std::string old = base + ".tmp", prefix = base + ".tmp-";
    std::error_code ec;
    fs::path dir = p.parent_path().empty() ? fs::path(".") : p.parent_path();
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name != old && name.rfind(prefix, 0) != 0) continue;
        // A link is removed as a link; what it points to is never touched.
        std::error_code typeEc;
        auto type = it->symlink_status(typeEc).type();
        if (!typeEc && (type == fs::file_type::regular || type == fs::file_type::symlink)) ::unlink(it->path().c_str());
    }
}

std::string DataFile::resolveLinks(const std::string& path, std::string* refused) {
    fs::path p(path);
    // Forty hops, as the system allows, so a loop of links cannot hang the start.
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec)) || ec) return p.string();
        fs::path target = fs::read_symlink(p, ec);
        if (ec) return p.string();
        target = target.is_absolute() ? target : p.parent_path() / target;
        if (std::string why = PrivateFolder::linkTrusted(p.string(), target.string()); !why.empty()) {
            if (refused) *refused = why;
            return path;
        }
        p = target;
    }
    return p.string();
}

std::string DataFile::keepAside(const std::string& path) {
    for (int n = 1; n < 100000; ++n) {
        std::string target = path + ".corrupt-" + std::to_string(n);
        struct stat st {};
        if (::lstat(target.c_str(), &st) == 0 || errno != ENOENT) continue;
        return ::rename(path.c_str(), target.c_str()) == 0 ? target : std::string();
    }
    return {};
}

void DataFile::failWrites(int err, const std::string& only) {
    std::lock_guard<std::mutex> lock(injectedMutex);
    injectedOnly = only;
    injectedWriteError.store(err);
}

void DataFile::warn(const std::string& text) {
    // On standard error in every mode, even where the log is quiet (the built-in player): a
    // store that set a file aside or could not read one must never do so unseen.
    bool echoed = false;
    if (Engine::exists()) {
        engine().log().warning(text);
        echoed = engine().log().echo();
    }
    if (!echoed) std::fprintf(stderr, "warning: %s\n", text.c_str());
}

}  // namespace eng
