// File helpers shared by the services that keep data in the data folder: capped reads, atomic
// writes through unique temporary files, keeping a bad file aside, and warnings for the log.
#pragma once

#include <cstddef>
#include <string>

namespace eng {

class DataFile {
public:
    // Nothing the game writes comes near this; a larger file is damage, not data, and is never
    // read whole.
    static constexpr std::size_t maxBytes = 1024 * 1024;

    struct Contents {
        enum class State { Missing, Read, Unreadable, TooLarge };
        State state = State::Missing;
        std::string bytes;  // when Read
        std::string why;    // when Unreadable: the system's reason
    };
    // The whole file. An unreadable file is never mistaken for a missing one, and a file above
    // `cap` bytes is answered as TooLarge after reading at most `cap` + 1 bytes of it.
    static Contents read(const std::string& path, std::size_t cap = maxBytes);
    // Writes a new, uniquely named temporary file beside `path` (created exclusively, owner-only,
    // never through a link), flushes it to the disk and renames it over `path`, so a crash at any
    // moment leaves either the old or the new contents. Answers an empty string on success, else
    // one sentence naming the step and the system's reason.
    static std::string writeAtomically(const std::string& path, const std::string& bytes);
    // Deletes temporary files of `path` left by a run that was killed mid-commit. Call it only
    // while holding the data folder's lock: another writer's temporary file is not stale.
    static void removeStaleTemporaries(const std::string& path);
    // The file a link at `path` finally points to (even when that file does not exist yet), or
    // `path` itself when it is no link; commits go next to the real file so the link stays.
    // A link is followed only where another user could not have planted it or its target
    // (PrivateFolder::linkTrusted); otherwise `refused` (when given) is set to why, and `path`
    // is answered.
    static std::string resolveLinks(const std::string& path, std::string* refused = nullptr);
    // Deletes `path` and makes the deletion durable; a missing file is no error. Answers an
    // empty string on success, else why it failed.
    static std::string removeDurably(const std::string& path);
    // Renames `path` to the first free "<path>.corrupt-<n>" (n from 1) and answers that name;
    // empty when the rename failed. An existing kept file is never overwritten.
    static std::string keepAside(const std::string& path);
    // A warning in the engine's log, and on standard error whether or not the log echoes.
    static void warn(const std::string& text);
    // The seam for a full disk: while `err` is not 0 every write (or, with `only`, every write
    // that replaces that path) fails with it (ENOSPC), after its temporary file was made, as a
    // full disk fails one; 0 makes writes real again. Safe to call while a worker thread writes.
    static void failWrites(int err, const std::string& only = {});
};

}  // namespace eng
