// Painting ahead while a first screen opens: the pictures of later screens wait until it is up,
// and none is painted twice or lost on the way.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>

#include "engine/render/ArtPainter.h"

namespace {

// A picture for the first screen and two for later ones, whose paintings are counted by name.
struct LaterArt {
    std::map<std::string, std::atomic<int>> paints;
    eng::ArtCatalogue catalogue;

    LaterArt() {
        for (const char* name : {"first", "later", "last"}) paints[name] = 0;
        auto add = [this](const char* name, bool firstScreen) {
            eng::SpriteArt art{name, 100, 100,
                               [this, name] {
                                   ++paints[name];
                                   return eng::ArtImage(8, 8);
                               },
                               std::nullopt, false};
            art.firstScreen = firstScreen;
            catalogue.add(art);
        };
        add("first", true);
        add("later", false);
        add("last", false);
    }
};

TEST(ArtPainter, LaterScreensPicturesWaitForTheFirstScreenAndArePaintedOnce) {
    LaterArt art;
    {
        eng::ArtPainter painter(&art.catalogue);
        painter.paintAhead(2, std::nullopt, true);
        EXPECT_TRUE(painter.take("first"));
        // Held back, but wanted now: painted here, once.
        EXPECT_TRUE(painter.take("later"));
        EXPECT_EQ(art.paints["later"], 1);
        painter.paintTheRest();
        EXPECT_TRUE(painter.take("last"));
    }
    for (const auto& [name, n] : art.paints) EXPECT_EQ(n, 1) << name;

    // Never let go: the workers paint no picture of a later screen, and the painter still
    // closes (its workers wait on nothing but the release or the end).
    LaterArt held;
    {
        eng::ArtPainter painter(&held.catalogue);
        painter.paintAhead(2, std::nullopt, true);
        EXPECT_TRUE(painter.take("first"));
    }
    EXPECT_EQ(held.paints["later"], 0);
    EXPECT_EQ(held.paints["last"], 0);
}

}  // namespace
