// Which build of the game is running: the identity the linker writes into the executable.
#pragma once

#include <string>

namespace eng {

// The running executable's build identity (the ELF build-id note) in hex; empty where it has
// none (another platform, or an executable linked without the note). Two builds that differ
// in any byte of their code have different ones.
std::string executableBuildId();

}  // namespace eng
