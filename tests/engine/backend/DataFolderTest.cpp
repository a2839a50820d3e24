// Moving a save out of the folders older versions used: what moves, what stays, and that
// nothing is ever replaced or lost.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/backend/DataFolder.h"
#include "engine/services/TempDir.h"

namespace fs = std::filesystem;
using svctest::readFile;
using svctest::writeFile;

namespace {

struct Folders {
    svctest::TempDir tmp;
    fs::path base{tmp.path()};
    fs::path now = base / "tessarine";
    fs::path window = base / "Tessarine" / "Tessarine";
    fs::path headless = base / "Tessarine";
    Folders() {
        fs::create_directories(now);
        fs::create_directories(window);
    }
    void save(const fs::path& folder, const std::string& bytes) {
        writeFile((folder / eng::kSaveFileName).string(), bytes);
        writeFile((folder / "notifications.json").string(), "reminders of " + bytes);
    }
    fs::path move(std::string& note) { return eng::moveOldSave(now, {window, headless}, note); }
};

}  // namespace

TEST(DataFolder, AnOldSaveMovesInOnceAndTheWindowsSaveWins) {
    struct Case {
        const char* name;
        bool windowSave, headlessSave, currentSave;
        const char* expected;  // the save's bytes in the new folder afterwards
        bool moved, otherStays;
    };
    const Case cases[] = {
        {"window only", true, false, false, "window", true, false},
        {"headless only", false, true, false, "headless", true, false},
        {"both", true, true, false, "window", true, true},
        {"already moved", true, true, true, "current", false, false},
        {"nothing saved", false, false, false, nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folders f;
        if (c.windowSave) f.save(f.window, "window");
        if (c.headlessSave) f.save(f.headless, "headless");
        if (c.currentSave) f.save(f.now, "current");
        std::string note;
        EXPECT_EQ(f.move(note), f.now);
        const fs::path saved = f.now / eng::kSaveFileName;
        if (c.expected) {
            EXPECT_EQ(readFile(saved.string()), c.expected);
            EXPECT_EQ(readFile((f.now / "notifications.json").string()), std::string("reminders of ") + c.expected);
        } else {
            EXPECT_FALSE(fs::exists(saved));
        }
        EXPECT_EQ(note.empty(), !c.moved) << note;
        if (c.moved) {
            EXPECT_NE(note.find(f.now.string()), std::string::npos) << note;
            EXPECT_EQ(note.find('\n'), std::string::npos);
        }
        EXPECT_EQ(note.find("stays there") != std::string::npos, c.otherStays) << note;
        // Every save that did not move is still where it was.
        if (c.headlessSave && c.windowSave) {
            EXPECT_EQ(readFile((f.headless / eng::kSaveFileName).string()), "headless");
        }
        if (c.currentSave) {
            EXPECT_TRUE(fs::exists(f.window / eng::kSaveFileName));
        }
        // Said once: the next start finds the save in place.
        f.move(note);
        EXPECT_TRUE(note.empty()) << note;
    }
}

TEST(DataFolder, NothingInTheNewFolderIsReplacedAndAnEmptiedOldFolderGoes) {
    Folders f;
    f.save(f.window, "window");
    writeFile((f.now / "notifications.json").string(), "newer reminders");
    std::string note;
    EXPECT_EQ(f.move(note), f.now);
    EXPECT_EQ(readFile((f.now / eng::kSaveFileName).string()), "window");
    EXPECT_EQ(readFile((f.now / "notifications.json").string()), "newer reminders");
    // The file that could not move is kept, and so is its folder.
    EXPECT_EQ(readFile((f.window / "notifications.json").string()), "reminders of window");

    Folders g;
    g.save(g.window, "window");
    g.move(note);
    EXPECT_FALSE(fs::exists(g.window));
    EXPECT_FALSE(fs::exists(g.headless));
}

TEST(DataFolder, ASaveThatCannotMoveIsPlayedWhereItIs) {
    Folders f;
    f.save(f.headless, "headless");
    // Something that is not a save blocks its name in the new folder.
    fs::create_directories(f.now / eng::kSaveFileName);
    std::string note;
    EXPECT_EQ(f.move(note), f.headless);
    EXPECT_EQ(readFile((f.headless / eng::kSaveFileName).string()), "headless");
    EXPECT_NE(note.find("could not move"), std::string::npos) << note;
}
