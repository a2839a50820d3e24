// The game's look in one place: every sprite's picture, painted by code at first use, cached by name.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "backends/sdl/ArtImage.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace eng {

class SdlArt {
public:
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        // Nine-slice pictures (panels, pills, the board's back) keep their corners unstretched:
        // `border` texture pixels at each edge are drawn `cornerFraction` of the shorter side of
        // the destination (0: stretch the whole picture).
        float border = 0;
        float cornerFraction = 0;
        // On SDL's software renderer: the picture's pixels in the texture's own format, so that
        // copies scaled once can stand in for scaling on every frame. Null elsewhere.
        SDL_Surface* pixels = nullptr;
        // Every pixel fully opaque (the background): drawn at full alpha it needs no blending.
        bool opaque = false;
    };

    // assetRoot: a PNG at assetRoot/sprites/NAME.png replaces the painted picture of NAME.
    SdlArt(SDL_Renderer* renderer, std::string assetRoot);
    ~SdlArt();
    SdlArt(const SdlArt&) = delete;
    SdlArt& operator=(const SdlArt&) = delete;

    // The texture of a sprite name, or nullptr for a name the game has no picture for.
    const Texture* find(const std::string& name);
    // Paints every known picture now rather than at first use.
    void preload();
    // Starts painting every known picture on worker threads, the big background first;
    // find() then takes the finished picture, waits for one being painted, and paints one not
    // yet started itself rather than wait behind the others.
    void paintAhead();

    // Every name with a painted picture.
    static const std::vector<std::string>& names();
    // The painted picture of a name, without a renderer (tests and tools).
    static std::optional<ArtImage> paint(const std::string& name);

private:
    SDL_Renderer* renderer_;
    std::string assetRoot_;
    bool keepPixels_ = false;
    // A painted picture as straight-alpha RGBA bytes, ready for a texture.
    struct Painted {
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba;
    };
    static std::optional<Painted> paintPixels(const std::string& name);
    struct Ahead {
        std::mutex mutex;
        std::condition_variable ready;
        std::deque<std::string> queue;                                        // not started
        std::unordered_set<std::string> painting;                             // on a worker now
        std::unordered_map<std::string, std::optional<Painted>> painted;      // done, not yet taken
        bool stop = false;
    };
    std::shared_ptr<Ahead> ahead_;
    std::vector<std::thread> painters_;
    std::unordered_map<std::string, std::optional<Texture>> cache_;
};

}  // namespace eng
