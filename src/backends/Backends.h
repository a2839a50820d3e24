// The one place a backend is chosen and made: every backend is a full backend behind Backend.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/backend/Backend.h"
#include "engine/render/ArtCatalogue.h"

namespace eng {

enum class BackendKind { Headless, Sdl };

// Set-up of a backend; each kind takes what applies to it.
struct BackendOptions {
    int width = 540, height = 960;      // window size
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
};

// "headless" or "sdl"; nothing for any other name.
std::optional<BackendKind> backendKindNamed(std::string_view name);
const char* backendName(BackendKind kind);

// Answers nullptr and one line in `error` when the backend cannot start (no display, or a
// build without that backend).
std::unique_ptr<Backend> makeBackend(BackendKind kind, const BackendOptions& options, std::string* error);

}  // namespace eng
