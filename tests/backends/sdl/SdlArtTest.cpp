// The painted pictures: each exists, the tintable ones are grey so a tint gives their colour,
// icons sit on transparency, and a sheet of all of them is drawn for looking at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

#include "SdlTestSupport.h"
#include "backends/sdl/PngFile.h"
#include "backends/sdl/SdlArt.h"
#include "engine/backend/BuildId.h"
#include "engine/backend/DataFolder.h"
#include "engine/render/ArtCache.h"
#include "engine/services/TempDir.h"
#include "scenes/GameArt.h"

namespace {

// A look's copy of a picture (NAME_dark, NAME_contrast) is coloured as the picture is.
bool isTintable(std::string name) {
    static const std::vector<std::string> coloured{"square", "square_shine", "slot",        "board_back", "background",
                                                   "crown",  "logo",         "howto_drag",  "howto_clear", "howto_end"};
    for (const std::string suffix : {"_dark", "_contrast"})
        if (name.size() > suffix.size() && name.ends_with(suffix)) name.resize(name.size() - suffix.size());
    return std::find(coloured.begin(), coloured.end(), name) == coloured.end();
}

std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const eng::SpriteArt& a : tess::scenes::gameArt().all()) out.push_back(a.name);
    std::sort(out.begin(), out.end());  // the sheet in name order
    return out;
}

std::optional<eng::ArtImage> paint(const std::string& name) { return tess::scenes::gameArt().paint(name); }

// A texture's kept pixels (the software renderer's) as rows of R, G, B, A bytes.
std::vector<std::uint8_t> keptRgba(const eng::SdlArt::Texture& tex) {
    SDL_Surface* got = SDL_ConvertSurfaceFormat(tex.pixels, SDL_PIXELFORMAT_RGBA32, 0);
    std::vector<std::uint8_t> out;
    for (int y = 0; got && y < got->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(got->pixels) + y * got->pitch;
        out.insert(out.end(), row, row + got->w * 4);
    }
    SDL_FreeSurface(got);
    return out;
}

// How many bytes of a texture's kept pixels (the software renderer's) differ from the painting
// of `name`; -1 when the texture or its size is not the picture's.
int differingBytes(const eng::SdlArt::Texture* tex, const std::string& name) {
    std::optional<eng::ArtImage> img = paint(name);
    if (!tex || !tex->pixels || !img || tex->width != img->width() || tex->height != img->height()) return -1;
    std::vector<std::uint8_t> got = keptRgba(*tex), want = img->rgba();
    if (got.size() != want.size()) return -1;
    int differ = 0;
    for (std::size_t i = 0; i < got.size(); ++i) differ += got[i] != want[i];
    return differ;
}

}  // namespace

TEST(SdlArt, EveryPictureHasVisiblePixelsAndTintablesAreGrey) {
    for (const std::string& name : names()) {
        SCOPED_TRACE(name);
        std::optional<eng::ArtImage> img = paint(name);
        ASSERT_TRUE(img);
        int visible = 0;
        float worstChroma = 0;
        for (int y = 0; y < img->height(); ++y)
            for (int x = 0; x < img->width(); ++x) {
                eng::Color c = img->at(x, y);
                if (c.a > 0.1f) ++visible;
                if (c.a > 0.05f) worstChroma = std::max({worstChroma, std::fabs(c.r - c.g), std::fabs(c.g - c.b)});
            }
        EXPECT_GT(visible, img->width() * img->height() / 50);
        if (isTintable(name)) {
            EXPECT_LT(worstChroma, 0.02f);
        }
    }
    EXPECT_FALSE(paint("no_such_sprite"));
}

TEST(SdlArt, IconsAreWhiteOnTransparentCorners) {
    for (const std::string& name : names()) {
        if (name.rfind("icon_", 0) != 0) continue;
        SCOPED_TRACE(name);
        eng::ArtImage img = *paint(name);
        ASSERT_EQ(img.width(), 128);
        ASSERT_EQ(img.height(), 128);
        for (auto [x, y] : {std::pair{1, 1}, std::pair{126, 1}, std::pair{1, 126}, std::pair{126, 126}})
            EXPECT_LT(img.at(x, y).a, 0.01f);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
                if (img.at(x, y).a > 0.1f) {
                    ASSERT_GT(img.at(x, y).r, 0.99f);
                }
    }
}

TEST(SdlArt, SquareIsGoldAndItsShineIsBrighter) {
    eng::ArtImage square = *paint("square");
    eng::ArtImage shine = *paint("square_shine");
    eng::ArtImage slot = *paint("slot");
    eng::Color c = square.at(80, 100);
    EXPECT_GT(c.r, 0.9f);
    EXPECT_GT(c.g, 0.55f);
    EXPECT_LT(c.b, 0.35f);
    eng::Color s = shine.at(80, 100);
    EXPECT_GT(s.r + s.g + s.b, c.r + c.g + c.b);
    // Squares cover their slots: the same visible outline, so a placed square hides the slot.
    for (int x : {5, 8, 80, 152, 155}) {
        EXPECT_EQ(square.at(x, 80).a > 0.5f, slot.at(x, 80).a > 0.5f) << x;
    }
}

TEST(SdlArt, SheetOfAllPictures) {
    SDLTEST_OPEN(backend, 540, 960);
    std::vector<eng::Sprite> sprites;
    for (const std::string& n : names()) sprites.push_back({n, {0, 0, 100, 100}});
    eng::DrawList list;
    list.screen = backend->screenSize();
    const int cols = 5;
    const float cell = 540.0f / cols;
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        float x = static_cast<float>(i % cols) * cell, top = 960 - static_cast<float>(i / cols) * cell * 1.1f;
        eng::DrawItem back;
        back.space = eng::DrawSpace::Screen;
        back.rect = {x + 2, top - cell + 2, cell - 4, cell - 4};
        back.color = eng::Color::bytes(40, 36, 90);
        list.items.push_back(back);
        eng::DrawItem pic = back;
        pic.sprite = &sprites[i];
        bool wide = sprites[i].name == "button" || sprites[i].name.rfind("bar_", 0) == 0;
        pic.rect = {x + 14, top - cell + 30 + (wide ? 20 : 0), cell - 28, wide ? cell * 0.4f : cell - 44};
        bool tintable = sprites[i].name.rfind("icon_", 0) != 0 && isTintable(sprites[i].name) &&
                        sprites[i].name != "glow" && sprites[i].name != "spark";
        pic.color = tintable ? eng::Color::bytes(110, 190, 255) : eng::Color::white();
        list.items.push_back(pic);
        eng::DrawItem name = back;
        name.color = eng::Color::white();
        name.kind = eng::DrawKind::Text;
        name.text = sprites[i].name;
        name.fontSize = 12;
        name.rect = {x, top - cell + 4, cell, 18};
        list.items.push_back(name);
    }
    backend->present(list);
    EXPECT_TRUE(backend->screenshot(sdltest::shotPath("art_sheet.png")));
}

TEST(SdlArt, AnArtistsPngReplacesThePaintedPictureAndABrokenOneOnlyLogsALine) {
    SDLTEST_OPEN_SOFTWARE(b, 540, 960);
    // A 3 x 2 picture, opaque or with one clear pixel, as an artist's PNG of another size.
    auto picture = [](bool clearPixel) {
        std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                          9,   8, 7, 255, 6, 5,   4, 255, 3, 2, 1,   255};
        if (clearPixel) rgba[7] = 0;
        return rgba;
    };
    auto png = [](std::vector<std::uint8_t> rgba) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), 3, 2, 32, 12, SDL_PIXELFORMAT_RGBA32);
        std::string bytes = *eng::PngFile::encode(s);
        SDL_FreeSurface(s);
        return bytes;
    };
    const std::unordered_map<std::string, std::string> files = {{"sprites/background.png", png(picture(false))},
                                                                {"sprites/logo.png", png(picture(true))},
                                                                {"sprites/crown.png", "no picture"}};
    eng::SdlArt art(b->renderer(), &tess::scenes::gameArt(), [&](const std::string& path) {
        auto it = files.find(path);
        return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
    });
    for (const char* name : {"background", "logo"}) {
        SCOPED_TRACE(name);
        const eng::SdlArt::Texture* tex = art.find(name);
        ASSERT_TRUE(tex && tex->pixels);
        EXPECT_EQ(tex->width, 3);
        EXPECT_EQ(tex->height, 2);
        const bool clear = std::string(name) == "logo";
        EXPECT_EQ(tex->opaque, !clear) << "an opaque PNG is drawn without blending";
        EXPECT_EQ(keptRgba(*tex), picture(clear));
    }
    testing::internal::CaptureStderr();
    const eng::SdlArt::Texture* crown = art.find("crown");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.rfind("sprite sprites/crown.png: ", 0), 0u) << said;
    EXPECT_NE(said.find("; using the painted picture\n"), std::string::npos) << said;
    ASSERT_TRUE(crown && crown->pixels);
    EXPECT_EQ(keptRgba(*crown), paint("crown")->rgba());
}

TEST(SdlArt, PicturesPaintedAheadAreTheOnesPaintedAtFirstUse) {
    // The window starts painting ahead when it opens; asked for in reverse order, some
    // pictures are still queued (painted on the spot), some being painted (waited for), some
    // done. Each must be its own picture, whole. The software renderer keeps the pixels.
    SDLTEST_OPEN_SOFTWARE(b, 540, 960);
    std::vector<std::string> all = names();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        SCOPED_TRACE(*it);
        EXPECT_EQ(differingBytes(b->art().find(*it), *it), 0);
    }
    // Closed while its workers are busy: they stop between pictures and are joined.
    eng::SdlArt early(b->renderer(), &tess::scenes::gameArt(), {});
    early.paintAhead();
}

TEST(SdlArt, AWindowKeepsItsPicturesForTheNextOneInTheDataFolder) {
    svctest::TempDir dir;
    const std::string file = dir.file(eng::kArtCacheFileName);
    const eng::ArtCache cache(file, eng::ArtCache::keyFor(tess::scenes::gameArt(), eng::executableBuildId()));
    {
        // A second copy of the game on the folder: it paints, and writes nothing there.
        SDLTEST_OPEN_SOFTWARE(b, 540, 960, dir.path());
        b->dataFolderOwned(false);
        for (const std::string& name : names()) EXPECT_EQ(differingBytes(b->art().find(name), name), 0) << name;
        b.reset();
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "painted" : "read back");
        SDLTEST_OPEN_SOFTWARE(b, 540, 960, dir.path());
        b->dataFolderOwned(true);
        for (const std::string& name : names()) {
            SCOPED_TRACE(name);
            EXPECT_EQ(differingBytes(b->art().find(name), name), 0);
        }
        b.reset();
        // Under the key the next window of this build looks for.
        EXPECT_TRUE(cache.read(tess::scenes::gameArt()));
    }
}

TEST(SdlArt, PreparingAheadMakesEachPictureNotMadeYetOnceThenStops) {
    // As a page does once its home screen shows: the pictures not used yet, one a call.
    SDLTEST_OPEN_SOFTWARE(b, 540, 960);
    eng::SdlArt art(b->renderer(), &tess::scenes::gameArt(), {});
    const eng::SdlArt::Texture* logo = art.find("logo");
    ASSERT_TRUE(logo);
    const SDL_Texture* made = logo->texture;
    std::size_t calls = 0;
    while (art.prepareNext()) ASSERT_LE(++calls, names().size());
    EXPECT_EQ(calls, names().size() - 1);
    EXPECT_FALSE(art.prepareNext());
    EXPECT_EQ(art.find("logo")->texture, made) << "a picture made before is not made again";
    for (const std::string& name : names()) EXPECT_TRUE(art.find(name)) << name;
}
