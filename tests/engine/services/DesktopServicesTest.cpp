// The desktop service set: every service present, files in the data folder, links via the backend.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// Hears whether the run owns its folder, as a window that keeps pictures there does.
struct OwnerAwareBackend : eng::HeadlessBackend {
    std::optional<bool> owned;
    void dataFolderOwned(bool o) override { owned = o; }
};

struct FolderRun {
    OwnerAwareBackend backend;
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
    eng::Engine engine(logBackend);
    auto first = std::make_unique<FolderRun>(dir.path());
    EXPECT_TRUE(first->services.saveStatus->canWrite());
    EXPECT_EQ(first->backend.owned, true);
    first->services.preferences->setInt("played", 48);
    ASSERT_TRUE(first->services.preferences->commit());

    // A damaged reminders file must stay where it is too: only the owner moves files aside.
    svctest::writeFile(dir.file("notifications.json"), "{not json");
    engine.log().clear();
    {
        FolderRun second(dir.path());
        EXPECT_EQ(second.services.saveStatus->mode(), eng::SaveStatus::Mode::ReadOnly);
        EXPECT_EQ(second.backend.owned, false) << "a window would write its pictures into the other's folder";
        EXPECT_EQ(engine.log().count("Another copy of the game is using"), 1u);
        EXPECT_EQ(second.services.preferences->getInt("played"), 48);
        second.services.preferences->setInt("played", 3);
        EXPECT_FALSE(second.services.preferences->commit());
        EXPECT_FALSE(second.services.saveStatus->failing());
        EXPECT_EQ(second.services.saveStatus->failures(), 0);
        eng::PendingNotification n;
        second.services.notifications->schedule(n);
    }
    EXPECT_EQ(svctest::readFile(dir.file("notifications.json")), "{not json");
    EXPECT_FALSE(std::filesystem::exists(dir.file("notifications.json.corrupt-1")));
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
    std::filesystem::create_symlink(dir.path(), link);
    const std::string file = dir.file("file");
    svctest::writeFile(file, "");
    for (const std::string& bad : {open, link, file}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(eng::PrivateFolder::check(bad).empty());
    }
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(eng::PrivateFolder::check(dir.path()), "");
    if (::geteuid() == 0) {
        // Only the superuser can hand a folder to another user.
        const std::string theirs = dir.file("theirs");
        std::filesystem::create_directory(theirs, dir.path());
        ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
        EXPECT_NE(eng::PrivateFolder::check(theirs).find("another user"), std::string::npos);
    }

    // No home and no platform folder: the game falls back to the temporary directory.
    struct Env {
        std::string name, old;
        bool had;
        explicit Env(const char* n, const char* value) : name(n), had(std::getenv(n) != nullptr) {
            if (had) old = std::getenv(n);
            value ? ::setenv(n, value, 1) : ::unsetenv(n);
        }
        ~Env() { had ? ::setenv(name.c_str(), old.c_str(), 1) : ::unsetenv(name.c_str()); }
    } home("HOME", nullptr), xdg("XDG_DATA_HOME", nullptr), tmp("TMPDIR", dir.path().c_str());
    std::string refused = "not set";
    const std::string squatted = dir.file("tessarine-" + std::to_string(::geteuid()));
    EXPECT_EQ(eng::desktopDataFolder(&refused), squatted);
    EXPECT_EQ(refused, "");
    EXPECT_EQ(std::filesystem::status(squatted).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    // Someone opened it to everyone: nothing is written there, and each save says why.
    std::filesystem::permissions(squatted, std::filesystem::perms::all);
    eng::HeadlessBackend backend;
    EXPECT_EQ(backend.dataDirectory(), squatted);
    eng::Engine engine(backend);
    eng::Services s = eng::makeDesktopServices(backend, 0);
    EXPECT_EQ(s.saveStatus->mode(), eng::SaveStatus::Mode::Off);
    s.preferences->open(kPassword, kSalt);
    s.preferences->setInt("music", 1);
    EXPECT_FALSE(s.preferences->commit());
    EXPECT_FALSE(s.preferences->commit());
    EXPECT_EQ(s.saveStatus->failures(), 2);
    EXPECT_TRUE(s.saveStatus->failing());
    EXPECT_TRUE(std::filesystem::is_empty(squatted));
    // Once as saving goes off and once for the first save; the second has nothing new to say.
    EXPECT_EQ(engine.log().count("open to other users"), 2u);
}

namespace {

// Sets one environment variable for a scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name), had_(std::getenv(name) != nullptr) {
        if (had_) old_ = std::getenv(name);
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { had_ ? ::setenv(name_.c_str(), old_.c_str(), 1) : ::unsetenv(name_.c_str()); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_, old_;
    bool had_;
};

namespace fs = std::filesystem;

}  // namespace

TEST(DesktopServices, AFolderSomeoneElseCouldWriteToIsPlayedWithoutSavingAndSaysWhy) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "a page's data folder is its own origin's storage: no other user can own or write it, so the page checks no owners or modes";
#endif
    svctest::TempDir dir;
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* what;
        std::function<std::string(const std::string& base)> make;  // answers the folder to use
        const char* refusal;                                        // nullptr: saved there
    };
    const Case cases[] = {
        {"open to its group",
         [](const std::string& b) {
             fs::create_directory(b);
             fs::permissions(b, fs::perms::owner_all | fs::perms::group_all);
             return b;
         },
         "can be written by other users"},
        {"open to everyone, but sticky",
         [](const std::string& b) {
             fs::create_directory(b);
             fs::permissions(b, fs::perms::all | fs::perms::sticky_bit);
             return b;
         },
         nullptr},
        {"made here, whatever the umask",
         [](const std::string& b) {
             const mode_t old = ::umask(0);
             fs::path made = fs::path(b) / "new" / "folder";
             EXPECT_EQ(eng::prepareDataFolder(made.string()), "");
             ::umask(old);
             for (const fs::path& p : {made, made.parent_path()})
                 EXPECT_EQ(fs::status(p).permissions() & fs::perms::all, fs::perms::owner_all) << p;
             return made.string();
         },
         nullptr},
        {"inside a file",
         [](const std::string& b) {
             svctest::writeFile(b, "");
             return b + "/data";
         },
         "Not a directory"},
        {"another user's",
         [root](const std::string& b) {
             fs::create_directory(b);
             if (root) {
                 EXPECT_EQ(::chown(b.c_str(), 65534, 65534), 0);
             }
             return b;
         },
         root ? "belongs to another user" : nullptr},
        {"a link another user made",
         [root](const std::string& b) {
             fs::create_directory(b + "-mine");
             fs::create_symlink(b + "-mine", b);
             if (root) {
                 EXPECT_EQ(::lchown(b.c_str(), 65534, 65534), 0);
             }
             return b;
         },
         root ? "a link that another user made" : nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = c.make(dir.file(std::to_string(&c - cases)));
        eng::HeadlessBackend backend;
        backend.setDataDirectory(folder);
        eng::Engine engine(backend);
        testing::internal::CaptureStderr();
        eng::Services s = eng::makeDesktopServices(backend, 0);
        s.preferences->open(kPassword, kSalt);
        s.preferences->setInt("music", 1);
        const bool saved = s.preferences->commit();
        const std::string said = testing::internal::GetCapturedStderr();
        if (!c.refusal) {
            EXPECT_TRUE(saved) << said;
            EXPECT_TRUE(fs::exists(fs::path(folder) / eng::kSaveFileName));
            continue;
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(s.saveStatus->mode(), eng::SaveStatus::Mode::Off);
        EXPECT_TRUE(s.saveStatus->failing()) << "the notice shows";
        EXPECT_NE(said.find(std::string("Saving is off: ")), std::string::npos) << said;
        EXPECT_NE(said.find(c.refusal), std::string::npos) << said;
        std::error_code ec;
        EXPECT_FALSE(fs::exists(fs::path(folder) / eng::kSaveFileName, ec));
        EXPECT_FALSE(fs::exists(fs::path(folder) / ".lock", ec)) << "not even the lock is made there";
    }
}

TEST(DesktopServices, APlantedLinkIsNeverFollowedForWritingAndItsTargetIsLeftAlone) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "a page's data folder is its own origin's storage: no other user can plant a link in it, so the page checks no owners or modes";
#endif
    svctest::TempDir dir;
    const bool root = ::geteuid() == 0;
    const std::string open = dir.file("open");
    fs::create_directory(open);
    fs::permissions(open, fs::perms::all);
    struct Case {
        const char* what;
        std::string target;
        std::function<void(const std::string& link, const std::string& target)> owners;
        const char* refusal;
    };
    const Case cases[] = {
        {"into a folder others can write to", open + "/victim", {}, "where others can write"},
        {"made by another user", dir.file("victim-a"),
         [](const std::string& link, const std::string&) { ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0); },
         "a link that another user made"},
        {"to another user's file", dir.file("victim-b"),
         [](const std::string&, const std::string& target) { ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0); },
         "belongs to another user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.owners && !root) continue;  // only the superuser can hand a file to another user
        svctest::TempDir data;
        svctest::writeFile(c.target, "someone's file");
        const std::string link = data.file(eng::kSaveFileName);
        fs::create_symlink(c.target, link);
        if (c.owners) c.owners(link, c.target);
        eng::HeadlessBackend backend;
        backend.setDataDirectory(data.path());
        eng::Engine engine(backend);
        testing::internal::CaptureStderr();
        eng::Services s = eng::makeDesktopServices(backend, 0);
        EXPECT_FALSE(s.preferences->open(kPassword, kSalt));
        s.preferences->setInt("music", 1);
        EXPECT_FALSE(s.preferences->commit());
        EXPECT_FALSE(s.preferences->keepAside().size());
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.refusal), std::string::npos) << said;
        EXPECT_NE(said.find("not followed"), std::string::npos) << said;
        EXPECT_EQ(svctest::readFile(c.target), "someone's file");
        EXPECT_TRUE(fs::is_symlink(link));
        for (const auto& e : fs::directory_iterator(fs::path(c.target).parent_path()))
            EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos) << e.path();
        fs::remove(c.target);
    }
}

TEST(DesktopServices, ARelativeDataHomeIsIgnoredAsTheRulesForItSay) {
    svctest::TempDir dir;
    ScopedEnv home("HOME", dir.path().c_str()), xdg("XDG_DATA_HOME", "relative/data");
    const std::string want = (fs::path(dir.path()) / ".local" / "share" / "tessarine").string();
    std::string refused = "not set";
    EXPECT_EQ(eng::desktopDataFolder(&refused), want);
    EXPECT_EQ(refused, "");
    EXPECT_FALSE(fs::exists("relative"));
    EXPECT_EQ(fs::status(want).permissions() & fs::perms::all, fs::perms::owner_all);
}

namespace {

// The services on `folder` in a child process, as another user when the test runs as the
// superuser (whom no folder's mode stops): answers why saving is off there, or "saving".
std::string offReasonInAChild(const std::string& folder, bool asNobody) {
    int out[2];
    if (::pipe(out) != 0) return "no pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        std::string said = "could not become another user";
        if (!asNobody || (::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0)) {
            eng::HeadlessBackend backend;
            backend.setDataDirectory(folder);
            eng::Services s = eng::makeDesktopServices(backend, 0);
            said = s.saveStatus->mode() == eng::SaveStatus::Mode::Off ? s.saveStatus->offReason() : "saving";
        }
        [[maybe_unused]] ssize_t n = ::write(out[1], said.data(), said.size());
        ::_exit(0);
    }
    ::close(out[1]);
    std::string said;
    char chunk[256];
    for (ssize_t n; (n = ::read(out[0], chunk, sizeof chunk)) > 0;) said.append(chunk, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return said;
}

}  // namespace

TEST(DesktopServices, AFolderTheGameMayNotWriteInSaysTheSystemsReason) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "a page's data folder is its own origin's storage, never a folder of the system's";
#endif
    svctest::TempDir dir;
    const bool root = ::geteuid() == 0;
    // The other user must reach the folders inside.
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    auto mine = [root](const std::string& p) {
        fs::create_directory(p);
        if (root) {
            EXPECT_EQ(::chown(p.c_str(), 65534, 65534), 0);
        }
        fs::permissions(p, fs::perms::owner_read | fs::perms::owner_exec);
        return p;
    };
    struct Case {
        const char* what;
        std::string folder;
        const char* says;
    };
    const Case cases[] = {
        // It said "No such file or directory": the folder was never made, and the lock's open said why not.
        {"to be made in a folder it may not write in", mine(dir.file("closed")) + "/data", "cannot create"},
        {"its own, but not writable", mine(dir.file("read-only")), "cannot open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string said = offReasonInAChild(c.folder, root);
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_NE(said.find("Permission denied"), std::string::npos) << said;
    }
}
