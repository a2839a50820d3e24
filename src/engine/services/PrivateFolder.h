// A folder of this user's alone, for places anyone can write to (the temporary directory).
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
};

}  // namespace eng
