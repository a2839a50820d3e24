// File helpers shared by the services that keep data in the data folder: atomic writes,
// keeping a bad file aside, and warnings that reach the engine's log.
#pragma once

#include <optional>
#include <string>

namespace eng {

class DataFile {
public:
    // The whole file, or nothing when it does not exist. `failed` is set when it exists but
    // cannot be read, so that callers never mistake an unreadable file for a missing one.
    static std::optional<std::string> read(const std::string& path, bool& failed);
    // Writes <path>.tmp, flushes it to the disk and renames it over `path`, so a crash at any
    // moment leaves either the old or the new contents. Answers an empty string on success,
    // else why it failed.
    static std::string writeAtomically(const std::string& path, const std::string& bytes);
    // Renames `path` to the first free "<path>.corrupt-<n>" (n from 1) and answers that name;
    // empty when the rename failed. An existing kept file is never overwritten.
    static std::string keepAside(const std::string& path);
    // A warning in the engine's log; on standard error when no engine runs.
    static void warn(const std::string& text);
};

}  // namespace eng
