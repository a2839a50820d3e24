// Bad assets found while building scenes: the first one stops the start with one line.
#pragma once

#include <string>

namespace tess::scenes {

void reportStartupError(const std::string& line);
// The first error reported since the last clear, or empty.
const std::string& startupError();
void clearStartupError();

}  // namespace tess::scenes
