// The desktop service set: every service present, files in the data folder, links via the backend.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <unistd.h>

#include "TempDir.h"
#include "engine/Engine.h"
#include "engine/backend/DataFolder.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/services/DesktopServices.h"
#include "engine/services/FileNotifications.h"
#include "engine/services/FilePreferenceStore.h"
#include "engine/services/HouseVideoAds.h"
#include "engine/services/PrivateFolder.h"

// Builds the whole set over a backend whose data folder is a temporary one, then checks each
// service by the file path or setting it reports and by one real save.
TEST(DesktopServices, FilesLiveInTheDataFolderAndLinksGoToTheBackend) {
    svctest::TempDir dir;
    eng::HeadlessBackend backend;
    backend.setDataDirectory(dir.path());
    eng::Engine engine(backend);
    eng::Services s = eng::makeDesktopServices(backend, 1.5);
    // Everything is checked for presence before it is dereferenced below.
    ASSERT_TRUE(s.preferences && s.keptGame && s.localization && s.video && s.banner && s.notifications && s.openUrl);

    // These casts are not checked at run time. They hold only while makeDesktopServices builds
    // exactly these types, so a change there has to be followed here.
    EXPECT_EQ(static_cast<eng::FilePreferenceStore&>(*s.preferences).filePath(), dir.file("preferences.dat"));
    EXPECT_EQ(static_cast<eng::FilePreferenceStore&>(*s.keptGame).filePath(), dir.file("game.dat"));
    EXPECT_EQ(static_cast<eng::FileNotifications&>(*s.notifications).filePath(), dir.file("notifications.json"));
    EXPECT_EQ(static_cast<eng::HouseVideoAds&>(*s.video).secondsPerVideo(), 1.5);
    ASSERT_TRUE(s.preferences->open("pw4test", "0123456789abcdef"));
    s.preferences->setInt("music", 1);
    EXPECT_TRUE(s.preferences->commit());
    EXPECT_TRUE(std::filesystem::exists(dir.file("preferences.dat")));

    s.openUrl("market://details?id=com.example");
    EXPECT_EQ(backend.openedUrls(), (std::vector<std::string>{"market://details?id=com.example"}));
}

namespace {

const std::string kPassword = "pw4test";
const std::string kSalt = "0123456789abcdef";

// Stands for one run of the game on a folder: building it starts the run and destroying it ends
// the run. The services are declared after the backend they were made with, so they are destroyed
// before it.
struct FolderRun {
    eng::HeadlessBackend backend;
    eng::Services services;
    explicit FolderRun(const std::string& folder) {
        backend.setDataDirectory(folder);
        services = eng::makeDesktopServices(backend, 0);
        services.preferences->open(kPassword, kSalt);
    }
};

}  // namespace

TEST(DesktopServices, ASecondRunOnTheFolderReadsTheRecordButNeverWritesIt) {
    svctest::TempDir dir;
    eng::HeadlessBackend logBackend;
    // The runs have no engine of their own. This one stays alive across all of them so that its
    // log collects what they say.
    eng::Engine engine(logBackend);
    // Held by pointer so that this run can be ended in the middle of the test, while the others
    // come and go in their own scopes.
    auto first = std::make_unique<FolderRun>(dir.path());
    EXPECT_TRUE(first->services.saveStatus->canWrite());
    first->services.preferences->setInt("played", 48);
    ASSERT_TRUE(first->services.preferences->commit());

    // A damaged reminders file must stay where it is too: only the owner moves files aside.
    svctest::writeFile(dir.file("notifications.json"), "{not json");
    // Cleared so that the count below covers the second run alone.
    engine.log().clear();
    {
        FolderRun second(dir.path());
        EXPECT_EQ(second.services.saveStatus->mode(), eng::SaveStatus::Mode::ReadOnly);
        EXPECT_EQ(engine.log().count("Another copy of the game is using"), 1u);
        EXPECT_EQ(second.services.preferences->getInt("played"), 48);
        second.services.preferences->setInt("played", 3);
        EXPECT_FALSE(second.services.preferences->commit());
        // A refused commit in read-only mode does not count as a failed save, unlike the commits
        // of a run whose saving is off.
        EXPECT_FALSE(second.services.saveStatus->failing());
        EXPECT_EQ(second.services.saveStatus->failures(), 0);
        eng::PendingNotification n;
        // The list now has a change to write. The checks come after this scope, so they also cover
        // whatever the run does as it ends.
        second.services.notifications->schedule(n);
    }
    EXPECT_EQ(svctest::readFile(dir.file("notifications.json")), "{not json");
    EXPECT_FALSE(std::filesystem::exists(dir.file("notifications.json.corrupt-1")));
    // The first run still owns the folder after the second has come and gone, so its commit has to
    // work.
    first->services.preferences->setInt("played", 49);
    ASSERT_TRUE(first->services.preferences->commit());

    // The lock goes with the run that held it; the next run owns the folder and sees 49.
    first.reset();
    FolderRun third(dir.path());
    EXPECT_TRUE(third.services.saveStatus->canWrite());
    EXPECT_EQ(third.services.preferences->getInt("played"), 49);
}

TEST(DesktopServices, OnlyTheFoldersOwnerRemovesTemporaryFilesLeftByAKilledRun) {
    svctest::TempDir dir;
    const std::string stale[] = {"preferences.dat.tmp", "preferences.dat.tmp-Ab3xYz", "notifications.json.tmp-000000"};
    // The leftovers must be there before the owner is built, because they are removed as it
    // starts. They cover a bare .tmp ending and ones with a dash and more behind it.
    for (auto& name : stale) svctest::writeFile(dir.file(name), "half");
    svctest::writeFile(dir.file("preferences.dat.tmpnot"), "mine");  // a lookalike is left alone
    FolderRun owner(dir.path());
    for (auto& name : stale) EXPECT_FALSE(std::filesystem::exists(dir.file(name))) << name;
    EXPECT_TRUE(std::filesystem::exists(dir.file("preferences.dat.tmpnot")));

    // Written while the owner is alive, so the run started next is not the owner and has to leave
    // it in place.
    svctest::writeFile(dir.file("preferences.dat.tmp-inwork"), "another run's commit");
    FolderRun second(dir.path());
    EXPECT_TRUE(std::filesystem::exists(dir.file("preferences.dat.tmp-inwork")));
}

TEST(DesktopServices, ARefusedFolderTurnsSavingOffAndEveryCommitFailsAloud) {
    svctest::TempDir dir;
    const std::string open = dir.file("open");
    std::filesystem::create_directory(open);
    std::filesystem::permissions(open, std::filesystem::perms::all);
    const std::string link = dir.file("link");
    // The link leads to the test's own folder, which is accepted further down when named directly,
    // so it is being a link that gets this path refused.
    std::filesystem::create_symlink(dir.path(), link);
    const std::string file = dir.file("file");
    svctest::writeFile(file, "");
    for (const std::string& bad : {open, link, file}) {
        SCOPED_TRACE(bad);
        // The check answers with the reason for a refusal, and an empty string means that the
        // folder is accepted.
        EXPECT_FALSE(eng::PrivateFolder::check(bad).empty());
    }
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(eng::PrivateFolder::check(dir.path()), "");
    if (::geteuid() == 0) {
        // Only the superuser can hand a folder to another user.
        const std::string theirs = dir.file("theirs");
        // The second argument makes the new folder take its permissions from the test's folder, so
        // after the chown only the owner is different.
        std::filesystem::create_directory(theirs, dir.path());
        ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
        EXPECT_NE(eng::PrivateFolder::check(theirs).find("another user"), std::string::npos);
    }

    // No home and no platform folder: the game falls back to the temporary directory.
    struct Env {
        std::string name, old;
        bool had;
        // The old value is copied into a string, since the pointer from getenv may not survive the
        // setenv that follows. Keeping had apart from old tells a variable that was unset from one
        // that was empty.
        explicit Env(const char* n, const char* value) : name(n), had(std::getenv(n) != nullptr) {
            if (had) old = std::getenv(n);
            value ? ::setenv(n, value, 1) : ::unsetenv(n);
        }
        // Puts the environment back when the test ends, also when a failed assertion leaves it
        // early.
        ~Env() { had ? ::setenv(name.c_str(), old.c_str(), 1) : ::unsetenv(name.c_str()); }
    } home("HOME", nullptr), xdg("XDG_DATA_HOME", nullptr), tmp("TMPDIR", dir.path().c_str());
    // Starts with some text so that the empty string checked below proves the call cleared it.
    std::string refused = "not set";
    const std::string squatted = dir.file("tessarine-" + std::to_string(::geteuid()));
    // The first call creates the folder, open to its owner alone, and the next check looks at
    // exactly those permission bits.
    EXPECT_EQ(eng::desktopDataFolder(&refused), squatted);
    EXPECT_EQ(refused, "");
    EXPECT_EQ(std::filesystem::status(squatted).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    // Someone opened it to everyone: nothing is written there, and each save says why.
    std::filesystem::permissions(squatted, std::filesystem::perms::all);
    eng::HeadlessBackend backend;
    // A refused folder is still the one reported. The refusal shows in the save status, not in a
    // different path.
    EXPECT_EQ(backend.dataDirectory(), squatted);
    eng::Engine engine(backend);
    eng::Services s = eng::makeDesktopServices(backend, 0);
    EXPECT_EQ(s.saveStatus->mode(), eng::SaveStatus::Mode::Off);
    s.preferences->open(kPassword, kSalt);
    s.preferences->setInt("music", 1);
    EXPECT_FALSE(s.preferences->commit());
    EXPECT_FALSE(s.preferences->commit());
    // With saving off, each commit is tried and counted, so two commits make two failures.
    EXPECT_EQ(s.saveStatus->failures(), 2);
    EXPECT_TRUE(s.saveStatus->failing());
    // Empty means that not even a lock or a temporary file was put there.
    EXPECT_TRUE(std::filesystem::is_empty(squatted));
    EXPECT_EQ(engine.log().count("open to other users"), 3u);
}
