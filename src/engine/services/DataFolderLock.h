// One writer per data folder: an exclusive lock on a file in it, held for the life of the run.
#pragma once

#include <string>

namespace eng {

class DataFolderLock {
public:
    enum class Result { Held, Busy, Failed };

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the lock without waiting. Busy: another run (of any process) holds it. Failed: the
    // lock file cannot be made; `why` then names the system's reason. The kernel lets go of the
    // lock when the process ends, however it ends, so a crash never leaves the folder locked.
    Result acquire(const std::string& folder, std::string* why = nullptr);
    bool held() const { return fd_ >= 0; }

    static constexpr const char* fileName = "tessarine.lock";

private:
    int fd_ = -1;
};

}  // namespace eng
