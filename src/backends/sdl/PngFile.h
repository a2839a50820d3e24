// PNG pictures to and from SDL surfaces: the window icon, artists' sprites, screenshots.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace eng {

// The decoder and encoder are compiled into the game (PngFile.cpp), PNG only: no image
// library is loaded at start-up for the few pictures the game reads and writes.
class PngFile {
public:
    // The picture in PNG bytes as a new SDL_PIXELFORMAT_RGBA32 surface, whatever the file's
    // colour type and depth (16-bit channels keep their high byte); the caller frees it. Null
    // when the bytes are no PNG the decoder can read, with the reason in `why`.
    static SDL_Surface* decode(std::string_view bytes, std::string* why = nullptr);
    // A surface of any pixel format as the bytes of an 8-bit RGBA PNG; nullopt with the reason.
    static std::optional<std::string> encode(SDL_Surface* surface, std::string* why = nullptr);
    // encode(), written to `path`; false with the reason (the system's, for a file that cannot
    // be written).
    static bool write(SDL_Surface* surface, const std::string& path, std::string* why = nullptr);
};

}  // namespace eng
