// The data folder's lock: flock on a lock file, never through a link.
#include "engine/services/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

DataFolderLock::Result DataFolderLock::acquire(const std::string& folder, std::string* why) {
    if (fd_ >= 0) return Result::Held;
    const std::string path = (std::filesystem::path(folder) / fileName).string();
    // Non-blocking, and checked to be a plain file: a pipe or a device planted in its place
    // must neither hold the start nor be locked in its stead.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (why) *why = "cannot open " + path + ": " + std::strerror(errno);
        return Result::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (why) *why = path + " is not a plain file";
        return Result::Failed;
    }
    // A lock belongs to the open file, not the process: a second open in this same process
    // is refused as well, so two runs in one test behave as two processes would.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return Result::Busy;
        if (why) *why = "cannot lock " + path + ": " + std::strerror(err);
        return Result::Failed;
    }
    fd_ = fd;
    return Result::Held;
}

}  // namespace eng
