// Pending reminders in the data folder: scheduling, cancelling, and what a later run finds.
#include <gtest/gtest.h>

#include <filesystem>

#include "TempDir.h"
#include "engine/Engine.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/services/FileNotifications.h"

namespace {

// Gives each test its own empty folder and a live engine whose log collects what the notifications
// say. A run is played by building a FileNotifications on the path, and the next run by building
// another after the first is destroyed.
class FileNotificationsTest : public ::testing::Test {
protected:
    eng::HeadlessBackend backend;
    eng::Engine engine{backend};
    svctest::TempDir dir;
    // Members are initialised in the order they are declared, so dir has to stay above path, just
    // as backend stays above engine.
    std::string path = dir.file("notifications.json");

    // The blank comes from the list it will be scheduled on, so its id is one that this list gave
    // out. It is returned by value and belongs to no list until it is scheduled.
    static eng::PendingNotification reminder(eng::LocalNotifications& n, std::int64_t at, const std::string& body) {
        auto blank = n.create();
        blank->title = "Tessarine";
        blank->body = body;
        blank->deliveryTime = at;
        // Gives each time a badge that can be worked out again: 1767327342 % 60 = 42, which the
        // first test looks for after reading the file.
        blank->badgeNumber = static_cast<int>(at % 60);
        return *blank;
    }
};

TEST_F(FileNotificationsTest, ScheduledRemindersAndTheirFlagsReachTheNextRun) {
    {
        // No frame runs in this scope, so it is the end of the object that writes the file. That
        // is how flags set after scheduling still reach it.
        eng::FileNotifications notes(path);
        notes.initialize({eng::NotificationChannel{"Tessarine", "Game Notification", "Tessarine Game Notification"}});
        ASSERT_EQ(notes.channels().size(), 1u);
        auto* first = notes.schedule(reminder(notes, 1767327342, "Play to Beat your High Score!"));
        ASSERT_NE(first, nullptr);
        first->reschedule = true;  // set after scheduling, as the game does
        notes.schedule(reminder(notes, 1767521742, "We missed you! Come and Play again!"))->reschedule = true;
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    }
    eng::FileNotifications later(path);
    auto list = later.pending();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].body, "Play to Beat your High Score!");
    EXPECT_EQ(list[0].deliveryTime, 1767327342);
    EXPECT_EQ(list[0].badgeNumber, 42);
    EXPECT_TRUE(list[0].reschedule);
    EXPECT_TRUE(list[1].reschedule);
    EXPECT_NE(list[0].id, list[1].id);
    // Ids keep counting from the file, so a new reminder does not replace an old one.
    auto fresh = later.create();
    EXPECT_GT(fresh->id, std::max(list[0].id, list[1].id));
}

TEST_F(FileNotificationsTest, CancelAllEmptiesTheListAndTheFile) {
    {
        eng::FileNotifications notes(path);
        notes.schedule(reminder(notes, 100, "a"));
        notes.schedule(reminder(notes, 200, "b"));
        notes.cancelAll();
        EXPECT_TRUE(notes.pending().empty());
        notes.schedule(reminder(notes, 300, "c"));
    }
    eng::FileNotifications later(path);
    ASSERT_EQ(later.pending().size(), 1u);
    EXPECT_EQ(later.pending()[0].body, "c");
    later.cancelAll();
    // Without writing behind, update writes before it returns. The file is then read while later
    // is still alive, so the empty list cannot come from its destructor.
    later.update();
    EXPECT_TRUE(eng::FileNotifications(path).pending().empty());
}

TEST_F(FileNotificationsTest, TheListIsWrittenOnceAFrameWithAllOfTheFramesChanges) {
    {
        eng::FileNotifications earlier(path);
        earlier.schedule(reminder(earlier, 100, "earlier"));
    }
    // Kept to show that the changes of a frame stay in memory until the frame's step.
    const std::string before = svctest::readFile(path);
    eng::Services services;
    services.notifications = std::make_unique<eng::FileNotifications>(path);
    eng::LocalNotifications& notes = *services.notifications;
    engine.setServices(&services);
    // A start's reminders: the old ones cancelled, two new ones scheduled, a flag set on one.
    notes.cancelAll();
    notes.schedule(reminder(notes, 200, "a"));
    notes.schedule(reminder(notes, 300, "b"))->reschedule = true;
    EXPECT_EQ(svctest::readFile(path), before) << "nothing is written in the middle of a frame";
    engine.step();
    auto list = eng::FileNotifications(path).pending();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].body, "a");
    EXPECT_TRUE(list[1].reschedule);

    // A frame that changes nothing leaves the file alone.
    std::filesystem::remove(path);
    engine.step();
    EXPECT_FALSE(std::filesystem::exists(path));
    // The engine is a member of the fixture and outlives the local services, so it has to let go
    // of them before they are destroyed.
    engine.setServices(nullptr);
}

TEST_F(FileNotificationsTest, WrittenBehindAFailureIsSaidAndTheListIsWrittenAgainAtTheEnd) {
    // The file is a link into a folder that is not there yet.
    std::filesystem::create_symlink(dir.file("later/notifications.json"), path);
    // Shared with the notifications so that the status can still be read after they are gone.
    auto status = std::make_shared<eng::SaveStatus>();
    {
        eng::FileNotifications notes(path, status);
        notes.writeBehind();
        notes.schedule(reminder(notes, 100, "a"));
        notes.update();  // hands the list over and returns
        // Waits for the list handed over, so the failure is known before the checks below.
        notes.flush();
        EXPECT_TRUE(status->failing());
        EXPECT_EQ(engine.log().count("Notifications: not saved"), 1u);

        std::filesystem::create_directories(dir.file("later"));
        // The folder exists now, but an update without changes does not try again, so the status
        // stays failing until the end.
        notes.update();  // nothing changed this frame
        EXPECT_TRUE(status->failing());
    }  // the end writes the list that failed
    EXPECT_FALSE(status->failing());
    auto list = eng::FileNotifications(path).pending();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].body, "a");
}

TEST_F(FileNotificationsTest, ABadFileIsKeptAsideAndTheListStartsEmpty) {
    // The values are pasted in as raw text, so a case can hold a quoted string or a number that no
    // C++ integer type could carry.
    auto entry = [](const std::string& id, const std::string& at, const std::string& badge) {
        return R"({"pending": [{"id": )" + id + R"(, "title": "t", "body": "b", "deliveryTime": )" + at +
               R"(, "badgeNumber": )" + badge + R"(, "reschedule": false}]})";
    };
    // Some cases sit just past a limit: 18446744073709551615 does not fit a signed 64-bit time,
    // and 4294967297 would become 1 if it were cut to 32 bits.
    const std::string bad[] = {
        "{not json",
        R"({"pending": {"id": 1}})",
        R"({"pending": [{"id": 1, "title": "x"}]})",
        "[]",
        // Numbers no run could have written: each would be an undefined conversion or overflow.
        entry("1", "1e300", "0"),
        entry("1", "1.5", "0"),
        entry("1", "18446744073709551615", "0"),
        entry("2147483647", "100", "0"),
        entry("0", "100", "0"),
        entry("-3", "100", "0"),
        entry("4294967297", "100", "0"),
        entry("1", "100", "-1"),
        entry("1", "100", "2147483648"),
        entry("\"7\"", "100", "0"),
    };
    // The limits themselves are fine.
    svctest::writeFile(path, entry("2147483646", "-9223372036854775808", "2147483647"));
    // The id 2147483646 is the highest accepted, because the next id, 2147483647, still fits an
    // int.
    EXPECT_EQ(eng::FileNotifications(path).pending().size(), 1u);
    for (const std::string& text : bad) {
        SCOPED_TRACE(text);
        // Clears away the .corrupt-1 file of the case before, so each case sets its own file aside
        // under the same name.
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        engine.log().clear();
        svctest::writeFile(path, text);
        eng::FileNotifications notes(path);
        EXPECT_TRUE(notes.pending().empty());
        // The bad file is kept byte for byte, so nothing in it is lost when the list starts empty.
        EXPECT_EQ(svctest::readFile(path + ".corrupt-1"), text);
        ASSERT_EQ(engine.log().lines().size(), 1u);
        EXPECT_NE(engine.log().lines()[0].text.find(path + ".corrupt-1"), std::string::npos);
    }
}

}  // namespace
