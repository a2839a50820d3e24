// Sprite pictures as SDL textures: an artist's PNG from the assets, else the catalogue's painting.
#include "backends/sdl/SdlArt.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "backends/sdl/PngFile.h"

namespace eng {
namespace {

// Whether the pixels in `r` (the whole picture when null) have no transparent one.
bool allOpaque(SDL_Surface* s, const SDL_Rect* r = nullptr) {
    // A format without an alpha mask cannot hold a transparent pixel, so no pixel needs reading.
    if (!s->format->Amask) return true;
    // The loop reads each pixel as one Uint32; other pixel sizes get the cautious answer, which
    // only costs blending.
    if (s->format->BytesPerPixel != 4) return false;
    const SDL_Rect all{0, 0, s->w, s->h};
    SDL_Rect in = all;
    // Clips the rectangle to the picture so the loop stays inside the pixels; nothing left after
    // clipping counts as not opaque.
    if (r && !SDL_IntersectRect(r, &all, &in)) return false;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    bool opaque = true;
    const Uint32 amask = s->format->Amask;
    for (int y = in.y; y < in.y + in.h && opaque; ++y) {
        // The pitch counts bytes and may exceed width * 4, so the row offset is added before the
        // cast to pixels.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = in.x; x < in.x + in.w; ++x)
            if ((row[x] & amask) != amask) {
                opaque = false;
                break;
            }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return opaque;
}

}  // namespace

SdlArt::SdlArt(const ArtCatalogue* art, ReadAsset read)
    : renderer_(nullptr), art_(art), read_(std::move(read)), painter_(art) {}

SdlArt::SdlArt(SDL_Renderer* renderer, const ArtCatalogue* art, ReadAsset read) : SdlArt(art, std::move(read)) {
    useRenderer(renderer);
}

void SdlArt::useRenderer(SDL_Renderer* renderer) {
    renderer_ = renderer;
    SDL_RendererInfo info;
    // A null renderer or a failed query ends the test before `info` is read, since it is filled
    // only on success.
    keepPixels_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SdlArt::~SdlArt() {
    // Runs while the renderer still exists: SDL_DestroyRenderer frees its textures itself. Names
    // cached as missing hold nothing to free.
    for (auto& [name, tex] : cache_) {
        if (tex && tex->texture) SDL_DestroyTexture(tex->texture);
        if (tex && tex->pixels) SDL_FreeSurface(tex->pixels);
    }
}

SDL_Surface* SdlArt::loadPng(const std::string& name) const {
    // Refusing separators and dots keeps a name such as "../x" from leaving the sprites folder. A
    // PNG that is absent is passed over silently, one that fails to decode is logged, and both
    // give null.
    if (!read_ || name.find_first_of("/\\.") != std::string::npos) return nullptr;
    const std::string path = "sprites/" + name + ".png";
    std::optional<std::string> bytes = read_(path);
    if (!bytes) return nullptr;
    std::string why;
    SDL_Surface* s = PngFile::decode(*bytes, &why);
    if (!s) std::fprintf(stderr, "sprite %s: %s; using the painted picture\n", path.c_str(), why.c_str());
    return s;
}

const SdlArt::Texture* SdlArt::find(const std::string& name) {
    // Returns before the cache is touched, so asking too early does not record the name as
    // missing.
    if (!renderer_) return nullptr;
    auto it = cache_.find(name);
    if (it != cache_.end()) return it->second ? &*it->second : nullptr;
    std::optional<Texture> tex;
    // An artist's PNG wins over the painted picture.
    SDL_Surface* s = loadPng(name);
    std::optional<ArtPixels> img;  // the painted picture's pixels, while `s` points at them
    if (!s) {
        img = painter_.take(name);
        // The surface borrows these pixels without copying them, so `img` has to live until `s` is
        // freed.
        if (img)
            // Only read: the surface is uploaded, looked over and converted, never drawn into.
            s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(img->rgba.get()), img->width, img->height,
                                                   32, img->width * 4, SDL_PIXELFORMAT_RGBA32);
    }
    SDL_Texture* t = s ? SDL_CreateTextureFromSurface(renderer_, s) : nullptr;
    bool opaque = t && allOpaque(s);
    const SpriteArt* a = t && art_ ? art_->find(name) : nullptr;
    bool middleOpaque = false;
    if (a && a->slices) {
        // The border scales with the picture when a PNG of another size replaces it.
        float k = static_cast<float>(std::min(s->w, s->h)) / a->slices->shortSide;
        // One pixel less than the scaled border, so the check also covers the ring around the
        // middle. With shortSide 64, border 16 and a 128 x 128 PNG, k is 2, b is 31 and the middle
        // is 66 pixels wide.
        int b = static_cast<int>(std::lround(a->slices->border * k)) - 1;
        SDL_Rect middle{b, b, s->w - 2 * b, s->h - 2 * b};
        middleOpaque = middle.w > 0 && middle.h > 0 && allOpaque(s, &middle);
    }
    SDL_Surface* kept = nullptr;
    if (t && keepPixels_) {
        Uint32 format = 0;
        SDL_QueryTexture(t, &format, nullptr, nullptr, nullptr);
        // Must come before `s` is freed; if the conversion fails, `pixels` stays null and the
        // texture is still used.
        kept = SDL_ConvertSurfaceFormat(s, format, 0);
    }
    if (s) SDL_FreeSurface(s);
    if (t) {
        tex.emplace();
        tex->texture = t;
        tex->pixels = kept;
        tex->opaque = opaque;
        SDL_QueryTexture(t, nullptr, nullptr, &tex->width, &tex->height);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        tex->middleOpaque = middleOpaque;
        if (a && a->slices) {
            // The border scales with the picture when a PNG of another size replaces it.
            float k = static_cast<float>(std::min(tex->width, tex->height)) / a->slices->shortSide;
            tex->border = a->slices->border * k;
            tex->cornerFraction = a->slices->cornerFraction;
        }
    }
    // Failures are stored too, as an empty optional, so a missing picture is looked up and logged
    // only once. Map elements do not move on rehashing, so returned pointers last as long as this
    // object.
    auto [pos, inserted] = cache_.emplace(name, tex);
    (void)inserted;
    return pos->second ? &*pos->second : nullptr;
}

void SdlArt::preload() {
    if (!art_) return;
    for (const SpriteArt& a : art_->all()) find(a.name);
}

void SdlArt::paintAhead(std::optional<ArtCache> cache, bool holdRest) {
    painter_.paintAhead(ArtPainter::defaultWorkers(), std::move(cache), holdRest);
}

bool SdlArt::prepareNext() {
    if (!art_ || !renderer_) return false;
    const std::vector<SpriteArt>& all = art_->all();
    while (prepared_ < all.size()) {
        // The index moves on before the picture is made, so one that fails is not tried again. If
        // the first three names are cached, one call passes them and makes the fourth.
        const std::string& name = all[prepared_++].name;
        if (cache_.count(name)) continue;
        find(name);
        return true;
    }
    return false;
}

}  // namespace eng
