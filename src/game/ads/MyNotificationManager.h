// The two return reminders: cancelled and scheduled again at every start of the game.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/services/Services.h"

namespace tess {

class GameContext;

class MyNotificationManager : public eng::Cloneable<MyNotificationManager> {
public:
    // The local-notification service; when left empty the engine's services provide it.
    eng::LocalNotifications* notificationsManager = nullptr;
    eng::Ref<GameContext> SingletonInstance;

    // Registers as notificationManager, sets up the channel, then lets the application manager
    // cancel and reschedule the reminders. Needs GameContext::instance.
    void onStart() override;

    void StartNotification();
    void createAll();
    void cancelAll();
    // Delivery at the local clock now + `sec` seconds.
    void ShowNotificationAfterDelay(int sec, const std::string& text);
    // `time` is local wall-clock seconds; the badge shows its seconds field.
    void ShowNotificationAfterDelay(const std::string& title, const std::string& body, std::int64_t time);

private:
    eng::LocalNotifications* library() const;
};

}  // namespace tess
