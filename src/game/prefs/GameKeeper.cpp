// The kept game's file: read and checked once at start, written at every move, removed at the end.
#include "game/prefs/GameKeeper.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/services/DataFile.h"
#include "engine/services/Services.h"
#include "game/context/GameContext.h"
#include "game/prefs/Preferences.h"

namespace tess {

eng::PreferenceStore* GameKeeper::store() const {
    if (!eng::Engine::exists()) return nullptr;
    eng::Services* s = eng::engine().services();
    if (!s) return nullptr;
    return daily ? s->dailyGame.get() : s->keptGame.get();
}

void GameKeeper::recount() {
    GameContext* app = GameContext::instance.get();
    if (!game_ || !app) return;
    game_->gamesFinished = app->getJsonPrefs().timesPlayed;
    if (!endPending_) write(*game_);
}

void GameKeeper::onStart() {
    // A second copy of the base scene is destroying itself; it must not take over the file.
    if (gameObject().destroyed()) return;
    load();
}

namespace {

// Whether this run's saves may reach the disk at all: a run that only reads the folder, or whose
// saving is off, has nothing to try again.
bool saving() {
    eng::Services* s = eng::Engine::exists() ? eng::engine().services() : nullptr;
    return !s || !s->saveStatus || s->saveStatus->canWrite();
}

Preferences* preferences() {
    GameContext* app = GameContext::instance.get();
    return app ? app->preferences.get() : nullptr;
}

}  // namespace

void GameKeeper::load() {
    if (loaded_) return;
    loaded_ = true;
    GameContext* app = GameContext::instance.get();
    if (app && daily) app->dailyKeeper = this;
    if (app && !daily) app->keeper = app->mainKeeper = this;
    eng::PreferenceStore* st = store();
    if (!st) return;
    // The same password and salt as the preferences: one build setting protects both files.
    opened_ = st->open(Preferences::uuu, Preferences::ppp);
    // A file that could not be opened was reported by the store, and is left alone.
    if (!opened_ || !st->hasKey(kKey)) return;

    std::string why;
    std::optional<KeptGame> kept = KeptGame::fromJson(st->getString(kKey), &why);
    if (kept && kept->boardSize != boardSize)
        why = "it was played on a board of " + std::to_string(kept->boardSize) + " tiles a side, this one has " +
              std::to_string(boardSize);
    if (!kept || !why.empty()) {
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
        if (kept->finished) {
            countEnded(*kept);
            return;
        }
    }
    if (kept->finished) return;  // nothing to count it in
    game_ = std::move(kept);
}

void GameKeeper::countEnded(const KeptGame& kept) {
    GameContext* app = GameContext::instance.get();
    JsonPrefs& record = app->getJsonPrefs();
    // As the end of a game counts it (setGameOverVars), without the screens that went with it.
    record.timesPlayed += 1.0f;
    record.highScore = std::max(record.highScore, kept.score);
    record.totalScore = JsonPrefs::addSaturating(record.totalScore, kept.score);
    record.level = 0;
    eng::engine().log().info("Kept game: it ended in an earlier run whose record was not saved; counted it now.");
    ended_ = kept;
    endPending_ = true;
    settle();
}

void GameKeeper::onFrame() {
    if (!endPending_) return;
    // Another save of the record (a tool bought, the next game's end) may have carried it.
    if (Preferences* prefs = preferences(); !prefs || prefs->saved()) {
        settle();
        return;
    }
    sinceRetry_ += eng::engine().time().deltaTime();
    if (sinceRetry_ < kRetrySeconds) return;
    sinceRetry_ = 0;
    settle();
}

void GameKeeper::settle() {
    if (!endPending_) return;
    Preferences* prefs = preferences();
    if (prefs && !prefs->saved()) prefs->saveValues();
    if (prefs && !prefs->saved() && saving()) {
        // The ended game's file may have failed as well: it is what counts the game if this run
        // ends before the record is saved.
        if (ended_) write(*ended_);
        return;
    }
    endPending_ = false;
    ended_.reset();
    if (eng::PreferenceStore* st = store(); st && opened_) st->remove();
    // A game begun meanwhile was kept in memory only; its file is written now.
    if (game_) write(*game_);
}

void GameKeeper::ended() {
    if (GameContext* app = GameContext::instance.get())
        for (GameKeeper* other : {app->mainKeeper.get(), app->dailyKeeper.get()})
            if (other && other != this) other->recount();
    Preferences* prefs = preferences();
    if (!prefs || prefs->saved() || !saving()) {
        forget();
        return;
    }
    // The record did not reach the disk: the file keeps the game, finished, until it does. Its
    // count of finished games is the one from before this end, as the next start expects.
    if (game_) {
        ended_ = *game_;
        ended_->finished = true;
        write(*ended_);
    }
    game_.reset();
    endPending_ = true;
    sinceRetry_ = 0;
}

void GameKeeper::keep(const KeptGame& game) {
    game_ = game;
    // Once the ended game is counted on the disk, settle writes this one.
    if (endPending_)
        settle();
    else
        write(game);
}

void GameKeeper::write(const KeptGame& game) {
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
    // The file holds an ended game until its record is saved.
    if (endPending_) return;
    if (eng::PreferenceStore* st = store(); st && opened_) st->remove();
}

void GameKeeper::setAside(const std::string& why) {
    game_.reset();
    eng::PreferenceStore* st = store();
    if (!st || !opened_) return;
    const std::string kept = st->keepAside();
    if (kept.empty())
        eng::DataFile::warn("Kept game: " + why +
                            "; it could not be moved aside and the next move "
                            "replaces it. A new game is offered.");
    else
        eng::DataFile::warn("Kept game: " + why + "; kept the file as " + kept + " and a new game is offered.");
}

}  // namespace tess
