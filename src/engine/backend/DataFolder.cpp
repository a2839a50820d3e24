// Where progress lives on a desktop, and how a save from an older folder gets there unharmed.
#include "engine/backend/DataFolder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/services/PrivateFolder.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

// Moves one file without ever replacing what is at `to`: a second name, then the first one
// removed; across file systems a copy, and the original removed only once the copy is whole.
bool moveFile(const fs::path& from, const fs::path& to, std::string& why) {
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    int err = errno;
    if (err == EEXIST || err == ENOENT) {
        why = std::strerror(err);
        return false;
    }
    std::error_code ec;
    if (!fs::copy_file(from, to, fs::copy_options::none, ec)) {
        why = ec.message();
        if (ec != std::errc::file_exists) fs::remove(to, ec);
        return false;
    }
    fs::remove(from, ec);
    return true;
}

bool hasSave(const fs::path& folder) {
    std::error_code ec;
    return fs::is_regular_file(folder / kSaveFileName, ec);
}

}  // namespace

fs::path moveOldSave(const fs::path& folder, const std::vector<fs::path>& oldFolders, std::string& note) {
    note.clear();
    if (hasSave(folder)) return folder;
    std::error_code ec;
    for (std::size_t i = 0; i < oldFolders.size(); ++i) {
        const fs::path& old = oldFolders[i];
        // On a file system that ignores case the old folder may be the new one.
        if (!hasSave(old) || fs::equivalent(old, folder, ec)) continue;
        std::vector<fs::path> files;
        for (const fs::directory_entry& e : fs::directory_iterator(old, ec))
            if (e.is_regular_file(ec) && e.path().filename() != kSaveFileName) files.push_back(e.path());
        // The save goes last: a move cut short is taken up again at the next start.
        files.push_back(old / kSaveFileName);
        std::string why;
        for (const fs::path& f : files)
            if (!moveFile(f, folder / f.filename(), why) && f.filename() == kSaveFileName) {
                note = "tessarine: could not move your progress from " + old.string() + " to " + folder.string() +
                       " (" + why + "); playing on from where it is";
                return old;
            }
        note = "tessarine: your progress moved from " + old.string() + " to " + folder.string();
        for (std::size_t j = i + 1; j < oldFolders.size(); ++j)
            if (hasSave(oldFolders[j])) note += "; the other save in " + oldFolders[j].string() + " stays there";
        // Folders left empty go; anything else in them stays.
        for (const fs::path& o : oldFolders) fs::remove(o, ec);
        return folder;
    }
    return folder;
}

std::string prepareDataFolder(const std::string& folder) {
    if (std::string why = PrivateFolder::create(folder); !why.empty()) return why;
    return PrivateFolder::trusted(folder);
}

std::string desktopDataFolder(std::string* refused) {
    if (refused) refused->clear();
    // A relative XDG_DATA_HOME is to be ignored: it would put the progress wherever the game
    // happened to be started from.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && !fs::path(xdg).is_absolute()) xdg = nullptr;
    const char* home = std::getenv("HOME");
    fs::path base = xdg && *xdg ? fs::path(xdg) : home && *home ? fs::path(home) / ".local" / "share" : fs::path();
    std::error_code ec;
    if (base.empty()) {
        fs::path tmp = fs::temp_directory_path(ec);
        if (ec) tmp = "/tmp";
        // One per user, so that two users of one machine do not refuse each other.
        tmp /= "tessarine-" + std::to_string(::geteuid());
        std::string why = PrivateFolder::make(tmp.string());
        if (refused) *refused = why;
        return tmp.string();
    }
    fs::path folder = base / "tessarine";
    if (std::string why = PrivateFolder::create(folder.string()); !why.empty() && refused) *refused = why;
    std::string note;
    fs::path use = moveOldSave(folder, {base / "Tessarine" / "Tessarine", base / "Tessarine"}, note);
    if (!note.empty()) std::fprintf(stderr, "%s\n", note.c_str());
    return use.string();
}

}  // namespace eng
