// Pictures kept scaled (and tinted) to the size they are drawn at, for SDL's software renderer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include <SDL_stdinc.h>

struct SDL_Surface;
struct SDL_Texture;

namespace eng {

// SDL's software renderer scales pictures pixel by pixel on every copy; pictures drawn at the
// same size frame after frame are scaled once and kept here.
struct SdlScaledCopies {
    struct Key {
        const SDL_Surface* pixels;
        int sx, sy, sw, sh, w, h;
        Uint32 tint;  // the colour and alpha modulation baked in, 0xRRGGBBAA
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Copy {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastFrame = 0;
        int uses = 0;  // frames it was drawn in, until it is made
    };
    // Copies not drawn for this many frames are let go; all of them together stay under the
    // pixel budget (about 32 MB). Copies no longer on the screen make room for new ones, the
    // ones drawn least lately first; the ones on it are kept (the background's copy, drawn
    // only where something passes over it, would be scaled again at tens of milliseconds).
    static constexpr std::uint64_t kKeepFrames = 120;
    static constexpr std::size_t kBudgetPixels = 8u << 20;
    // Copies made in one frame come to about this many pixels at most (a few milliseconds of
    // scaling); the rest are made in the frames after, drawn as they are meanwhile. One copy
    // bigger than that may always be made, alone in its frame.
    static constexpr std::size_t kMadePerFrame = 1u << 20;

    std::unordered_map<Key, Copy, KeyHash> copies;
    std::size_t pixels = 0;
    std::uint64_t madeFrame = 0;
    std::size_t madePixels = 0;  // made in frame madeFrame
    std::uint64_t looked = 0;    // the last frame whose pictures on the screen were all marked

    SdlScaledCopies() = default;
    ~SdlScaledCopies() { clear(); }
    SdlScaledCopies(const SdlScaledCopies&) = delete;
    SdlScaledCopies& operator=(const SdlScaledCopies&) = delete;
    void clear();
    static std::size_t size(const Key& k) { return static_cast<std::size_t>(k.w) * static_cast<std::size_t>(k.h); }
    using Entry = std::unordered_map<Key, Copy, KeyHash>::iterator;
    Entry drop(Entry it);
    // After every picture on the screen has been marked as drawn in `frame`.
    void sweep(std::uint64_t frame);
    // Whether a copy of `key` may be made in `frame`: within this frame's share, and within
    // the budget once copies not drawn since the screen was last looked over are let go.
    bool mayMake(const Key& key, std::uint64_t frame);
    // Copies made so far.
    std::size_t made() const;
};

}  // namespace eng
