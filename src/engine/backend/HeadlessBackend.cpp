// Headless backend: everything a window would do, recorded instead of shown.
#include "engine/backend/HeadlessBackend.h"

#include <filesystem>
#include <utility>

#include "engine/backend/AssetFolder.h"
#include "engine/backend/DataFolder.h"

namespace eng {

HeadlessBackend::HeadlessBackend(std::string assetRoot) : Backend(true, true), assetRoot_(std::move(assetRoot)) {
    if (assetRoot_.empty()) assetRoot_ = defaultAssetFolder();
}

double HeadlessBackend::beginFrame(FrameInput& input) {
    // One pointer transition per frame, so that a press and a release injected together
    // still show up as two frames' worth of input; moves are merged into the next frame.
    while (!queue_.empty()) {
        PointerEvent e = queue_.front();
        queue_.pop_front();
        input.pointer.push_back(e);
        if (e.type != PointerEvent::Type::Move) break;
    }
    input.back = back_;
    input.quit = quit_;
    input.pointerLost = lost_;
    back_ = lost_ = false;
    elapsed_ += frameSeconds_;
    return frameSeconds_;
}

std::optional<std::string> HeadlessBackend::readAsset(const std::string& path) {
    return readAssetFile(assetRoot_, path);
}

std::string HeadlessBackend::dataDirectory() {
    if (dataDir_.empty()) dataDir_ = desktopDataFolder(&dataRefused_);
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    return dataDir_;
}

std::string HeadlessBackend::dataDirectoryRefused() {
    dataDirectory();
    return dataRefused_;
}

std::int64_t HeadlessBackend::localClock() { return clockStart_ + static_cast<std::int64_t>(elapsed_); }

}  // namespace eng
