// Where the game's data files are found when nobody says otherwise, and the one reader of them.
#pragma once

#include <optional>
#include <string>

namespace eng {

// The folder given by TESSARINE_ASSETS when it is set; else the one beside the executable:
// <prefix>/share/tessarine for an installed <prefix>/bin/tessarine, or assets/ in the build
// folder. No path of the source tree is built in, so the executable can be moved and packaged.
std::string defaultAssetFolder();

// Reads `path` ("tables/probs8.json") under the assets folder `root`; nothing for a path that
// climbs out of it or a file that cannot be read. Every backend reads its assets here (plain
// file reading, which a page's file system answers as well), so all of them refuse the same.
std::optional<std::string> readAssetFile(const std::string& root, const std::string& path);

}  // namespace eng
