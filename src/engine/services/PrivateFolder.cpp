// Owner-only folders, and the checks that refuse one someone else prepared.
#include "engine/services/PrivateFolder.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace eng {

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

}  // namespace eng
