// Finds the data files relative to the running executable, and reads them.
#include "engine/backend/AssetFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/backend/AssetPath.h"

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
    std::ifstream in(std::filesystem::path(root) / path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace eng
