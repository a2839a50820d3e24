// PNG pictures to and from SDL surfaces, with the PNG parts of the stb headers compiled in here.
#include "backends/sdl/PngFile.h"

#include <SDL.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

// Only PNG, from memory: the game reads its pictures through the asset access and writes
// files itself, so that a failure to write says what the system said. Every function is local
// to this file, so the other formats' code is dropped. The headers come from a system include
// folder (CMakeLists.txt), which keeps their own warnings out of ours.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_FAILURE_USERMSG
#include <stb_image.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace eng {
namespace {

void say(std::string* why, std::string text) {
    if (why) *why = std::move(text);
}

}  // namespace

SDL_Surface* PngFile::decode(std::string_view bytes, std::string* why) {
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        say(why, "too large to decode");
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* rgba = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!rgba) {
        const char* reason = stbi_failure_reason();
        say(why, reason ? reason : "not a PNG picture");
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        say(why, SDL_GetError());
    } else {
        const std::size_t row = static_cast<std::size_t>(w) * 4;
        for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch, rgba + static_cast<std::size_t>(y) * row,
                        row);
    }
    stbi_image_free(rgba);
    return s;
}

std::optional<std::string> PngFile::encode(SDL_Surface* surface, std::string* why) {
    if (!surface || surface->w <= 0 || surface->h <= 0) {
        say(why, "no picture to write");
        return std::nullopt;
    }
    // The encoder takes rows of R, G, B, A bytes; other formats are converted first.
    SDL_Surface* converted = nullptr;
    SDL_Surface* rgba = surface;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        if (!converted) {
            say(why, SDL_GetError());
            return std::nullopt;
        }
        rgba = converted;
    }
    std::optional<std::string> out;
    if (SDL_MUSTLOCK(rgba) && SDL_LockSurface(rgba) != 0) {
        say(why, SDL_GetError());
    } else {
        auto append = [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
        };
        out.emplace();
        if (!stbi_write_png_to_func(append, &*out, rgba->w, rgba->h, 4, rgba->pixels, rgba->pitch)) {
            say(why, "the PNG encoder failed (out of memory?)");
            out.reset();
        }
        if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
    }
    if (converted) SDL_FreeSurface(converted);
    return out;
}

bool PngFile::write(SDL_Surface* surface, const std::string& path, std::string* why) {
    std::optional<std::string> png = encode(surface, why);
    if (!png) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        say(why, std::strerror(errno));
        return false;
    }
    bool ok = std::fwrite(png->data(), 1, png->size(), f) == png->size();
    int error = ok ? 0 : errno;
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) say(why, std::strerror(error ? error : EIO));
    return ok;
}

}  // namespace eng
