// Platform services the game calls: the encrypted preference store, localisation, the two
// advert networks, local notifications and external links. Interfaces here; the desktop
// implementations sit beside them. The application creates one Services and hands it to
// the engine (Engine::setServices); services that need frame time get update() every frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/services/DataFolderLock.h"
#include "engine/services/SaveStatus.h"

namespace eng {

// Encrypted key-value store in one file of the data folder.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    // Opens (or creates) the store. A file that cannot be decrypted or parsed is kept aside
    // under a new name with one warning in the log; the store then starts empty.
    virtual bool open(const std::string& password, const std::string& salt) = 0;
    virtual bool hasKey(const std::string& key) const = 0;
    virtual std::string getString(const std::string& key, const std::string& fallback = "") const = 0;
    // A missing or unreadable int reads as `fallback` (0).
    virtual int getInt(const std::string& key, int fallback = 0) const = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    virtual void setInt(const std::string& key, int value) = 0;
    // Writes everything atomically (new file, flush, rename); false and a warning on failure.
    virtual bool commit() = 0;
    // Deletes the file for good and forgets every value; the store stays open, so a later
    // commit writes a new file. False and a warning when the file is still there.
    virtual bool remove() = 0;
    // Renames the file to a new name beside it, for a later look, and forgets every value.
    // Answers that name; empty (and the file left where it is) when it could not be moved.
    virtual std::string keepAside() = 0;
    // Waits until every commit has reached the disk; false when one failed. Only a store that
    // writes behind its caller has anything to wait for.
    virtual bool flush() { return true; }
};

// Translations read from a text file, a current language and a language-changed event.
class Localization {
public:
    virtual ~Localization() = default;
    // Loads the translation file (an asset path); false and a warning when it is bad.
    virtual bool load(const std::string& assetPath) = 0;
    virtual bool isLoaded() const = 0;
    // Codes and names are those of the table in engine/services/Languages.h.
    virtual bool offers(int code) const = 0;
    virtual int currentLanguage() const = 0;
    virtual int defaultLanguage() const = 0;
    // Makes the code current without any notification; the game's own logic raises the event.
    virtual void setCurrent(int code) = 0;
    static std::string nameOf(int code);         // "EN"...; "EN" for unknown codes
    static int codeOf(const std::string& name);  // -1 for unknown names
    // Translation of a key with {0}, {1}... parameters in the current language. A missing key
    // answers the key itself.
    virtual std::string translate(const std::string& key, const std::vector<std::string>& params = {}) const = 0;
    Event<int> languageChanged;
};

struct VideoAdListener {
    virtual ~VideoAdListener() = default;
    virtual void OnVideoAdReady(const std::string& placementId) = 0;
    virtual void OnVideoAdStarted(const std::string& placementId) = 0;
    // result: 0 failed, 1 skipped, 2 finished
    virtual void OnVideoAdFinished(const std::string& placementId, int result) = 0;
    virtual void OnVideoAdError(const std::string& message) = 0;
};

// The video advert network. Reports reach the listener on the main thread, from update().
class VideoAdNetwork {
public:
    virtual ~VideoAdNetwork() = default;
    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool isInitialized() const = 0;
    // The listener is held by its owner's Ref: a destroyed owner gets no reports.
    virtual void setListener(Ref<Object> owner, VideoAdListener* listener) = 0;
    virtual bool isReady(const std::string& placementId) const = 0;
    virtual void show() = 0;  // the default placement
    virtual bool isShowing() const = 0;
    virtual void setBannerPosition(int position) = 0;  // 0 bottom centre
    virtual void showBanner(const std::string& placementId) = 0;
    virtual void update(double dt) = 0;
};

// The banner advert network.
class BannerAdNetwork {
public:
    virtual ~BannerAdNetwork() = default;
    virtual void initialize(const std::string& appId) = 0;
    // Anchored adaptive size for the current orientation at the given width (-1: full width).
    virtual std::pair<int, int> adaptiveSize(int width) const = 0;
    // Creates a banner view at the bottom; answers its id (> 0).
    virtual int createView(const std::string& unitId, std::pair<int, int> size) = 0;
    virtual void destroyView(int view) = 0;
    virtual int viewCount() const = 0;
    virtual void load(int view) = 0;  // a plain ad request
    virtual bool isLoaded(int view) const = 0;
    Event<int> loaded;  // raised with the view id, on the main thread
    virtual void update(double dt) = 0;
};

struct NotificationChannel {
    std::string id, name, description;
    bool showsBadge = true, showsLights = false, vibrates = true, highPriority = false;
    std::string style = "popup", privacy = "public";
};

struct PendingNotification {
    int id = 0;
    std::string title, body;
    std::int64_t deliveryTime = 0;  // local wall clock seconds
    int badgeNumber = 0;
    bool reschedule = false;
};

// Local notifications; pending reminders persist in the data folder.
class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;
    virtual void initialize(const std::vector<NotificationChannel>& channels) = 0;
    virtual std::unique_ptr<PendingNotification> create() = 0;  // may answer nullptr
    // Schedules it; answers the stored pending entry (valid until the next call).
    virtual PendingNotification* schedule(const PendingNotification& n) = 0;
    virtual void cancelAll() = 0;
    virtual std::vector<PendingNotification> pending() const = 0;
    // Once a frame, after the frame's scheduling: a list kept in a file is written here.
    virtual void update() {}
    // Waits until what was written is on the disk.
    virtual void flush() {}
};

// Everything above, owned in one place.
class Services {
public:
    // Declared first so that they go last: the stores below still write while closing.
    std::unique_ptr<DataFolderLock> folderLock;
    std::shared_ptr<SaveStatus> saveStatus;
    std::unique_ptr<PreferenceStore> preferences;
    // The game in progress, in a store of its own beside the preferences.
    std::unique_ptr<PreferenceStore> keptGame;
    // The game's own additions (settings of its own and what they keep), in a third store.
    std::unique_ptr<PreferenceStore> additions;
    // What the game adds beyond its saved record (the statistics), in a third store.
    std::unique_ptr<PreferenceStore> progress;
    // The daily game in progress, kept and continued like the normal one, never mixed with it.
    std::unique_ptr<PreferenceStore> dailyGame;
    std::unique_ptr<Localization> localization;
    std::unique_ptr<VideoAdNetwork> video;
    std::unique_ptr<BannerAdNetwork> banner;
    std::unique_ptr<LocalNotifications> notifications;
    // Opens an external link through the backend.
    std::function<void(const std::string&)> openUrl;

    void update(double dt) {
        if (video) video->update(dt);
        if (banner) banner->update(dt);
        if (notifications) notifications->update();
    }
};

}  // namespace eng
