// Start-up of a run: backend choice, asset checks, services, scenes.
#include "app/GameApp.h"

#include <cstdlib>

#include "engine/backend/HeadlessBackend.h"
#include "engine/services/DesktopServices.h"
#include "engine/services/JsonLocalization.h"
#include "game/blocks/BlockShapes.h"
#include "game/blocks/JsonProbs.h"
#include "scenes/Scenes.h"
#include "scenes/StartupErrors.h"

#ifdef TESSARINE_WITH_SDL
#include "backends/sdl/SdlBackend.h"
#endif

namespace tess {

GameApp::GameApp(AppOptions options) : options_(std::move(options)) {}

GameApp::~GameApp() {
    // The scenes go before the services they use, and the engine before its backend.
    engine_.reset();
    services_ = eng::Services{};
    backend_.reset();
}

double GameApp::frameSeconds() const {
    if (auto* h = dynamic_cast<eng::HeadlessBackend*>(backend_.get())) return h->frameSeconds();
    return options_.frameSeconds > 0 ? options_.frameSeconds : 1.0 / 60.0;
}

bool GameApp::start(std::string* error) {
    auto fail = [&](const std::string& why) {
        error_ = why;
        if (error) *error = why;
        return false;
    };
    if (options_.backend == "sdl") {
#ifdef TESSARINE_WITH_SDL
        if (!options_.locale.empty()) setenv("LANG", (options_.locale + ".UTF-8").c_str(), 1);
        eng::SdlBackend::Options o;
        o.width = options_.width;
        o.height = options_.height;
        o.dataDir = options_.dataDir;
        o.fixedFrameSeconds = options_.frameSeconds;
        o.hidden = options_.hiddenWindow;
        if (options_.uncappedFrames) {
            o.vsync = false;
            o.maxFps = 0;
        }
        std::string why;
        auto sdl = eng::SdlBackend::create(o, &why);
        if (!sdl) return fail(why);
        backend_ = std::move(sdl);
#else
        return fail("this build has no window backend (SDL2 was not found when it was configured)");
#endif
    } else {
        auto headless = std::make_unique<eng::HeadlessBackend>();
        if (!options_.dataDir.empty()) headless->setDataDirectory(options_.dataDir);
        if (!options_.locale.empty()) headless->setLocale(options_.locale);
        headless->setRecordDrawList(options_.recordDrawList);
        backend_ = std::move(headless);
    }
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
    auto* l10n = services_.localization.get();
    if (!l10n || !l10n->load(eng::JsonLocalization::defaultAsset))
        return fail(std::string(eng::JsonLocalization::defaultAsset) + ": the translations could not be read");
    engine_->setServices(&services_);

    scenes::clearStartupError();
    scenes::registerScenes(engine_->scenes());
    engine_->scenes().loadAdditive(kStartupScene.path);
    return true;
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
