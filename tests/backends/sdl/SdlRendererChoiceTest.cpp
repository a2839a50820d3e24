// The window's renderer: SDL's software renderer where OpenGL rasterises on the processor, and
// whatever was asked for when something was.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "SdlTestSupport.h"
#include "backends/sdl/SdlRendererChoice.h"

namespace {

TEST(SdlRendererChoice, KnowsTheRasterisersThatRunOnTheProcessor) {
    struct Case {
        const char* glRenderer;
        bool onProcessor;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 swrast", true},
        {"Software Rasterizer", true},
        {"Google SwiftShader", true},
        {"GDI Generic", true},
        {"Microsoft Basic Render Driver", true},
        {"Apple Software Renderer", true},
        {"LLVMPIPE", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"Apple M1", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eng::SdlRendererChoice::rasterisesOnProcessor(c.glRenderer), c.onProcessor) << c.glRenderer;
}

// The renderer a hidden window ends up with, and why, for `asked` with SDL_RENDER_DRIVER at
// `hint` (empty: unset).
struct Made {
    std::string name, reason;
};
Made rendererFor(const std::string& asked, const std::string& hint) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string before = SDL_GetHint(SDL_HINT_RENDER_DRIVER) ? SDL_GetHint(SDL_HINT_RENDER_DRIVER) : "";
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, hint.c_str());
    eng::SdlBackend::Options o;
    o.hidden = true;
    o.audio = false;
    o.vsync = false;
    o.renderer = asked;
    auto b = eng::SdlBackend::create(o, nullptr);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, before.c_str());
    Made made;
    SDL_RendererInfo info;
    if (b && SDL_GetRendererInfo(b->renderer(), &info) == 0) made = {info.name, b->rendererReason()};
    return made;
}

bool haveDriver(const char* name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string(info.name) == name) return true;
    }
    return false;
}

TEST(SdlRendererChoice, WhatIsAskedForComesBeforeTheDriverTest) {
    if (!sdltest::openHidden(64, 64)) GTEST_SKIP() << "no display";
    if (!haveDriver("opengl")) GTEST_SKIP() << "this SDL has no OpenGL renderer";
    const Made asked = rendererFor("opengl", "software");
    EXPECT_EQ(asked.name, "opengl") << "the option wins over SDL_RENDER_DRIVER";
    EXPECT_EQ(asked.reason, "asked for");
    const Made hinted = rendererFor("", "software");
    EXPECT_EQ(hinted.name, "software");
    EXPECT_EQ(hinted.reason, "SDL_RENDER_DRIVER");
    const Made missing = rendererFor("no-such-renderer", "");
    EXPECT_FALSE(missing.name.empty()) << "a renderer nobody has still leaves the window one";
    EXPECT_NE(missing.reason.find("no renderer called no-such-renderer"), std::string::npos) << missing.reason;
}

TEST(SdlRendererChoice, LeftToItselfItAvoidsOpenGLOnTheProcessor) {
    if (!sdltest::openHidden(64, 64)) GTEST_SKIP() << "no display";
    const Made chosen = rendererFor("", "");
    ASSERT_FALSE(chosen.name.empty());
    // The reason names what the driver said it draws with, so the test reads the same string.
    const std::string prefix = "OpenGL draws with ";
    if (chosen.reason.rfind(prefix, 0) != 0) GTEST_SKIP() << "no OpenGL driver to ask: " << chosen.reason;
    const bool onProcessor = chosen.reason.find(", on the processor") != std::string::npos;
    EXPECT_EQ(onProcessor, eng::SdlRendererChoice::rasterisesOnProcessor(chosen.reason.substr(prefix.size())));
    EXPECT_EQ(chosen.name == "software", onProcessor) << chosen.name << ": " << chosen.reason;
}

}  // namespace
