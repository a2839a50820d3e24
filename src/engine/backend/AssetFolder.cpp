// Finds the data files relative to the running executable.
#include "engine/backend/AssetFolder.h"

#include <cstdlib>
#include <filesystem>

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

}  // namespace eng
