// Fuzz target: the reminders file. Any file loads (a bad one kept aside), and the list a run
// leaves behind is the list the next run finds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/services/FileNotifications.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::engine().log().clear();
    const auto dir = fuzz::scratch();
    const std::string path = (dir / "notifications.json").string();
    fuzz::writeFile(path, std::string(reinterpret_cast<const char*>(data), size));
    std::vector<eng::PendingNotification> left;
    {
        eng::FileNotifications notes(path);
        auto fresh = notes.create();
        fuzz::require(fresh && fresh->id > 0, "a fresh reminder has an id");
        fresh->deliveryTime = static_cast<std::int64_t>(size) * 86400;
        notes.schedule(*fresh);
        left = notes.pending();
    }
    eng::FileNotifications next(path);
    const auto found = next.pending();
    fuzz::require(found.size() == left.size(), "the next run finds every reminder");
    for (std::size_t i = 0; i < found.size(); ++i)
        fuzz::require(found[i].id == left[i].id && found[i].deliveryTime == left[i].deliveryTime &&
                          found[i].body == left[i].body,
                      "the next run finds each reminder unchanged");
    return 0;
}
