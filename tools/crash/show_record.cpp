// tess_show_record DIR: the saved record of a data folder as one line, for the crash test.
// It reads the store as a second copy of the game would: it never writes, moves or locks.
#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/services/FilePreferenceStore.h"
#include "engine/services/SaveStatus.h"
#include "game/prefs/JsonPrefs.h"
#include "game/prefs/Preferences.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tess_show_record DATA_DIR\n");
        return 2;
    }
    const std::string path = (std::filesystem::path(argv[1]) / "preferences.dat").string();
    if (!std::filesystem::exists(path)) {
        std::puts("none");
        return 0;
    }
    auto readOnly = std::make_shared<eng::SaveStatus>();
    readOnly->setReadOnly("tess_show_record reads " + path + " and writes nothing.");
    eng::FilePreferenceStore store(path, readOnly);
    if (!store.open(tess::Preferences::uuu, tess::Preferences::ppp) || !store.hasKey("prff")) {
        std::puts("unreadable");
        return 1;
    }
    bool ok = false;
    const tess::JsonPrefs r = tess::JsonPrefs::fromJson(store.getString("prff"), &ok);
    if (!ok) {
        std::puts("unreadable");
        return 1;
    }
    std::printf("played %.0f total %d best %d\n", static_cast<double>(r.timesPlayed), r.totalScore, r.highScore);
    return 0;
}
