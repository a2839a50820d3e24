// The least a start-up can do: the game's window (540 x 960), a renderer, the audio device,
// a font (DejaVu Sans beside this file, larger than the game's own) and one presented frame with
// a line of text, then out. bench/startup.sh compares the game's own start-up to the home screen
// against this.
//   bench_bare_sdl [FONT]
//   bench_bare_sdl --present SECONDS [WxH]   then the whole window cleared and presented 60
//                                            times a second (the floor for play, bench/play_cpu.sh)
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#ifndef BENCH_BARE_DIR
#define BENCH_BARE_DIR "bench/bare"
#endif

// The game's start-up marks (TESSARINE_TRACE_STARTUP), so that bench/startup_phases.sh can set
// the two side by side.
static void mark(const char* phase) {
    static const bool on = std::getenv("TESSARINE_TRACE_STARTUP") != nullptr;
    if (!on) return;
    auto now = std::chrono::system_clock::now().time_since_epoch();
    std::fprintf(stderr, "startup %.3f %s\n", std::chrono::duration<double, std::milli>(now).count(), phase);
}

int main(int argc, char** argv) {
    mark("main");
    std::string font = std::string(BENCH_BARE_DIR) + "/DejaVuSans.ttf";
    double presentSeconds = 0;
    int width = 540, height = 960;
    if (argc > 2 && std::string(argv[1]) == "--present") {
        presentSeconds = std::atof(argv[2]);
        if (argc > 3 && std::sscanf(argv[3], "%dx%d", &width, &height) != 2) {
            std::fprintf(stderr, "bench_bare_sdl: %s is not WxH\n", argv[3]);
            return 2;
        }
    } else if (argc > 1) {
        font = argv[1];
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "bench_bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    mark("video and sound started");
    SDL_Window* window = SDL_CreateWindow("Tessarine", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
    mark("window open");
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::fprintf(stderr, "bench_bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    mark("renderer made");
    // Without a sound device the game plays silently; so does this.
    bool audio = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    mark("sound open");
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "bench_bare_sdl: %s\n", TTF_GetError());
        return 1;
    }
    TTF_Font* f = TTF_OpenFont(font.c_str(), 48);
    if (!f) {
        std::fprintf(stderr, "bench_bare_sdl: %s\n", TTF_GetError());
        return 1;
    }
    SDL_Surface* text = TTF_RenderUTF8_Blended(f, "Play", SDL_Color{255, 255, 255, 255});
    SDL_Texture* texture = text ? SDL_CreateTextureFromSurface(renderer, text) : nullptr;

    mark("font open, text rendered");
    SDL_Event e;
    while (SDL_PollEvent(&e)) {}
    SDL_SetRenderDrawColor(renderer, 32, 40, 64, 255);
    SDL_RenderClear(renderer);
    if (texture) {
        SDL_Rect at{(width - text->w) / 2, (height - text->h) / 2, text->w, text->h};
        SDL_RenderCopy(renderer, texture, nullptr, &at);
    }
    SDL_RenderPresent(renderer);

    mark("frame 1 presented");
    // A frame every 1/60 s, the whole window each time, resting on the event queue between.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
    for (Clock::time_point due = start + frame; presentSeconds > 0 && Clock::now() - start <
                                                 std::chrono::duration<double>(presentSeconds);
         due += frame) {
        while (SDL_PollEvent(&e)) {}
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now()).count();
        if (left > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(left));
        const Uint8 shade = static_cast<Uint8>((due - start) / frame % 64);
        SDL_SetRenderDrawColor(renderer, 32, 40, static_cast<Uint8>(64 + shade), 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    }
    if (texture) SDL_DestroyTexture(texture);
    if (text) SDL_FreeSurface(text);
    TTF_CloseFont(f);
    TTF_Quit();
    if (audio) Mix_CloseAudio();
    mark("sound closed");
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    mark("renderer closed");
    SDL_Quit();
    mark("video closed");
    return 0;
}
