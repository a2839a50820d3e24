// Sprite pictures as SDL textures, made at first use and kept by name. What each picture looks
// like is the catalogue's (engine/render/ArtCatalogue.h); this only uploads the pixels.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/render/ArtCatalogue.h"
#include "engine/render/ArtPainter.h"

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
        // A nine-slice whose middle piece (and the pixel around it) has no transparent pixel.
        bool middleOpaque = false;
    };
    // The backend's asset access.
    using ReadAsset = std::function<std::optional<std::string>(const std::string& path)>;

    // art: the sprites (nullptr: none, every sprite draws as a plain rectangle). A PNG read as
    // sprites/NAME.png replaces the painted picture of NAME.
    SdlArt(SDL_Renderer* renderer, const ArtCatalogue* art, ReadAsset read);
    // Before the renderer exists: painting touches no SDL state, so the pictures can be painted
    // ahead while the window and renderer open. find() has no textures until useRenderer.
    SdlArt(const ArtCatalogue* art, ReadAsset read);
    // The renderer the textures are made for; set once, before the first find().
    void useRenderer(SDL_Renderer* renderer);
    ~SdlArt();
    SdlArt(const SdlArt&) = delete;
    SdlArt& operator=(const SdlArt&) = delete;

    // The texture of a sprite name, or nullptr for a name the game has no picture for.
    const Texture* find(const std::string& name);
    // Makes every catalogue picture now rather than at first use.
    void preload();
    // Starts painting every picture on worker threads (see ArtPainter), or reading them from
    // `cache`; find() then takes the finished ones. Call it before the first find(); it needs
    // no renderer.
    // holdRest: see ArtPainter::paintAhead.
    void paintAhead(std::optional<ArtCache> cache = std::nullopt, bool holdRest = false);
    // Lets the pictures held back by paintAhead be painted.
    void paintTheRest() { painter_.paintTheRest(); }
    // Whether the pictures painted ahead may be written to that cache (ArtPainter::allowWrites).
    void allowKeeping(bool allowed) { painter_.allowWrites(allowed); }
    // Makes the texture of the next catalogue picture not made yet, in the catalogue's order; false
    // once every one is made. Where nothing paints ahead (a page has no threads), a frame with
    // time to spare makes one, so that a later screen seldom waits for its pictures.
    bool prepareNext();

private:
    SDL_Surface* loadPng(const std::string& name) const;

    SDL_Renderer* renderer_;
    const ArtCatalogue* art_;
    ReadAsset read_;
    bool keepPixels_ = false;
    ArtPainter painter_;
    std::unordered_map<std::string, std::optional<Texture>> cache_;
    std::size_t prepared_ = 0;  // catalogue pictures prepareNext() has gone past
};

}  // namespace eng
