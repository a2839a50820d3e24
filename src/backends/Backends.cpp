// The backend factory.
#include "backends/Backends.h"

#include "engine/backend/HeadlessBackend.h"

#ifdef TESSARINE_WITH_SDL
#include "backends/sdl/SdlBackend.h"
#endif

namespace eng {

// The match is exact and case-sensitive, so "SDL" or an empty name gives nullopt rather than a
// default kind.
std::optional<BackendKind> backendKindNamed(std::string_view name) {
    if (name == "headless") return BackendKind::Headless;
    if (name == "sdl") return BackendKind::Sdl;
    return std::nullopt;
}

// Gives back the same spellings backendKindNamed() accepts, so the two must change together. A
// kind other than Sdl reads as "headless".
const char* backendName(BackendKind kind) { return kind == BackendKind::Sdl ? "sdl" : "headless"; }

namespace {

std::unique_ptr<Backend> makeHeadless(const BackendOptions& options) {
    auto headless = std::make_unique<HeadlessBackend>();
    // An empty folder or locale is not passed on, so the backend keeps the value it was built
    // with.
    if (!options.dataDir.empty()) headless->setDataDirectory(options.dataDir);
    if (!options.locale.empty()) headless->setLocale(options.locale);
    headless->setRecordDrawList(options.record);
    return headless;
}

std::unique_ptr<Backend> makeSdl(const BackendOptions& options, std::string* error) {
#ifdef TESSARINE_WITH_SDL
    SdlBackend::Options o;
    o.width = options.width;
    o.height = options.height;
    o.dataDir = options.dataDir;
    o.locale = options.locale;
    o.fixedFrameSeconds = options.fixedFrameSeconds;
    o.hidden = options.hidden;
    o.record = options.record;
    o.art = options.art;
    o.keepArt = options.keepArt;
    // Without this, the vsync and maxFps defaults of SdlBackend::Options stay as they are.
    if (options.uncapped) {
        o.vsync = false;
        o.maxFps = 0;
    }
    return SdlBackend::create(o, error);
#else
    (void)options;
    if (error) *error = "this build has no window backend (SDL2 was not found when it was configured)";
    return nullptr;
#endif
}

}  // namespace

std::unique_ptr<Backend> makeBackend(BackendKind kind, const BackendOptions& options, std::string* error) {
    switch (kind) {
        case BackendKind::Sdl: return makeSdl(options, error);
        // Leaves the switch for the return below it, a path that never touches `error`.
        case BackendKind::Headless: break;
    }
    return makeHeadless(options);
}

}  // namespace eng
