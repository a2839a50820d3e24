// The desktop set of platform services.
#include "engine/services/DesktopServices.h"

#include <filesystem>

#include "engine/backend/DataFolder.h"
#include "engine/services/FileNotifications.h"
#include "engine/services/FilePreferenceStore.h"
#include "engine/services/HouseBannerAds.h"
#include "engine/services/HouseVideoAds.h"
#include "engine/services/JsonLocalization.h"

namespace eng {

Services makeDesktopServices(Backend& backend, double videoSeconds) {
    const std::filesystem::path data = backend.dataDirectory();
    Services s;
    s.preferences = std::make_unique<FilePreferenceStore>((data / kSaveFileName).string());
    s.localization = std::make_unique<JsonLocalization>();
    s.video = std::make_unique<HouseVideoAds>(videoSeconds);
    s.banner = std::make_unique<HouseBannerAds>();
    s.notifications = std::make_unique<FileNotifications>((data / "notifications.json").string());
    s.openUrl = [&backend](const std::string& url) { backend.openUrl(url); };
    return s;
}

}  // namespace eng
