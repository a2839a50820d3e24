// Which of SDL's renderers draws the window: the one asked for, else the one that costs least.
#include "backends/sdl/SdlRendererChoice.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

namespace eng {
namespace {

// SDL's index of the renderer called `name`; -1 when this SDL has none of that name.
int driverIndex(const std::string& name) {
    for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && name == info.name) return i;
    }
    return -1;
}

}  // namespace

SdlRendererChoice::SdlRendererChoice(std::string asked) : asked_(std::move(asked)) {
    const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
#ifndef __EMSCRIPTEN__
    // A page draws with WebGL whatever the browser runs it on: there is nothing to choose.
    askDriver_ = asked_.empty() && !(hint && *hint);
#endif
    if (!asked_.empty())
        reason_ = "asked for";
    else if (hint && *hint)
        reason_ = "SDL_RENDER_DRIVER";
}

std::uint32_t SdlRendererChoice::windowFlags() const { return askDriver_ ? SDL_WINDOW_OPENGL : 0; }

bool SdlRendererChoice::rasterisesOnProcessor(std::string_view glRenderer) {
    std::string name(glRenderer);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    // Mesa's rasterisers on the processor, Google's, and the ones Windows and macOS fall back
    // to without a graphics driver.
    constexpr std::array kOnProcessor{"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader",
                                      "gdi generic", "basic render driver", "apple software renderer"};
    return std::any_of(kOnProcessor.begin(), kOnProcessor.end(),
                       [&](const char* part) { return name.find(part) != std::string::npos; });
}

std::string SdlRendererChoice::glRendererOf(SDL_Window* window) {
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return {};
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* name = getString ? getString(GL_RENDERER) : nullptr;
    std::string renderer = name ? reinterpret_cast<const char*>(name) : "";
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(context);
    return renderer;
}

SDL_Renderer* SdlRendererChoice::make(SDL_Window* window) {
    int index = -1;
    if (!asked_.empty()) {
        index = driverIndex(asked_);
        if (index < 0) reason_ = "no renderer called " + asked_ + " here; SDL's own choice";
    } else if (askDriver_ && (SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL)) {
        // Asking costs a context of its own (a few milliseconds): loading the driver, the
        // larger part, is paid for by the OpenGL renderer as well.
        const std::string gl = glRendererOf(window);
        if (rasterisesOnProcessor(gl)) {
            index = driverIndex("software");
            reason_ = "OpenGL draws with " + gl + ", on the processor";
        } else if (!gl.empty()) {
            reason_ = "OpenGL draws with " + gl;
        }
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, index, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer && index >= 0) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    return renderer;
}

}  // namespace eng
