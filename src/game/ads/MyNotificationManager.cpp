// The two return reminders: cancelled and scheduled again at every start of the game.
#include "game/ads/MyNotificationManager.h"

#include "engine/Engine.h"
#include "game/context/GameContext.h"

namespace tess {

namespace {
// Sets up the notification channel and hands reminders to the local notification service. At start
// it registers with the game manager, prepares the channel and then asks the manager to deal with
// the reminders. Both reminders pass through the delay overload, which turns a delay into a
// delivery time, and then the overload that fills in and schedules the notification.
constexpr const char* kTitle = "Tessarine";
}

// A directly assigned service wins over the engine's; the result may be null, so callers check it.
eng::LocalNotifications* MyNotificationManager::library() const {
    if (notificationsManager) return notificationsManager;
    eng::Services* s = eng::engine().services();
    return s ? s->notifications.get() : nullptr;
}

void MyNotificationManager::onStart() {
    SingletonInstance = GameContext::instance;
    GameContext* app = SingletonInstance.get();
    if (app) app->notificationManager = this;
    StartNotification();
    if (app) app->dealWithNotifications(false);
}

void MyNotificationManager::StartNotification() {
    eng::LocalNotifications* lib = library();
    if (!lib) {
        eng::engine().log().warning("MyNotificationManager: no local notification service; reminders are off this run");
        return;
    }
    eng::NotificationChannel channel;
    channel.id = "Tessarine";
    channel.name = "Game Notification";
    channel.description = "Tessarine Game Notification";
    channel.showsBadge = true;
    channel.showsLights = false;
    channel.vibrates = true;
    channel.highPriority = false;
    channel.style = "popup";
    channel.privacy = "public";
    lib->initialize({channel});
}

void MyNotificationManager::createAll() {
    // 64800 seconds is 18 hours and 259200 is 3 days. Both are whole minutes, so reminders made
    // within the same second carry the same badge: at a clock seconds field of 37, both show 37.
    ShowNotificationAfterDelay(64800, "Play to Beat your High Score!");
    ShowNotificationAfterDelay(259200, "We missed you! Come and Play again!");
}

void MyNotificationManager::cancelAll() {
    if (auto* lib = library()) lib->cancelAll();
}

void MyNotificationManager::ShowNotificationAfterDelay(int sec, const std::string& text) {
    const std::int64_t deliveryTime = eng::engine().backend().localClock() + sec;
    ShowNotificationAfterDelay(kTitle, text, deliveryTime);
}

void MyNotificationManager::ShowNotificationAfterDelay(const std::string& title, const std::string& body,
                                                       std::int64_t time) {
    eng::LocalNotifications* lib = library();
    if (!lib) return;
    std::unique_ptr<eng::PendingNotification> n = lib->create();
    if (!n) return;
    n->title = title;
    n->body = body;
    n->deliveryTime = time;
    // The badge is the seconds field of the delivery time, not a count of reminders.
    n->badgeNumber = static_cast<int>(((time % 60) + 60) % 60);
    // The flag goes on the object the service returns, not on the local one, which is destroyed
    // when this method ends; a null return is skipped.
    if (eng::PendingNotification* pending = lib->schedule(*n)) pending->reschedule = true;
}

}  // namespace tess
