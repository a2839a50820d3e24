// How the SDL window backend is opened, and the one call that opens it: a header with no SDL in
// it, for the backends' table to make the window with.
#pragma once

#include <memory>
#include <string>

#include "engine/backend/Backend.h"

namespace eng {

class ArtCatalogue;

struct SdlOptions {
    int width = 540;  // window size in window units (points on high-density screens)
    int height = 960;
    // The first window fits the display's usable area and takes the place it had when last
    // closed (kept in the data folder), instead of width x height.
    bool fitDisplay = false;
    std::string title = "Tessarine";
    std::string assetRoot;              // empty: defaultAssetFolder()
    std::string dataDir;                // empty: desktopDataFolder() on Linux, else the SDL preference path
    std::string locale;                 // empty: the language the system prefers
    const ArtCatalogue* art = nullptr;  // the sprites' pictures (none: plain rectangles)
    double fixedFrameSeconds = 0;       // > 0: every frame lasts exactly this (scripted runs)
    bool vsync = true;
    int maxFps = 60;      // without vsync, frames are paced to this (0: as fast as possible)
    bool hidden = false;  // no visible window (tests)
    bool audio = true;
    // A frame whose draw list matches the last one drawn is not drawn again: the window
    // keeps its picture and the loop rests until the next frame is due.
    bool skipUnchanged = true;
    // Keep the frames, sounds and links for reading back (scripted runs), as the
    // headless backend does.
    bool record = false;
    // Keep the painted pictures in the data folder (ArtCache) and read them back at the
    // next start, rather than paint them on every start.
    bool keepArt = false;
    // One of SDL's renderers by its name ("software", "opengl"); empty: SDL_RENDER_DRIVER's,
    // else the one that costs least here (SdlRendererChoice).
    std::string renderer;
};

// Opens the window (SdlBackend::create); nullptr and a one-line reason when there is no display.
std::unique_ptr<Backend> openSdlBackend(const SdlOptions& options, std::string* error);

}  // namespace eng
