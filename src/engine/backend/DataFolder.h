// The folder that keeps the player's progress on a desktop, and the move out of older ones.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace eng {

// The file that holds the saved progress inside the data folder.
inline constexpr const char* kSaveFileName = "preferences.dat";
// The file that holds the game in progress, beside it.
inline constexpr const char* kKeptGameFileName = "game.dat";
// The game's own additions to what the record keeps (the look, reduced motion), beside them.
inline constexpr const char* kAdditionsFileName = "additions.dat";
// What the game adds beyond the saved record: the statistics.
inline constexpr const char* kProgressFileName = "progress.dat";
// The daily game in progress, kept apart from the normal one.
inline constexpr const char* kDailyGameFileName = "daily.dat";
// The painted pictures kept for the next start (a window's; remade when missing).
inline constexpr const char* kArtCacheFileName = "pictures.cache";

// $XDG_DATA_HOME/tessarine (when it is an absolute path), else ~/.local/share/tessarine,
// created owner-only when missing (`refused` says why when it cannot be). When neither
// is known, a folder of this user's under the temporary directory, created owner-only; there
// anyone could have made it first, so `refused` (when given) is set to why it must not be
// written when another user owns it, others may enter it, or it is a link. On the first start a save that an
// older version kept in ~/.local/share/Tessarine/Tessarine (the window) or
// ~/.local/share/Tessarine (headless) is moved in, and one line on stderr says so.
std::string desktopDataFolder(std::string* refused = nullptr);

// Makes `folder` when missing (owner-only, as every folder the game makes), then answers why the
// game must not write in it (PrivateFolder::trusted, or why it could not be made, with the
// system's reason), or an empty string when it may.
std::string prepareDataFolder(const std::string& folder);

// The move: when `folder` holds no save and one of `oldFolders` does (the first one wins), the
// files of that folder move into `folder`, the save last, never replacing a file. Answers the
// folder to use (the old one when its save could not be moved) and sets `note` to the line
// for the player, or leaves it empty when nothing moved.
std::filesystem::path moveOldSave(const std::filesystem::path& folder,
                                  const std::vector<std::filesystem::path>& oldFolders, std::string& note);

}  // namespace eng
