// The backend table: every kind's name, what it is, and how it is made.
#include "backends/Backends.h"

#include <iostream>

#include "backends/text/TextPresenter.h"
#include "engine/backend/HeadlessBackend.h"

#ifdef TESSARINE_WITH_SDL
#include "backends/sdl/SdlOptions.h"
#endif

namespace eng {
namespace {

std::unique_ptr<HeadlessBackend> headlessWith(const char* name, std::unique_ptr<HeadlessPresenter> screen,
                                              const BackendOptions& options) {
    auto headless = std::make_unique<HeadlessBackend>(name, std::move(screen));
    if (!options.dataDir.empty()) headless->setDataDirectory(options.dataDir);
    if (!options.locale.empty()) headless->setLocale(options.locale);
    headless->setRecordDrawList(options.record);
    return headless;
}

std::unique_ptr<Backend> makeHeadless(const BackendOptions& options, std::string*) {
    return headlessWith("headless", std::make_unique<HeadlessPresenter>(), options);
}

std::unique_ptr<Backend> makeText(const BackendOptions& options, std::string*) {
    return headlessWith("text", std::make_unique<TextPresenter>(std::cout), options);
}

std::unique_ptr<Backend> makeSdl(const BackendOptions& options, std::string* error) {
#ifdef TESSARINE_WITH_SDL
    SdlOptions o;
    o.width = options.width;
    o.height = options.height;
    o.fitDisplay = options.fitDisplay;
    o.dataDir = options.dataDir;
    o.locale = options.locale;
    o.fixedFrameSeconds = options.fixedFrameSeconds;
    o.hidden = options.hidden;
    o.record = options.record;
    o.art = options.art;
    o.keepArt = options.keepArt;
    o.renderer = options.renderer;
    if (options.uncapped) {
        o.vsync = false;
        o.maxFps = 0;
    }
    return openSdlBackend(o, error);
#else
    (void)options;
    if (error) *error = "this build has no window backend (SDL2 was not found when it was configured)";
    return nullptr;
#endif
}

struct Row {
    BackendKind kind;
    const char* name;
    const char* what;  // for --help
    bool window;
    std::unique_ptr<Backend> (*make)(const BackendOptions&, std::string* error);
};

// Every backend. A new one is a folder under src/backends/ (the build finds it by itself), a
// kind in Backends.h and a row here.
constexpr Row kBackends[] = {
    {BackendKind::Sdl, "sdl", "a window", true, makeSdl},
    {BackendKind::Headless, "headless", "no window", false, makeHeadless},
    {BackendKind::Text, "text", "no window, each frame's draw list printed", false, makeText},
};

const Row& rowOf(BackendKind kind) {
    for (const Row& row : kBackends)
        if (row.kind == kind) return row;
    return kBackends[1];
}

}  // namespace

std::optional<BackendKind> backendKindNamed(std::string_view name) {
    for (const Row& row : kBackends)
        if (name == row.name) return row.kind;
    return std::nullopt;
}

const char* backendName(BackendKind kind) { return rowOf(kind).name; }

std::vector<std::string> backendNames() {
    std::vector<std::string> names;
    for (const Row& row : kBackends) names.emplace_back(row.name);
    return names;
}

std::string backendChoices() {
    std::string out;
    const std::size_t n = std::size(kBackends);
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) out += i + 1 == n ? " or " : ", ";
        out += std::string(kBackends[i].name) + " (" + kBackends[i].what + ")";
    }
    return out;
}

bool backendShowsWindow(BackendKind kind) { return rowOf(kind).window; }

std::unique_ptr<Backend> makeBackend(BackendKind kind, const BackendOptions& options, std::string* error) {
    return rowOf(kind).make(options, error);
}

}  // namespace eng
