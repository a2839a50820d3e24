// PNG files: what is written decodes to the same pixels whatever the surface's layout, and bytes
// that are no PNG give a reason rather than a picture.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backends/sdl/PngFile.h"
#include "engine/services/TempDir.h"

namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A picture in which neighbouring pixels and channels differ, alpha 0 and 255 included.
Surface pattern(int w, int h, Uint32 format) {
    Surface rgba(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < w; ++x) {
            const int i = y * w + x;
            row[x * 4 + 0] = static_cast<std::uint8_t>(i * 37);
            row[x * 4 + 1] = static_cast<std::uint8_t>(255 - x * 11);
            row[x * 4 + 2] = static_cast<std::uint8_t>(y * 53 + (i % 7) * 19);
            row[x * 4 + 3] = static_cast<std::uint8_t>(i % 5 == 0 ? 0 : i % 5 == 1 ? 255 : i * 29);
        }
    }
    if (format == SDL_PIXELFORMAT_RGBA32) return rgba;
    return Surface(SDL_ConvertSurfaceFormat(rgba.get(), format, 0));
}

// The surface's pixels as rows of R, G, B, A bytes, without the rows' padding.
std::vector<std::uint8_t> rgbaOf(SDL_Surface* s) {
    Surface c(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0));
    std::vector<std::uint8_t> out;
    for (int y = 0; y < c->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(c->pixels) + y * c->pitch;
        out.insert(out.end(), row, row + c->w * 4);
    }
    return out;
}

}  // namespace

TEST(PngFile, WrittenPicturesDecodeToTheSamePixels) {
    struct Case {
        const char* what;
        int w, h;
        Uint32 format;
    };
    // RGB24 rows of 3 and 301 pixels are padded to a multiple of four bytes; ARGB8888 is the
    // window's own order; the wide one is enough to be compressed.
    const Case cases[] = {{"rgba", 7, 5, SDL_PIXELFORMAT_RGBA32},
                          {"argb", 6, 4, SDL_PIXELFORMAT_ARGB8888},
                          {"rgb padded", 3, 3, SDL_PIXELFORMAT_RGB24},
                          {"one pixel", 1, 1, SDL_PIXELFORMAT_RGBA32},
                          {"wide", 301, 40, SDL_PIXELFORMAT_RGB24}};
    svctest::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Surface in = pattern(c.w, c.h, c.format);
        ASSERT_TRUE(in);
        const std::string path = (std::filesystem::path(dir.path()) / "p.png").string();
        std::string why;
        ASSERT_TRUE(eng::PngFile::write(in.get(), path, &why)) << why;
        std::optional<std::string> bytes = eng::PngFile::encode(in.get());
        ASSERT_TRUE(bytes);
        EXPECT_EQ(std::filesystem::file_size(path), bytes->size());
        Surface out(eng::PngFile::decode(*bytes, &why));
        ASSERT_TRUE(out) << why;
        EXPECT_EQ(out->format->format, SDL_PIXELFORMAT_RGBA32);
        ASSERT_EQ(out->w, c.w);
        ASSERT_EQ(out->h, c.h);
        EXPECT_EQ(rgbaOf(out.get()), rgbaOf(in.get()));
    }
}

TEST(PngFile, BytesThatAreNoPngGiveAReason) {
    Surface in = pattern(40, 30, SDL_PIXELFORMAT_RGBA32);
    const std::string png = *eng::PngFile::encode(in.get());
    const std::pair<const char*, std::string> cases[] = {{"empty", ""},
                                                         {"text", "hello, not a picture"},
                                                         {"signature only", png.substr(0, 8)},
                                                         {"header only", png.substr(0, 33)},
                                                         {"cut in the pixels", png.substr(0, png.size() / 2)}};
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        std::string why;
        EXPECT_EQ(eng::PngFile::decode(bytes, &why), nullptr);
        EXPECT_FALSE(why.empty());
    }
}

TEST(PngFile, AFileThatCannotBeWrittenSaysWhy) {
    Surface in = pattern(4, 4, SDL_PIXELFORMAT_RGBA32);
    svctest::TempDir dir;
    std::vector<std::pair<std::string, std::string>> cases = {
        {(std::filesystem::path(dir.path()) / "no such folder" / "p.png").string(), "No such file"}};
    // Opened, but every write fails (found at close, the bytes being buffered until then).
    if (std::filesystem::exists("/dev/full")) cases.emplace_back("/dev/full", "No space");
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path);
        std::string why;
        EXPECT_FALSE(eng::PngFile::write(in.get(), path, &why));
        EXPECT_NE(why.find(reason), std::string::npos) << why;
    }
    std::string why;
    EXPECT_FALSE(eng::PngFile::encode(nullptr, &why));
    EXPECT_FALSE(why.empty());
}
