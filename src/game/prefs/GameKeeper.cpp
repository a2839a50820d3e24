// The kept game's file: read and checked once at start, written at every move, removed at the end.
#include "game/prefs/GameKeeper.h"

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/services/Services.h"
#include "game/context/GameContext.h"
#include "game/prefs/Preferences.h"

namespace tess {

eng::PreferenceStore* GameKeeper::store() {
    if (!eng::Engine::exists()) return nullptr;
    eng::Services* s = eng::engine().services();
    return s ? s->keptGame.get() : nullptr;
}

void GameKeeper::onStart() {
    // A second copy of the base scene is destroying itself; it must not take over the file.
    if (gameObject().destroyed()) return;
    load();
}

void GameKeeper::load() {
    if (loaded_) return;
    loaded_ = true;
    GameContext* app = GameContext::instance.get();
    if (app) app->keeper = this;
    eng::PreferenceStore* st = store();
    if (!st) return;
    // The same password and salt as the preferences: one build setting protects both files.
    opened_ = st->open(Preferences::uuu, Preferences::ppp);
    // A file that could not be opened was reported by the store, and is left alone.
    if (!opened_ || !st->hasKey(kKey)) return;

    std::string why;
    std::optional<KeptGame> kept = KeptGame::fromJson(st->getString(kKey), &why);
    if (!kept) {
        setAside(why);
        return;
    }
    if (app) {
        if (Preferences* prefs = app->preferences.get()) prefs->load();
        // Killed after the end of the game was saved but before its file went: the record has
        // it, and playing it on would count it twice.
        if (kept->gamesFinished < app->getJsonPrefs().timesPlayed) {
            eng::engine().log().info("Kept game: it ended in an earlier run and is already counted; removed it.");
            st->remove();
            return;
        }
    }
    game_ = std::move(kept);
}

void GameKeeper::keep(const KeptGame& game) {
    game_ = game;
    eng::PreferenceStore* st = store();
    // A store that could not be opened, or a run whose saving is off, said so once; the game
    // still plays, and nothing is tried again at every move.
    if (!st || !opened_) return;
    if (eng::Services* s = eng::engine().services();
        s && s->saveStatus && s->saveStatus->mode() == eng::SaveStatus::Mode::Off)
        return;
    st->setString(kKey, game.toJson());
    st->commit();
}

void GameKeeper::forget() {
    game_.reset();
    if (eng::PreferenceStore* st = store(); st && opened_) st->remove();
}

void GameKeeper::setAside(const std::string& why) {
    game_.reset();
    eng::PreferenceStore* st = store();
    if (!st || !opened_) return;
    const std::string kept = st->keepAside();
    if (kept.empty())
        eng::engine().log().warning("Kept game: " + why +
                                    "; it could not be moved aside and the next move "
                                    "replaces it. A new game is offered.");
    else
        eng::engine().log().warning("Kept game: " + why + "; kept the file as " + kept + " and a new game is offered.");
}

}  // namespace tess
