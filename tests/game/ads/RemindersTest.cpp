// The return reminders: the channel, the two reminders from the local clock, the setting, restarts.
#include <gtest/gtest.h>

#include "game/ads/MyNotificationManager.h"
#include "game/prefs/Preferences.h"
#include "game/score/AppWorld.h"

namespace {

using tesstest::AppWorld;

// Each test sets the local clock, loads the base scene with a MyNotificationManager on its root,
// and reads back what the fake notification library received. Loading by itself schedules the
// reminders, so the clock, the stored setting and any shared library state must be in place before
// loadBase. A restart is played by building a second world on the same shared state, which
// outlives the first. Expected delivery times are seconds added to the starting clock.
constexpr std::int64_t kDay = 86400;
// 2026-03-04 10:15:42 on the local clock.
constexpr std::int64_t kMorning = 20516 * kDay + 10 * 3600 + 15 * 60 + 42;

struct ReminderWorld : AppWorld {
    tess::MyNotificationManager* reminders = nullptr;
    tesstest::FakeStore* store = nullptr;

    // `setting` < 0: no stored "notifications" value.
    explicit ReminderWorld(std::int64_t clock, int setting = -1,
                           std::shared_ptr<tesstest::FakeNotifications::State> shared = nullptr) {
        backend.setLocalClock(clock);
        // Replaces the fake's own state, so reminders left pending by an earlier world are seen
        // here too.
        if (shared) notes->state = shared;
        auto st = std::make_unique<tesstest::FakeStore>();
        // The plain pointer is taken before ownership moves to the services, because st is null
        // after the move.
        store = st.get();
        // A negative setting leaves the key absent, which is a different case from a stored 0.
        if (setting >= 0) store->ints["notifications"] = setting;
        services.preferences = std::move(st);
        loadBase([this](eng::GameObject& root) {
            root.addComponent<tess::Preferences>();
            reminders = &root.addComponent<tess::MyNotificationManager>();
        });
    }
    std::vector<eng::PendingNotification> pending() const { return notes->pending(); }
};

TEST(Reminders, TheChannelIsGivenOnceWithItsValues) {
    ReminderWorld w(kMorning);
    EXPECT_EQ(w.app->notificationManager.get(), w.reminders);
    // The outer list has one entry per initialise call and the inner one the channels given in
    // that call.
    ASSERT_EQ(w.notes->state->initializations.size(), 1u);
    ASSERT_EQ(w.notes->state->initializations[0].size(), 1u);
    const eng::NotificationChannel& c = w.notes->state->initializations[0][0];
    EXPECT_EQ(c.id, "Tessarine");
    EXPECT_EQ(c.name, "Game Notification");
    EXPECT_EQ(c.description, "Tessarine Game Notification");
    EXPECT_TRUE(c.showsBadge);
    EXPECT_FALSE(c.showsLights);
    EXPECT_TRUE(c.vibrates);
    EXPECT_FALSE(c.highPriority);
    EXPECT_EQ(c.style, "popup");
    EXPECT_EQ(c.privacy, "public");
}

TEST(Reminders, EighteenHoursAndThreeDaysLaterWithTheSecondsAsBadge) {
    ReminderWorld w(kMorning);
    auto p = w.pending();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].title, "Tessarine");
    EXPECT_EQ(p[0].body, "Play to Beat your High Score!");
    EXPECT_EQ(p[0].deliveryTime, kMorning + 64800);
    // 10:15:42 plus 18 hours is 28:15:42, which wraps past midnight to 04:15:42.
    EXPECT_EQ(p[0].deliveryTime % kDay, 4 * 3600 + 15 * 60 + 42) << "04:15:42";
    EXPECT_EQ(p[0].deliveryTime / kDay, kMorning / kDay + 1) << "the next day";
    EXPECT_EQ(p[1].title, "Tessarine");
    EXPECT_EQ(p[1].body, "We missed you! Come and Play again!");
    EXPECT_EQ(p[1].deliveryTime, kMorning + 3 * kDay);
    for (const auto& n : p) {
        // The badge is the seconds part of 10:15:42. Both delays are whole hours, so the start
        // time and the delivery times share it.
        EXPECT_EQ(n.badgeNumber, 42);
        EXPECT_TRUE(n.reschedule);
    }
}

TEST(Reminders, TheSettingOffCancelsOldRemindersAndSchedulesNone) {
    auto shared = std::make_shared<tesstest::FakeNotifications::State>();
    { ReminderWorld first(kMorning, 1, shared); }
    // Without two reminders left by the first run, an empty list afterwards would prove nothing.
    ASSERT_EQ(shared->pending.size(), 2u);
    // One hour on, neither old reminder is due yet (the first comes after 18 hours), so the list
    // can be empty only if they were cancelled.
    ReminderWorld second(kMorning + 3600, 0, shared);
    EXPECT_TRUE(second.pending().empty());
}

TEST(Reminders, ASecondStartLeavesOnlyItsOwnTwoReminders) {
    auto shared = std::make_shared<tesstest::FakeNotifications::State>();
    { ReminderWorld first(kMorning, -1, shared); }
    const std::int64_t later = kMorning + 5 * 3600 + 17;  // 15:15:59
    ReminderWorld second(later, -1, shared);
    auto p = second.pending();
    // Four would be pending here if the second start did not cancel the first one's pair.
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].deliveryTime, later + 64800);
    EXPECT_EQ(p[1].deliveryTime, later + 259200);
    // 59 comes from the second start at 15:15:59; a reminder surviving from the first would carry
    // 42.
    EXPECT_EQ(p[0].badgeNumber, 59);
}

TEST(Reminders, ALibraryThatGivesNoNotificationSchedulesNothingQuietly) {
    AppWorld w;
    // Set before loadBase, since loading already asks the library for notifications.
    w.notes->state->refuseCreate = true;
    tess::MyNotificationManager* reminders = nullptr;
    w.loadBase([&](eng::GameObject& root) { reminders = &root.addComponent<tess::MyNotificationManager>(); });
    // Counted after loading, so the comparison covers just the direct createAll call below.
    const std::size_t logged = w.engine.log().lines().size();
    reminders->createAll();
    EXPECT_TRUE(w.notes->pending().empty());
    EXPECT_EQ(w.engine.log().lines().size(), logged);
}

}  // namespace
