// Text as textures: the game's font at a few pixel sizes at once, rendered strings kept in an LRU
// cache bounded by count and by pixels; a new size takes over the least recently used open font.
#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace eng {

class SdlText {
public:
    struct Rendered {
        SDL_Texture* texture = nullptr;  // white: tint it with the item's colour
        int width = 0, height = 0;
    };

    // Texts kept, at most, by number and by pixels (4 bytes each), and sizes of the font kept
    // open. A score counting up or a label growing in a tween makes a new string or size
    // almost every frame; these bounds keep the window's memory flat however long it plays.
    static constexpr std::size_t kTextLimit = 256;
    static constexpr std::size_t kPixelBudget = 2u << 20;
    static constexpr std::size_t kOpenSizes = 8;

    // fontData: the bytes of the TrueType file; they must outlive this object's fonts, so the
    // object keeps its own copy.
    SdlText(SDL_Renderer* renderer, std::string fontData, std::size_t cacheLimit = kTextLimit,
            std::size_t pixelBudget = kPixelBudget);
    // Why these bytes are no font the game can draw with (empty, or not a font SDL2_ttf opens);
    // empty when they are one.
    static std::string checkFont(const std::string& fontData);
    ~SdlText();
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    bool ok() const { return !fontData_.empty(); }
    // The texture of a string at a pixel size (rounded to whole pixels), or nullptr when it
    // cannot be drawn (empty, no font).
    const Rendered* get(const std::string& text, float pixelSize);

    std::size_t cachedTextures() const { return entries_.size(); }
    std::size_t cachedPixels() const { return pixels_; }
    std::size_t renderCount() const { return renders_; }
    // Sizes of the font open now, and how many times the font was opened (a size taken over
    // by an open font does not count).
    std::size_t fontCount() const { return fonts_.size(); }
    std::size_t fontOpenCount() const { return fontOpens_; }

private:
    TTF_Font* font(int size);

    struct Entry {
        std::string key;
        Rendered rendered;
    };

    struct OpenFont {
        TTF_Font* font = nullptr;
        std::list<int>::iterator use;
    };

    SDL_Renderer* renderer_;
    std::string fontData_;
    std::size_t limit_;
    std::size_t pixelBudget_;
    std::size_t pixels_ = 0;
    std::map<int, OpenFont> fonts_;
    std::list<int> sizesByUse_;  // most recently used first
    std::list<Entry> entries_;   // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> byKey_;
    std::size_t renders_ = 0;
    std::size_t fontOpens_ = 0;
};

}  // namespace eng
