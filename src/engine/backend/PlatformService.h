// The machine around the game: the frame clock and the local clock, the asset and data
// folders, the device's language, and links opened outside the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace eng {

class PlatformService {
public:
    virtual ~PlatformService() = default;

    // The length of a frame: fixed on the headless backend and in scripted window runs, else
    // the frame the window aims at.
    virtual double frameSeconds() const = 0;
    // Called once at the start of every frame: the seconds that passed since the last one.
    virtual double tick() = 0;
    // Seconds since 1970-01-01 00:00 on the local wall clock (local time, not UTC).
    virtual std::int64_t localClock() = 0;

    // Reads a data file under the game's assets folder ("tables/probs8.json"); every
    // platform reads through readAssetFile (AssetFolder.h).
    virtual std::optional<std::string> readAsset(const std::string& path) = 0;
    // Writable folder for saved data; created if missing.
    virtual std::string dataDirectory() = 0;
    // Why the folder dataDirectory() answered must not be written (saving is then off); empty
    // when it may.
    virtual std::string dataDirectoryRefused() { return {}; }
    // The device's preferred language as "xx_YY" or "xx".
    virtual std::string preferredLocale() = 0;
    // Opens a link outside the game; called after Backend has recorded it.
    virtual void openLink(const std::string& url) = 0;

    // What the system asks of the look, where it says so (a page's media queries); a window's
    // system says nothing, and its player chooses in the settings.
    struct LookWishes {
        bool known = false;  // the system says; the looks' "System" entry follows it
        bool dark = false;
        bool moreContrast = false;
        bool reducedMotion = false;
    };
    virtual LookWishes lookWishes() const { return {}; }
    // Hands a line to the screen reader (the page's live region), after Backend has recorded
    // it; nothing where there is none.
    virtual void announce(const std::string& text) { (void)text; }
    // A short vibration of the device (a pad's rumble in a window); nothing on a machine without
    // one. Called after Backend has recorded it.
    virtual void vibrate(int /*milliseconds*/) {}
};

}  // namespace eng
