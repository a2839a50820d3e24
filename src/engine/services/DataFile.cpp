// Atomic writes and kept-aside files for the data folder.
#include "engine/services/DataFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/Engine.h"

namespace eng {

namespace fs = std::filesystem;

std::optional<std::string> DataFile::read(const std::string& path, bool& failed) {
    failed = false;
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        if (ec) failed = true;
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        failed = true;
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        failed = true;
        return std::nullopt;
    }
    return ss.str();
}

std::string DataFile::writeAtomically(const std::string& path, const std::string& bytes) {
    const std::string tmp = path + ".tmp";
    // Owner-only: the data folder may be shared with other users of the machine.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return "cannot create " + tmp + ": " + std::strerror(errno);
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            std::string why = "cannot write " + tmp + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(tmp.c_str());
            return why;
        }
        done += static_cast<std::size_t>(n);
    }
    // Without this the rename can reach the disk before the data, and a power cut would
    // leave an empty file in place of the old one.
    if (::fsync(fd) != 0) {
        std::string why = "cannot flush " + tmp + ": " + std::strerror(errno);
        ::close(fd);
        ::unlink(tmp.c_str());
        return why;
    }
    if (::close(fd) != 0) {
        ::unlink(tmp.c_str());
        return "cannot close " + tmp + ": " + std::strerror(errno);
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return "cannot replace " + path + ": " + ec.message();
    }
    // Makes the rename itself durable; a failure here loses nothing already written.
    fs::path dir = fs::path(path).parent_path();
    if (dir.empty()) dir = ".";
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return {};
}

std::string DataFile::keepAside(const std::string& path) {
    std::error_code ec;
    for (int n = 1; n < 100000; ++n) {
        std::string target = path + ".corrupt-" + std::to_string(n);
        if (fs::exists(target, ec) || ec) continue;
        fs::rename(path, target, ec);
        return ec ? std::string() : target;
    }
    return {};
}

void DataFile::warn(const std::string& text) {
    if (Engine::exists())
        engine().log().warning(text);
    else
        std::fprintf(stderr, "warning: %s\n", text.c_str());
}

}  // namespace eng
