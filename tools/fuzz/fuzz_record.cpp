// Fuzz target: the saved record's JSON. Any text reads as a record without a crash, and a
// record written back reads as the same record.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "game/prefs/JsonPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    bool ok = false;
    tess::JsonPrefs r = tess::JsonPrefs::fromJson(text, &ok);
    r.totalScore = tess::JsonPrefs::addSaturating(r.totalScore, r.highScore);
    const std::string written = r.toJson();
    bool again = false;
    const tess::JsonPrefs back = tess::JsonPrefs::fromJson(written, &again);
    fuzz::require(again, "a written record reads back");
    fuzz::require(back.toJson() == written, "a written record reads back unchanged");
    return 0;
}
