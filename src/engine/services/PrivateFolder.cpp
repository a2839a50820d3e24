// Owner-only folders, and the checks that refuse one someone else prepared.
#include "engine/services/PrivateFolder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace eng {

namespace {

[[maybe_unused]] bool othersMayWrite(const struct stat& st) { return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0; }

}  // namespace

// Both methods answer an empty string for a usable folder, otherwise the reason. A folder that
// already exists is no error here, because check decides whether it may be used.
std::string PrivateFolder::make(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return "cannot create " + folder + ": " + std::strerror(errno);
    return check(folder);
}

std::string PrivateFolder::check(const std::string& folder) {
    struct stat st {};
    // lstat reads a link itself, where stat would follow it and let it pass as a folder.
    if (::lstat(folder.c_str(), &st) != 0) return "cannot use " + folder + ": " + std::strerror(errno);
    if (!S_ISDIR(st.st_mode)) return folder + " is not a plain folder (a link or a file)";
    if (st.st_uid != ::geteuid()) return folder + " belongs to another user";
    if ((st.st_mode & 077) != 0) return folder + " is open to other users";
    return {};
}

std::string PrivateFolder::create(const std::string& folder) {
    namespace fs = std::filesystem;
    struct stat st {};
    if (folder.empty() || ::stat(folder.c_str(), &st) == 0) return {};
    const fs::path path = fs::path(folder).lexically_normal();
    if (path.has_parent_path() && path.parent_path() != path)
        if (std::string why = create(path.parent_path().string()); !why.empty()) return why;
    if (::mkdir(folder.c_str(), 0700) != 0) {
        if (errno == EEXIST) return {};
        return "cannot create " + folder + ": " + std::strerror(errno);
    }
    // The umask may have taken the owner's own bits away; nobody else's are ever given.
    ::chmod(folder.c_str(), 0700);
    return {};
}

std::string PrivateFolder::trusted(const std::string& folder) {
#ifdef __EMSCRIPTEN__
    // A page's file system has one user, and its folders are all open to it.
    (void)folder;
    return {};
#else
    struct stat link {}, st {};
    if (::lstat(folder.c_str(), &link) != 0 || ::stat(folder.c_str(), &st) != 0)
        return "cannot use " + folder + ": " + std::strerror(errno);
    if (S_ISLNK(link.st_mode) && link.st_uid != ::geteuid() && link.st_uid != 0)
        return folder + " is a link that another user made";
    if (!S_ISDIR(st.st_mode)) return folder + " is not a folder";
    if (st.st_uid != ::geteuid()) return folder + " belongs to another user";
    if (othersMayWrite(st) && (st.st_mode & S_ISVTX) == 0) return folder + " can be written by other users";
    return {};
#endif
}

std::string PrivateFolder::linkTrusted(const std::string& link, const std::string& target) {
#ifdef __EMSCRIPTEN__
    (void)link;
    (void)target;
    return {};
#else
    struct stat st {};
    if (::lstat(link.c_str(), &st) != 0) return "cannot use " + link + ": " + std::strerror(errno);
    if (st.st_uid != ::geteuid()) return link + " is a link that another user made";
    if (::lstat(target.c_str(), &st) == 0 && st.st_uid != ::geteuid())
        return link + " points to " + target + ", which belongs to another user";
    std::filesystem::path dir = std::filesystem::path(target).parent_path();
    if (dir.empty()) dir = ".";
    // A folder not made yet is as safe as the nearest one above it that is there: whoever may
    // write in that one may make it.
    int err = 0;
    while ((err = ::stat(dir.c_str(), &st) != 0 ? errno : 0) == ENOENT && dir.has_parent_path() &&
           dir.parent_path() != dir)
        dir = dir.parent_path();
    if (err != 0) return "cannot use " + dir.string() + ": " + std::strerror(err);
    if (st.st_uid != ::geteuid() || othersMayWrite(st))
        return link + " points into " + dir.string() + ", where others can write";
    return {};
#endif
}

}  // namespace eng
