// The headless backend's machine: fixed frames, a local clock that follows them, the assets
// folder, a data folder, a set language, and links that go nowhere (they are recorded).
#pragma once

#include <cstdint>
#include <string>

#include "engine/backend/PlatformService.h"

namespace eng {

class HeadlessPlatform final : public PlatformService {
public:
    // assetRoot empty: defaultAssetFolder().
    explicit HeadlessPlatform(std::string assetRoot = {});

    double frameSeconds() const override { return frameSeconds_; }
    double tick() override {
        elapsed_ += frameSeconds_;
        return frameSeconds_;
    }
    std::int64_t localClock() override { return clockStart_ + static_cast<std::int64_t>(elapsed_); }
    std::optional<std::string> readAsset(const std::string& path) override;
    std::string dataDirectory() override;
    std::string dataDirectoryRefused() override;
    std::string preferredLocale() override { return locale_; }
    void openLink(const std::string&) override {}

    void setFrameSeconds(double seconds) { frameSeconds_ = seconds; }
    void setLocale(std::string locale) { locale_ = std::move(locale); }
    void setDataDirectory(std::string dir) {
        dataDir_ = std::move(dir);
        dataRefused_.clear();
    }
    // Local wall clock at the first frame, in seconds since 1970 (local time).
    void setLocalClock(std::int64_t seconds) { clockStart_ = seconds; }
    const std::string& assetRoot() const { return assetRoot_; }

private:
    std::string assetRoot_;
    std::string dataDir_;
    std::string dataRefused_;  // why the default folder must not be written
    std::string locale_ = "en_US";
    double frameSeconds_ = 1.0 / 60.0;
    double elapsed_ = 0;
    std::int64_t clockStart_ = 1767262542;  // 2026-01-01 10:15:42
};

}  // namespace eng
