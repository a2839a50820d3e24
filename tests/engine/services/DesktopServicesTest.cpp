// The desktop service set: every service present, files in the data folder, links via the backend.
#include <gtest/gtest.h>

#include <filesystem>

#include "TempDir.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/services/DesktopServices.h"
#include "engine/services/FileNotifications.h"
#include "engine/services/FilePreferenceStore.h"
#include "engine/services/HouseVideoAds.h"

TEST(DesktopServices, FilesLiveInTheDataFolderAndLinksGoToTheBackend) {
    svctest::TempDir dir;
    eng::HeadlessBackend backend;
    backend.setDataDirectory(dir.path());
    eng::Engine engine(backend);
    eng::Services s = eng::makeDesktopServices(backend, 1.5);
    ASSERT_TRUE(s.preferences && s.localization && s.video && s.banner && s.notifications && s.openUrl);

    EXPECT_EQ(static_cast<eng::FilePreferenceStore&>(*s.preferences).filePath(), dir.file("preferences.dat"));
    EXPECT_EQ(static_cast<eng::FileNotifications&>(*s.notifications).filePath(), dir.file("notifications.json"));
    EXPECT_EQ(static_cast<eng::HouseVideoAds&>(*s.video).secondsPerVideo(), 1.5);
    ASSERT_TRUE(s.preferences->open("pw4test", "0123456789abcdef"));
    s.preferences->setInt("music", 1);
    EXPECT_TRUE(s.preferences->commit());
    EXPECT_TRUE(std::filesystem::exists(dir.file("preferences.dat")));

    s.openUrl("market://details?id=com.example");
    EXPECT_EQ(backend.openedUrls(), (std::vector<std::string>{"market://details?id=com.example"}));
}
