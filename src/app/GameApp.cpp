// Start-up of a run: backend choice, asset checks, services, scenes.
#include "app/GameApp.h"

#include <filesystem>

#include "backends/Backends.h"
#include "engine/backend/AssetFolder.h"
#include "engine/core/StartupTrace.h"
#include "engine/services/DesktopServices.h"
#include "engine/services/JsonLocalization.h"
#include "game/blocks/BlockShapes.h"
#include "game/blocks/JsonProbs.h"
#include "game/context/GameContext.h"
#include "game/prefs/GameKeeper.h"
#include "scenes/GameArt.h"
#include "scenes/Scenes.h"
#include "scenes/ScreenTexts.h"
#include "scenes/StartupErrors.h"
#include "scenes/Themes.h"

namespace tess {

GameApp::GameApp(AppOptions options) : options_(std::move(options)) {}

GameApp::~GameApp() {
    // The scenes go before the services they use, and the engine before its backend.
    eng::traceStartup("closing");
    // A game that ended while its record could not be saved gets a last try, while the scenes
    // that hold it are still there.
    settleSaves();
    engine_.reset();
    eng::traceStartup("scenes gone");
    services_ = eng::Services{};
    eng::traceStartup("services gone");
    backend_.reset();
    eng::traceStartup("backend closed");
}

double GameApp::frameSeconds() const {
    return backend_ ? backend_->frameSeconds() : options_.frameSeconds > 0 ? options_.frameSeconds : 1.0 / 60.0;
}

bool GameApp::start(std::string* error) {
    auto fail = [&](const std::string& why) {
        error_ = why;
        if (error) *error = why;
        return false;
    };
    std::optional<eng::BackendKind> kind = eng::backendKindNamed(options_.backend);
    if (!kind) return fail("unknown backend " + options_.backend + ": " + eng::backendChoices());
    // An executable moved away from its data says where it looked, before anything fails for it.
    if (std::string data = eng::defaultAssetFolder(); !std::filesystem::is_directory(data))
        return fail("the game's data is not in " + data + " (set TESSARINE_ASSETS to the folder that holds it)");
    eng::BackendOptions o;
    o.width = options_.width;
    o.height = options_.height;
    o.dataDir = options_.dataDir;
    o.locale = options_.locale;
    o.fixedFrameSeconds = options_.frameSeconds;
    o.hidden = options_.hiddenWindow;
    o.uncapped = options_.uncappedFrames;
    o.record = options_.recordDrawList;
    o.art = &scenes::gameArt();
    o.keepArt = true;
    o.fitDisplay = options_.fitDisplay && !options_.hiddenWindow;
    o.renderer = options_.renderer;
    std::string why;
    backend_ = eng::makeBackend(*kind, o, &why);
    if (!backend_) {
        windowFailed_ = eng::backendShowsWindow(*kind);
        return fail(why);
    }
    if (!options_.date.empty()) backend_->fixDate(options_.date);
    eng::traceStartup("backend ready");
    engine_ = std::make_unique<eng::Engine>(*backend_);
    engine_->log().setEcho(!options_.quietLog);
    engine_->random().setSeed(options_.seed);
    // Its own stream, so a run's sparks are as repeatable as its hands.
    engine_->effectsRandom().setSeed(options_.seed ^ 0x9E3779B97F4A7C15ull);

    // Bad data stops the start here, with the one line that names the file and the rule.
    BlockShapes shapes;
    if (!shapes.load()) return fail(shapes.lastError());
    JsonProbs probe;
    if (!probe.readTables()) return fail(probe.lastError());
    services_ = eng::makeDesktopServices(*backend_, options_.adSeconds);
    auto* l10n = dynamic_cast<eng::JsonLocalization*>(services_.localization.get());
    const std::string translations = eng::JsonLocalization::defaultAsset;
    if (!l10n || !l10n->load(translations))
        return fail(translations + ": " + (l10n ? l10n->lastError() : "no translation service"));
    // A key without its text would show on screen as the key itself.
    if (std::string missing = l10n->missingText(scenes::screenTextKeys()); !missing.empty())
        return fail(translations + ": " + missing);
    engine_->setServices(&services_);
    // Before any service's overlay: those keep their own colours.
    scenes::restyleFrames(*engine_);

    scenes::clearStartupError();
    scenes::registerScenes(engine_->scenes());
    engine_->scenes().loadAdditive(kStartupScene.path);
    // The start-up scene is there before the first frame, so that the first frame drawn is
    // the loading screen rather than an empty one.
    engine_->scenes().advanceLoads();
    eng::traceStartup("start-up scene built");
    return true;
}

void GameApp::settleSaves() {
    if (!engine_) return;
    if (GameContext* app = GameContext::instance.get())
        for (GameKeeper* keeper : {app->mainKeeper.get(), app->dailyKeeper.get()})
            if (keeper) keeper->settle();
}

void GameApp::flushSaves() {
    settleSaves();
    for (eng::PreferenceStore* store : {services_.preferences.get(), services_.keptGame.get(), services_.additions.get(),
                                        services_.progress.get(), services_.dailyGame.get()})
        if (store) store->flush();
    if (services_.notifications) services_.notifications->flush();
}

bool GameApp::step() {
    if (!engine_) return false;
    bool alive = engine_->step();
    if (!scenes::startupError().empty()) {
        error_ = scenes::startupError();
        return false;
    }
    return alive;
}

}  // namespace tess
