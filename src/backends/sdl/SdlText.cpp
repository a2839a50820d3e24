// Text rendering with SDL2_ttf; strings repeat from frame to frame, so their textures are reused.
#include "backends/sdl/SdlText.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace eng {
namespace {

std::size_t area(const SdlText::Rendered& r) {
    return static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height);
}

}  // namespace

SdlText::SdlText(SDL_Renderer* renderer, std::string fontData, std::size_t cacheLimit, std::size_t pixelBudget)
    : renderer_(renderer),
      fontData_(std::move(fontData)),
      limit_(std::max<std::size_t>(cacheLimit, 1)),
      pixelBudget_(pixelBudget) {
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "text: %s; texts will not be drawn\n", TTF_GetError());
        fontData_.clear();
    }
}

std::string SdlText::checkFont(const std::string& fontData) {
    if (fontData.empty()) return "the file is empty";
    const bool started = TTF_WasInit() > 0;
    if (!started && TTF_Init() != 0) return std::string("the font library did not start: ") + TTF_GetError();
    SDL_RWops* rw = SDL_RWFromConstMem(fontData.data(), static_cast<int>(fontData.size()));
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, 24) : nullptr;
    std::string why = f ? std::string() : std::string("not a font that can be read: ") + TTF_GetError();
    if (f) TTF_CloseFont(f);
    if (!started) TTF_Quit();
    return why;
}

SdlText::~SdlText() {
    for (Entry& e : entries_) SDL_DestroyTexture(e.rendered.texture);
    for (auto& [size, f] : fonts_)
        if (f.font) TTF_CloseFont(f.font);
    if (TTF_WasInit()) TTF_Quit();
}

TTF_Font* SdlText::font(int size) {
    auto it = fonts_.find(size);
    if (it != fonts_.end()) {
        sizesByUse_.splice(sizesByUse_.begin(), sizesByUse_, it->second.use);
        return it->second.font;
    }
    TTF_Font* f = nullptr;
#if SDL_TTF_VERSION_ATLEAST(2, 0, 18)
    // With every size open, the least recently used font moves to the new size and only its
    // glyph cache starts again. A label growing in a tween asks for a new size every frame;
    // opening the font anew for each made and dropped all of its tables every time.
    if (fonts_.size() >= kOpenSizes) {
        auto last = fonts_.find(sizesByUse_.back());
        if (last->second.font && TTF_SetFontSize(last->second.font, size) == 0) {
            f = last->second.font;
            fonts_.erase(last);
            sizesByUse_.pop_back();
        }
    }
#endif
    if (!f) {
        SDL_RWops* rw = SDL_RWFromConstMem(fontData_.data(), static_cast<int>(fontData_.size()));
        f = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
        ++fontOpens_;
        if (!f)
            std::fprintf(stderr, "text: font at %d px: %s\n", size, TTF_GetError());
        else
            TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    }
    sizesByUse_.push_front(size);
    fonts_[size] = {f, sizesByUse_.begin()};
    // Each open size keeps its own glyph cache; the textures made with a closed one stay.
    while (fonts_.size() > kOpenSizes) {
        auto last = fonts_.find(sizesByUse_.back());
        if (last->second.font) TTF_CloseFont(last->second.font);
        fonts_.erase(last);
        sizesByUse_.pop_back();
    }
    return f;
}

const SdlText::Rendered* SdlText::get(const std::string& text, float pixelSize) {
    if (text.empty() || !ok()) return nullptr;
    int size = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, 1024);
    std::string key = std::to_string(size);
    key += '\x1f';
    key += text;
    auto hit = byKey_.find(key);
    if (hit != byKey_.end()) {
        entries_.splice(entries_.begin(), entries_, hit->second);
        return &hit->second->rendered;
    }
    TTF_Font* f = font(size);
    if (!f) return nullptr;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    ++renders_;
    Rendered r;
    r.texture = SDL_CreateTextureFromSurface(renderer_, s);
    r.width = s->w;
    r.height = s->h;
    SDL_FreeSurface(s);
    if (!r.texture) return nullptr;
    SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
    entries_.push_front(Entry{key, r});
    byKey_[key] = entries_.begin();
    pixels_ += area(r);
    // The newest stays even when it alone is over the budget: it is drawn this frame.
    while (entries_.size() > 1 && (entries_.size() > limit_ || pixels_ > pixelBudget_)) {
        pixels_ -= area(entries_.back().rendered);
        SDL_DestroyTexture(entries_.back().rendered.texture);
        byKey_.erase(entries_.back().key);
        entries_.pop_back();
    }
    return &entries_.front().rendered;
}

}  // namespace eng
