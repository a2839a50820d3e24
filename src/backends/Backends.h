// The one place a backend is chosen and made: every backend is a full backend behind Backend,
// found by its row in the table of Backends.cpp.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/render/ArtCatalogue.h"

namespace eng {

enum class BackendKind { Headless, Sdl, Text };

// Set-up of a backend; each kind takes what applies to it.
struct BackendOptions {
    int width = 540, height = 960;      // window size
    // window: the first window fits the display (SdlWindowFit) and takes the size and place it
    // had when last closed, instead of width x height (a size asked for on the command line).
    bool fitDisplay = false;
    std::string dataDir;                // empty: the platform's data folder
    std::string locale;                 // empty: the device's language
    double fixedFrameSeconds = 0;       // window: > 0 makes every frame this long
    bool hidden = false;                // window: not shown (tests)
    bool uncapped = false;              // window: no vertical sync and no frame cap (tests)
    const ArtCatalogue* art = nullptr;  // window: the sprites' pictures; must outlive the backend
    // Keep what was shown, played and opened for reading back (Backend::recording). A window
    // keeps only the sounds and links along with the frames.
    bool record = true;
    // window: the painted pictures are kept in the data folder and read back at the next start.
    bool keepArt = false;
    // window: one of SDL's renderers by name; empty: the one that costs least here.
    std::string renderer;
};

// A kind by its name ("headless", "sdl", "text"); nothing for any other name.
std::optional<BackendKind> backendKindNamed(std::string_view name);
const char* backendName(BackendKind kind);
// Every kind's name, in the table's order, and the same as a phrase for messages and --help
// ("sdl (a window), headless (...) or text (...)").
std::vector<std::string> backendNames();
std::string backendChoices();
// Whether the kind shows a window: a run played on it picks its seed from the clock and keeps
// no record of its frames.
bool backendShowsWindow(BackendKind kind);

// Answers nullptr and one line in `error` when the backend cannot start (no display, or a
// build without that backend).
std::unique_ptr<Backend> makeBackend(BackendKind kind, const BackendOptions& options, std::string* error);

}  // namespace eng
