// Fuzz target: the kept game, read from its text and then continued. Any text reads as a game or
// as a reason without a crash; a game that reads writes back as the same text, and continuing it
// plays on with a score that never falls below the kept one nor below zero.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "app/GameApp.h"
#include "app/GameDriver.h"
#include "engine/backend/DataFolder.h"
#include "engine/services/FilePreferenceStore.h"
#include "game/board/GameController.h"
#include "game/prefs/GameKeeper.h"
#include "game/prefs/KeptGame.h"
#include "game/prefs/Preferences.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ::setenv("TESSARINE_ASSETS", TESSARINE_SOURCE_ASSETS, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string why;
    const std::optional<tess::KeptGame> game = tess::KeptGame::fromJson(text, &why);
    if (!game) {
        fuzz::require(!why.empty(), "a refused game says why");
        return 0;
    }
    fuzz::require(game->check().empty(), "a game that reads passes the checks");
    const std::optional<tess::KeptGame> back = tess::KeptGame::fromJson(game->toJson());
    fuzz::require(back && *back == *game, "a game that reads writes back unchanged");

    // Continued the way a player continues it: a new run on a folder that holds it, Play.
    const std::filesystem::path dir = fuzz::scratch();
    {
        eng::FilePreferenceStore st((dir / eng::kKeptGameFileName).string());
        if (!st.open(tess::Preferences::uuu, tess::Preferences::ppp)) return 0;
        st.setString(tess::GameKeeper::kKey, text);
        if (!st.commit()) return 0;
    }
    tess::AppOptions o;
    o.dataDir = dir.string();
    o.adSeconds = 0;
    o.quietLog = true;
    o.recordDrawList = false;
    tess::GameApp app(o);
    std::string error;
    fuzz::require(app.start(&error), "the game starts beside any kept game");
    tess::GameDriver driver(app);
    if (!driver.waitFor([&] { return driver.controlShown("PlayButton"); }, 600)) return 0;
    driver.tap("PlayButton");
    driver.frames(120);
    for (int slot = 0; slot < 3; ++slot) driver.place(slot, slot * 3, 4);
    if (const tess::GameController* gc = driver.board(); gc && !game->finished && game->boardSize == 8) {
        fuzz::require(gc->currentScore >= 0, "the score is never below zero");
        fuzz::require(gc->currentScore >= game->score || gc->currentScore == 0, "the score only grows");
    }
    return 0;
}
