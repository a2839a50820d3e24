// A folder of this user's alone, for places anyone can write to (the temporary directory), and
// the checks that keep the game from writing where someone else could have prepared the ground.
#pragma once

#include <string>

namespace eng {

class PrivateFolder {
public:
    // Creates `folder` owner-only when missing, then checks it. Answers why it must not be
    // used, or an empty string when it may.
    static std::string make(const std::string& folder);
    // Empty when `folder` is a real folder (no link) owned by this user and closed to everyone
    // else; else why not. Anyone may have made it first, so nothing else is proof.
    static std::string check(const std::string& folder);

    // Creates `folder` and any missing folder above it, each one the game makes owner-only
    // (0700, whatever the umask). Answers an empty string when it exists afterwards, else why
    // not with the system's reason ("Permission denied").
    static std::string create(const std::string& folder);
    // Whether the game may write in `folder`: answers why not, or an empty string. Refused: a
    // folder that is not this user's, one that others may write to (unless it is sticky, where
    // no one removes another's files), and a link to a folder that another user made.
    static std::string trusted(const std::string& folder);
    // Whether a link at `link` may be followed for writing to `target` (where it points): the
    // link, the target when it exists, and the target's folder must all be this user's, and
    // no one else may write in that folder. Answers why not, or an empty string.
    static std::string linkTrusted(const std::string& link, const std::string& target);
};

}  // namespace eng
