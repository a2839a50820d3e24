// Finds the data files relative to the running executable, and reads them.
#include "engine/backend/AssetFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/backend/AssetPath.h"
#include "engine/services/DataFile.h"

namespace eng {

std::string defaultAssetFolder() {
    if (const char* env = std::getenv("TESSARINE_ASSETS"); env && *env) return env;
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "assets";
    const fs::path dir = exe.parent_path();
    // Installed beside the standard data folder first, then the build folder's link to the
    // source's assets (CMake makes it when it configures the build).
    const fs::path installed = (dir / ".." / "share" / "tessarine").lexically_normal();
    for (const fs::path& candidate : {installed, dir / "assets"})
        if (fs::is_directory(candidate, ec)) return candidate.string();
    return installed.string();
}

std::optional<std::string> readAssetFile(const std::string& root, const std::string& path) {
    if (!isSafeAssetPath(path)) return std::nullopt;
    const std::string file = (std::filesystem::path(root) / path).string();
    DataFile::Contents c = DataFile::read(file, kMaxAssetBytes);
    using State = DataFile::Contents::State;
    if (c.state == State::Read) return std::move(c.bytes);
    // Straight to standard error: pictures and the icon are read on worker threads, where the
    // engine's log must not be touched. A missing file is the caller's to report.
    if (c.state == State::Unreadable)
        std::fprintf(stderr, "tessarine: %s: not read (%s)\n", file.c_str(), c.why.c_str());
    else if (c.state == State::TooLarge)
        std::fprintf(stderr, "tessarine: %s: not read (larger than %zu MB, more than any of the game's data)\n",
                     file.c_str(), kMaxAssetBytes >> 20);
    return std::nullopt;
}

}  // namespace eng
