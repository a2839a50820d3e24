// Keeps the game in progress in its own encrypted file, so a closed window or a killed app loses
// at most the move being made.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/prefs/KeptGame.h"

namespace eng {
class PreferenceStore;
}

namespace tess {

class GameKeeper : public eng::Cloneable<GameKeeper> {
public:
    // Runs when the base scene starts, after Preferences: registers with the application
    // manager and reads the kept game, if there is one.
    void onStart() override;

    // Reads the kept game (once per run). A file that cannot be read, of another format version,
    // or describing an impossible game is kept aside with one warning, and there is no game to
    // continue. So is a game whose end the record has already counted.
    void load();

    // The game to continue, or null.
    const KeptGame* game() const { return game_ ? &*game_ : nullptr; }
    bool hasGame() const { return game_.has_value(); }

    // Writes the game at once (the store's atomic commit): called after every drop and deal.
    void keep(const KeptGame& game);
    // The game has ended or was left: its file goes.
    void forget();
    // The kept game cannot be continued after all (it does not fit this board): its file is kept
    // aside with one warning naming `why`, and a new game begins.
    void setAside(const std::string& why);

    // The store of the kept game: the engine's services, or nullptr when there are none.
    static eng::PreferenceStore* store();
    // Key of the game's text in its store.
    static constexpr const char* kKey = "game";

private:
    std::optional<KeptGame> game_;
    bool loaded_ = false;
    bool opened_ = false;
};

}  // namespace tess
