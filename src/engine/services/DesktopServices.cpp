// The desktop set of platform services.
#include "engine/services/DesktopServices.h"

#include <filesystem>

#include "engine/backend/DataFolder.h"
#include "engine/services/DataFile.h"
#include "engine/services/FileNotifications.h"
#include "engine/services/FilePreferenceStore.h"
#include "engine/services/HouseBannerAds.h"
#include "engine/services/HouseVideoAds.h"
#include "engine/services/JsonLocalization.h"

namespace eng {

Services makeDesktopServices(Backend& backend, double videoSeconds) {
    const std::filesystem::path data = backend.dataDirectory();
    Services s;
    s.saveStatus = std::make_shared<SaveStatus>();
    s.folderLock = std::make_unique<DataFolderLock>();
    if (std::string refused = backend.dataDirectoryRefused(); !refused.empty()) {
        s.saveStatus->setOff(refused, "Start with --data-dir DIR (a folder of your own that no one else can write to) to keep progress.");
    } else {
        std::string why;
        switch (s.folderLock->acquire(data.string(), &why)) {
            case DataFolderLock::Result::Held:
                // Only the folder's one writer may tidy it: a temporary file may be another's.
                DataFile::removeStaleTemporaries((data / kSaveFileName).string());
                DataFile::removeStaleTemporaries((data / kKeptGameFileName).string());
                DataFile::removeStaleTemporaries((data / kAdditionsFileName).string());
                DataFile::removeStaleTemporaries((data / kProgressFileName).string());
                DataFile::removeStaleTemporaries((data / kDailyGameFileName).string());
                DataFile::removeStaleTemporaries((data / "notifications.json").string());
                break;
            case DataFolderLock::Result::Busy:
                s.saveStatus->setReadOnly("Another copy of the game is using " + data.string() +
                                          "; this one plays, but its progress is not saved.");
                break;
            case DataFolderLock::Result::Failed:
                s.saveStatus->setOff(why, "Check the data folder's permissions.");
                break;
        }
    }
    backend.dataFolderOwned(s.saveStatus->canWrite());
    s.preferences = std::make_unique<FilePreferenceStore>((data / kSaveFileName).string(), s.saveStatus);
    auto kept = std::make_unique<FilePreferenceStore>((data / kKeptGameFileName).string(), s.saveStatus, "Kept game");
    // Committed at every move: the built-in player moves faster than a disk can sync.
    kept->writeBehind();
    s.keptGame = std::move(kept);
    s.additions = std::make_unique<FilePreferenceStore>((data / kAdditionsFileName).string(), s.saveStatus, "Additions");
    auto daily = std::make_unique<FilePreferenceStore>((data / kDailyGameFileName).string(), s.saveStatus, "Daily game");
    daily->writeBehind();
    s.dailyGame = std::move(daily);
    s.progress = std::make_unique<FilePreferenceStore>((data / kProgressFileName).string(), s.saveStatus, "Statistics");
    s.localization = std::make_unique<JsonLocalization>();
    auto video = std::make_unique<HouseVideoAds>(videoSeconds);
    video->setTexts(s.localization.get());
    s.video = std::move(video);
    auto banner = std::make_unique<HouseBannerAds>();
    banner->setTexts(s.localization.get());
    s.banner = std::move(banner);
    auto notes = std::make_unique<FileNotifications>((data / "notifications.json").string(), s.saveStatus);
    // Written as a run starts: its first frames need not wait for the disk.
    notes->writeBehind();
    s.notifications = std::move(notes);
    s.openUrl = [&backend](const std::string& url) { backend.openUrl(url); };
    return s;
}

}  // namespace eng
