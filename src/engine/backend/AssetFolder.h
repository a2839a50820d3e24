// Where the game's data files are found when nobody says otherwise.
#pragma once

#include <string>

namespace eng {

// The folder given by TESSARINE_ASSETS when it is set; else the one beside the executable:
// <prefix>/share/tessarine for an installed <prefix>/bin/tessarine, or assets/ in the build
// folder. No path of the source tree is built in, so the executable can be moved and packaged.
std::string defaultAssetFolder();

}  // namespace eng
