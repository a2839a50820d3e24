// The translation keys the screens show; the start checks that every language has each one.
#pragma once

#include <string>
#include <vector>

namespace tess::scenes {

// Every key a label of the scenes starts with (a scenario test keeps the list complete).
const std::vector<std::string>& screenTextKeys();

}  // namespace tess::scenes
