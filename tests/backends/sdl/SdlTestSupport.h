// Shared helpers of the SDL backend tests: a hidden window, and reading pixels back from a PNG.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "backends/sdl/PngFile.h"
#include "backends/sdl/SdlBackend.h"
#include "scenes/GameArt.h"

namespace sdltest {

struct Rgb {
    int r = 0, g = 0, b = 0;
    int brightness() const { return r + g + b; }
};

// keepPicturesIn: a data folder where the window keeps its painted pictures (none: it keeps none).
inline std::unique_ptr<eng::SdlBackend> openHidden(int w = 540, int h = 960, bool audio = false,
                                                   const std::string& keepPicturesIn = {}) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    eng::SdlBackend::Options o;
    o.width = w;
    o.height = h;
    o.hidden = true;
    o.vsync = false;
    o.maxFps = 0;
    o.audio = audio;
    o.fixedFrameSeconds = 1.0 / 60.0;
    o.art = &tess::scenes::gameArt();
    o.dataDir = keepPicturesIn;
    o.keepArt = !keepPicturesIn.empty();
    // OpenGL unless SDL_RENDER_DRIVER says otherwise, even where it rasterises on the processor
    // and the game would pick SDL's software renderer: the tests cover both drawing paths.
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (!(driver && *driver)) o.renderer = "opengl";
    std::string error;
    return eng::SdlBackend::create(o, &error);
}

// A hidden window on SDL's software renderer, which takes its own drawing paths.
inline std::unique_ptr<eng::SdlBackend> openHiddenSoftware(int w = 540, int h = 960,
                                                           const std::string& keepPicturesIn = {}) {
    std::string before = SDL_GetHint(SDL_HINT_RENDER_DRIVER) ? SDL_GetHint(SDL_HINT_RENDER_DRIVER) : "";
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    auto b = openHidden(w, h, false, keepPicturesIn);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, before.c_str());
    return b;
}

// Screenshots go to TESSARINE_SCREENSHOT_DIR when set, else to screenshots/ in the build folder.
inline std::string shotPath(const std::string& name) {
    const char* dir = std::getenv("TESSARINE_SCREENSHOT_DIR");
#ifdef TESSARINE_SHOT_DIR
    std::filesystem::path fallback = TESSARINE_SHOT_DIR;
#else
    std::filesystem::path fallback = testing::TempDir();
#endif
    std::filesystem::path base = dir && *dir ? std::filesystem::path(dir) : fallback;
    std::filesystem::create_directories(base);
    return (base / name).string();
}

// One picture (or a plain rectangle, with no sprite) of a draw list.
inline eng::DrawItem item(eng::DrawSpace space, const eng::Sprite* s, eng::Rect r, eng::Color c) {
    eng::DrawItem i;
    i.space = space;
    i.sprite = s;
    i.rect = r;
    i.color = c;
    return i;
}

class Picture {
public:
    explicit Picture(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::string png{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        s_ = eng::PngFile::decode(png);  // RGBA32, null for a missing or broken file
    }
    ~Picture() {
        if (s_) SDL_FreeSurface(s_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    bool ok() const { return s_ != nullptr; }
    int width() const { return s_ ? s_->w : 0; }
    int height() const { return s_ ? s_->h : 0; }
    // Pixel from the top-left, as in the file.
    Rgb at(int x, int y) const {
        const auto* p = static_cast<const std::uint8_t*>(s_->pixels) + y * s_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

private:
    SDL_Surface* s_ = nullptr;
};

}  // namespace sdltest

#define SDLTEST_OPEN_WITH(open, var, ...)                                                     \
    auto var = sdltest::open(__VA_ARGS__);                                                    \
    if (!var && std::getenv("TESSARINE_REQUIRE_WINDOW")) FAIL() << "the window did not open"; \
    if (!var) GTEST_SKIP() << "no display for SDL (run under xvfb-run)"

#define SDLTEST_OPEN(var, ...) SDLTEST_OPEN_WITH(openHidden, var, __VA_ARGS__)
#define SDLTEST_OPEN_SOFTWARE(var, ...) SDLTEST_OPEN_WITH(openHiddenSoftware, var, __VA_ARGS__)
