// The statistics' file: read (or rebuilt) at start, written at the end of every game.
#include "game/progress/ProgressKeeper.h"

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LocalDate.h"
#include "engine/services/Services.h"
#include "game/context/GameContext.h"
#include "game/prefs/Preferences.h"

namespace tess {

eng::PreferenceStore* ProgressKeeper::store() {
    if (!eng::Engine::exists()) return nullptr;
    eng::Services* s = eng::engine().services();
    return s ? s->progress.get() : nullptr;
}

std::string ProgressKeeper::today() {
    if (!eng::Engine::exists()) return eng::LocalDate{}.text();
    return eng::engine().backend().localDate();
}

void ProgressKeeper::onStart() {
    // A second copy of the base scene is destroying itself; it must not take over the file.
    if (gameObject().destroyed()) return;
    load();
}

void ProgressKeeper::onFrame() {
    if (owed_ && (sinceTry_ += eng::engine().time().deltaTime()) >= kRetrySeconds) save();
    GameContext* app = GameContext::instance.get();
    if (!inGame_ || !app || app->state != GameContext::GameState::GAME || app->isPaused || app->isGameOver) return;
    current_.seconds += eng::engine().time().deltaTime();
}

void ProgressKeeper::onDestroy() {
    if (owed_) save();
}

void ProgressKeeper::load() {
    if (loaded_) return;
    loaded_ = true;
    GameContext* app = GameContext::instance.get();
    if (app) app->progress = this;
    eng::PreferenceStore* st = store();
    if (!st) return;
    // The same build setting protects every file of the game.
    opened_ = st->open(Preferences::uuu, Preferences::ppp);
    JsonPrefs none;
    if (app)
        if (Preferences* prefs = app->preferences.get()) prefs->load();
    const JsonPrefs& record = app ? app->getJsonPrefs() : none;
    std::string why;
    if (opened_ && st->hasKey(kKey)) {
        if (auto read = Statistics::fromJson(st->getString(kKey), &why)) {
            stats_ = std::move(*read);
            return;
        }
    } else if (!opened_ || record.timesPlayed <= 0) {
        // A first run has nothing to count yet; a file the store could not open was reported
        // by the store itself, and is rebuilt without a second warning.
        stats_ = Statistics::rebuiltFrom(record);
        return;
    } else {
        why = "none were kept";
    }
    stats_ = Statistics::rebuiltFrom(record);
    eng::engine().log().warning("Statistics: " + why +
                                "; rebuilt games played, total and best from the saved record (the rest starts again).");
    save();
}

void ProgressKeeper::beginGame(const std::string& day) {
    current_ = {};
    current_.day = day;
    inGame_ = true;
}

void ProgressKeeper::resumeGame(const GameTally& tally) {
    current_ = tally;
    inGame_ = true;
}

void ProgressKeeper::movePlayed(int lines, std::int64_t score) {
    if (!inGame_) return;
    current_.blocks += 1;
    current_.lines += lines;
    current_.mostLines = std::max<std::int64_t>(current_.mostLines, lines);
    current_.score = score;
}

void ProgressKeeper::endGame() {
    if (!inGame_) return;
    inGame_ = false;
    if (current_.blocks == 0) return;
    stats_.count(current_);
    save();
}

void ProgressKeeper::save() {
    eng::PreferenceStore* st = store();
    if (!st || !opened_) return;
    if (eng::Services* s = eng::engine().services();
        s && s->saveStatus && s->saveStatus->mode() == eng::SaveStatus::Mode::Off)
        return;
    st->setString(kKey, stats_.toJson());
    owed_ = !st->commit();
    sinceTry_ = 0;
}

}  // namespace tess
