// Which of SDL's renderers draws the window: the one asked for, else the one that costs least
// (SDL's software renderer where OpenGL itself runs on the processor).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct SDL_Window;
struct SDL_Renderer;

namespace eng {

class SdlRendererChoice {
public:
    // asked: one of SDL's renderers by its name ("software", "opengl", "opengles2"); empty
    // leaves it to SDL_RENDER_DRIVER, and without that to the driver test below.
    explicit SdlRendererChoice(std::string asked);

    // The window flags the choice needs: an OpenGL window when its driver is to be asked what
    // it draws with.
    std::uint32_t windowFlags() const;
    // Makes the renderer of `window` (made with windowFlags(), or without them when such a
    // window could not be had); nullptr, with SDL's error set, when none can be made but SDL's
    // software renderer, which the caller then makes itself.
    SDL_Renderer* make(SDL_Window* window);
    // Why the renderer is the one it is, for the log ("asked for", "OpenGL draws with ...").
    const std::string& reason() const { return reason_; }

    // Whether an OpenGL driver's own name for its renderer (GL_RENDERER) is one that rasterises
    // on the processor: there a frame costs more through OpenGL than through SDL's software
    // renderer, which presents only the parts that changed.
    static bool rasterisesOnProcessor(std::string_view glRenderer);

private:
    // GL_RENDERER of a context made on `window` for the question and let go at once; empty when
    // none can be made.
    static std::string glRendererOf(SDL_Window* window);

    std::string asked_;
    bool askDriver_ = false;
    std::string reason_;
};

}  // namespace eng
