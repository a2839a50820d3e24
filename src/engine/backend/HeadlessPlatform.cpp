// The headless machine: assets from the assets folder, the data folder of a desktop.
#include "engine/backend/HeadlessPlatform.h"

#include <utility>

#include "engine/backend/AssetFolder.h"
#include "engine/backend/DataFolder.h"

namespace eng {

HeadlessPlatform::HeadlessPlatform(std::string assetRoot) : assetRoot_(std::move(assetRoot)) {
    if (assetRoot_.empty()) assetRoot_ = defaultAssetFolder();
}

std::optional<std::string> HeadlessPlatform::readAsset(const std::string& path) {
    return readAssetFile(assetRoot_, path);
}

std::string HeadlessPlatform::dataDirectory() {
    if (dataDir_.empty()) dataDir_ = desktopDataFolder(&dataRefused_);
    if (std::string why = prepareDataFolder(dataDir_); dataRefused_.empty()) dataRefused_ = why;
    return dataDir_;
}

std::string HeadlessPlatform::dataDirectoryRefused() {
    dataDirectory();
    return dataRefused_;
}

}  // namespace eng
