// Pictures kept between runs: read back whole and unpainted, painted again (and the file mended)
// whenever the file is not exactly what this build painted.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include <sys/stat.h>

#include "engine/backend/BuildId.h"
#include "engine/render/ArtCache.h"
#include "engine/render/ArtPainter.h"
#include "engine/services/TempDir.h"

namespace {

// Three small pictures of different sizes whose paintings are counted.
struct CountedArt {
    // Atomic because the paintings run on the painter's workers while the test reads the count.
    std::atomic<int> paints{0};
    eng::ArtCatalogue catalogue;

    CountedArt() {
        auto add = [this](const char* name, int w, int h, eng::Color c) {
            const float cx = static_cast<float>(w) / 2, cy = static_cast<float>(h) / 2;
            catalogue.add({name, 100, 100,
                           [this, w, h, cx, cy, c] {
                               ++paints;
                               eng::ArtImage img(w, h);
                               img.fill([&](float x, float y) { return eng::ArtImage::circle(x, y, cx, cy, 5); }, c);
                               return img;
                           },
                           std::nullopt, false});
        };
        // Sizes, colours and one half transparent picture all differ, so a mix-up between pictures
        // or a lost alpha shows when the bytes are compared.
        add("dot", 16, 16, {1, 0, 0, 1});
        add("wide", 40, 12, {0, 1, 0, 0.5f});
        add("tall", 9, 30, {0, 0, 1, 1});
        catalogue.add({"plain", 100, 100, {}, std::nullopt, false});  // no painting: never kept
    }
};

// The catalogue's fourth entry, "plain", is left out because it has no painting to take.
const char* const kNames[] = {"dot", "wide", "tall"};

// Every picture through a painter that paints ahead with `cache`, by name; the painter is gone
// (its workers joined, the file written) when this returns. The pictures are held until all
// are taken, and only then may they be written.
std::map<std::string, eng::ArtPixels> takeAll(const eng::ArtCatalogue& art, std::optional<eng::ArtCache> cache) {
    eng::ArtPainter painter(&art);
    painter.paintAhead(2, std::move(cache));
    std::map<std::string, eng::ArtPixels> out;
    for (const char* name : kNames) {
        std::optional<eng::ArtPixels> px = painter.take(name);
        EXPECT_TRUE(px) << name;
        if (px) out[name] = std::move(*px);
    }
    // Told only now that the run owns the data folder: what was held is written then.
    painter.allowWrites(true);
    return out;
}

void expectSamePictures(const std::map<std::string, eng::ArtPixels>& got,
                        const std::map<std::string, eng::ArtPixels>& want) {
    // Equal counts are required before the loop, which walks only the wanted names and would not
    // notice an extra picture.
    ASSERT_EQ(got.size(), want.size());
    for (const auto& [name, px] : want) {
        SCOPED_TRACE(name);
        const eng::ArtPixels& g = got.at(name);
        EXPECT_EQ(g.width, px.width);
        EXPECT_EQ(g.height, px.height);
        // Both pixel buffers must be there before their bytes are compared, so a missing one ends
        // the check here.
        ASSERT_TRUE(g.rgba && px.rgba);
        EXPECT_TRUE(std::equal(g.rgba.get(), g.rgba.get() + g.size(), px.rgba.get()));
    }
}

}  // namespace

TEST(ArtCache, PicturesPaintedOnceAreReadBackUnpaintedAtTheNextStart) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "a page keeps no pictures: it has no worker to read or write them on, nor a build id";
#endif
    svctest::TempDir dir;
    CountedArt art;
    const std::string build = eng::executableBuildId();
    ASSERT_FALSE(build.empty()) << "this platform's executables carry a build id";
    EXPECT_EQ(build.find_first_not_of("0123456789abcdef"), std::string::npos) << build;
    const std::string key = eng::ArtCache::keyFor(art.catalogue, build);
    EXPECT_TRUE(eng::ArtCache::keyFor(art.catalogue, "").empty()) << "an unknown build keeps nothing";
    // One more character in the build id has to change the key, since the key is what ties a file
    // to the build that painted it.
    EXPECT_NE(key, eng::ArtCache::keyFor(art.catalogue, build + "0"));
    const eng::ArtCache cache(dir.file("pictures.cache"), key);

    // The first run finds no file, so it paints and writes one. takeAll returns only after the
    // painter is gone, so the file is complete when the next line looks for it.
    std::map<std::string, eng::ArtPixels> painted = takeAll(art.catalogue, cache);
    EXPECT_EQ(art.paints, 3);
    ASSERT_TRUE(std::filesystem::exists(cache.path()));

    std::map<std::string, eng::ArtPixels> read = takeAll(art.catalogue, cache);
    // The counter is not reset between the runs: still 3 means that the second run added no
    // painting.
    EXPECT_EQ(art.paints, 3) << "nothing painted when the file holds every picture";
    expectSamePictures(read, painted);
    for (const auto& [name, px] : read)
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(px.rgba.get()) % 4, 0u) << name << ": its pixels are read as words";
    // The same bytes as a painter without any file makes.
    expectSamePictures(read, takeAll(art.catalogue, std::nullopt));
}

TEST(ArtCache, AFileThatIsNotExactlyThisBuildsIsPaintedAgainAndWrittenAnew) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "a page keeps no pictures: it has no worker to read or write them on, nor a build id";
#endif
    CountedArt art;
    const std::string key = eng::ArtCache::keyFor(art.catalogue, "b1");
    std::map<std::string, eng::ArtPixels> painted = takeAll(art.catalogue, std::nullopt);
    art.paints = 0;

    eng::ArtCatalogue fewer;  // the same build's key, with a picture less than the file holds
    fewer.add(*art.catalogue.find("dot"));
    fewer.add(*art.catalogue.find("wide"));

    struct Damage {
        const char* what;
        std::function<void(const std::string& path)> apply;
        const eng::ArtCatalogue* readWith = nullptr;
    };
    auto rewrite = [](const std::string& path, const std::function<void(std::string&)>& change) {
        std::string bytes = svctest::readFile(path);
        change(bytes);
        svctest::writeFile(path, bytes);
    };
    const std::vector<Damage> cases = {
        {"cut short", [&](const std::string& p) { rewrite(p, [](std::string& b) { b.resize(b.size() / 2); }); }},
        {"one byte more", [&](const std::string& p) { rewrite(p, [](std::string& b) { b += 'x'; }); }},
        {"a pixel changed", [&](const std::string& p) { rewrite(p, [](std::string& b) { b[b.size() - 20] ^= 1; }); }},
        {"the checksum changed", [&](const std::string& p) { rewrite(p, [](std::string& b) { b.back() ^= 0x40; }); }},
        {"a size changed",
         [&](const std::string& p) {
             rewrite(p, [&](std::string& b) { b[b.find("dot", b.find("dot") + 1) + 3] ^= 2; });
         }},
        {"empty", [](const std::string& p) { svctest::writeFile(p, ""); }},
        {"not ours", [](const std::string& p) { svctest::writeFile(p, std::string(5000, 'T')); }},
        {"far too large", [](const std::string& p) { std::filesystem::resize_file(p, 65u << 20); }},
        {"written by another build",
         [&](const std::string& p) {
             eng::ArtCache::Pictures all(painted.begin(), painted.end());
             EXPECT_EQ(eng::ArtCache(p, eng::ArtCache::keyFor(art.catalogue, "b2")).write(all), "");
         }},
        {"a picture the catalogue has no more", [](const std::string&) {}, &fewer},
        {"a folder in its place",
         [](const std::string& p) {
             std::filesystem::remove(p);
             std::filesystem::create_directory(p);
         }},
        // Nobody ever writes into it: a reader that waited for one would never come back.
        {"a pipe in its place",
         [](const std::string& p) {
             std::filesystem::remove(p);
             ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
         }},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.what);
        svctest::TempDir dir;
        const eng::ArtCache cache(dir.file("pictures.cache"), key);
        {
            eng::ArtCache::Pictures all(painted.begin(), painted.end());
            ASSERT_EQ(cache.write(all), "");
        }
        ASSERT_TRUE(cache.read(art.catalogue)) << "the file before the damage";
        d.apply(cache.path());
        EXPECT_FALSE(cache.read(d.readWith ? *d.readWith : art.catalogue));
        if (d.readWith) continue;

        art.paints = 0;
        testing::internal::CaptureStderr();
        std::map<std::string, eng::ArtPixels> again = takeAll(art.catalogue, cache);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(art.paints, 3);
        expectSamePictures(again, painted);
        if (std::filesystem::is_directory(cache.path())) {
            // Not written over: the painting went on, and one line said why nothing was kept.
            EXPECT_NE(said.find("pictures: not kept for the next start ("), std::string::npos) << said;
            continue;
        }
        EXPECT_EQ(said, "");
        EXPECT_TRUE(cache.read(art.catalogue)) << "the file is written anew";
    }
}

TEST(ArtCache, PicturesReadStayWholeWhenTheFileIsCutShortOrReplacedUnderThem) {
    // A second copy of the game rewriting the file, or a player freeing space, while this one
    // still holds pictures it has not drawn yet.
    CountedArt art;
    const std::string key = eng::ArtCache::keyFor(art.catalogue, "b1");
    std::map<std::string, eng::ArtPixels> painted = takeAll(art.catalogue, std::nullopt);
    const eng::ArtCache::Pictures all(painted.begin(), painted.end());
    const std::function<void(const std::string&)> changes[] = {
        [](const std::string& p) { std::filesystem::resize_file(p, 0); },
        [](const std::string& p) { std::filesystem::resize_file(p, 100); },
        [](const std::string& p) { svctest::writeFile(p, std::string(svctest::readFile(p).size(), 'x')); },
    };
    for (const auto& change : changes) {
        svctest::TempDir dir;
        const eng::ArtCache cache(dir.file("pictures.cache"), key);
        ASSERT_EQ(cache.write(all), "");
        std::optional<eng::ArtCache::Pictures> read = cache.read(art.catalogue);
        ASSERT_TRUE(read);
        change(cache.path());
        expectSamePictures(std::map<std::string, eng::ArtPixels>(read->begin(), read->end()), painted);
        EXPECT_FALSE(cache.read(art.catalogue)) << "the changed file is a miss";
    }
}
