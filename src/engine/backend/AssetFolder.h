// Where the game's data files are found when nobody says otherwise, and the one reader of them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace eng {

// The folder given by TESSARINE_ASSETS when it is set; else the one beside the executable:
// <prefix>/share/tessarine for an installed <prefix>/bin/tessarine, or assets/ in the build
// folder. No path of the source tree is built in, so the executable can be moved and packaged.
std::string defaultAssetFolder();

// The game's data are a few hundred kilobytes; a larger file is not one of them.
inline constexpr std::size_t kMaxAssetBytes = 16u * 1024 * 1024;

// The one reader of the game's data files, for every backend (plain file reading, which a page's
// file system answers as well): `path` ("tables/probs8.json", inside `root`) read whole, or
// nothing when it is missing, climbs out of `root`, or is refused. It never blocks: a pipe, a device or a folder in a file's place is refused, as is a file above
// kMaxAssetBytes or one that cannot be read, each with one line on standard error naming the
// file and the system's reason. Safe to call from any thread.
std::optional<std::string> readAssetFile(const std::string& root, const std::string& path);

}  // namespace eng
