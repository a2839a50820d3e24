// The order of a frame's draw list: world items before screen items, then by sorting order
// (a canvas's for its controls, the nearest canvas above them), ties in tree order; inactive
// and destroyed objects draw nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../core/TestWorld.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

using enginetest::TestWorld;

namespace {

const eng::Sprite square{"square"};

eng::GameObject& canvas(eng::Scene& s, const std::string& name, int order) {
    eng::GameObject& g = s.createRoot(name);
    g.addComponent<eng::Canvas>().sortingOrder = order;
    return g;
}

eng::GameObject& image(eng::GameObject& parent, const std::string& name) {
    eng::GameObject& g = parent.addChild(name);
    g.transform().isRect = true;
    g.addComponent<eng::Image>();
    return g;
}

eng::GameObject& sprite(eng::GameObject& parent, const std::string& name, int order) {
    eng::GameObject& g = parent.addChild(name);
    g.addComponent<eng::SpriteRenderer>(&square, eng::Color::white(), order);
    return g;
}

}  // namespace

TEST(DrawList, WorldThenScreenThenSortingOrderWithTiesInTreeOrder) {
    TestWorld w;
    eng::Scene& s = w.load("Order", [](eng::Scene& sc) {
        // Screen items first in the tree, to show that world items still come first.
        eng::GameObject& ui = canvas(sc, "UI", 5);
        image(ui, "U1");
        eng::GameObject& inner = ui.addChild("Inner");
        inner.addComponent<eng::Canvas>().sortingOrder = 1;
        image(inner, "U2");
        image(ui, "U3");  // back under the outer canvas after the inner one
        eng::GameObject& world = sc.createRoot("World");
        sprite(world, "A", 2);
        sprite(world, "B", 0);
        auto& map = world.addChild("Map").addComponent<eng::Tilemap>();
        map.tileSprite = &square;
        map.setTile({0, 0, 0});
        map.setTile({-1, 0, 0});
        sprite(world, "C", 2);
        sprite(world, "D", -1);
        sprite(world, "Hidden", 0).setActive(false);
        sprite(sprite(world, "Gone", 0), "GoneChild", 0);
        image(canvas(sc, "Back", -3), "V1");
        image(canvas(sc, "Same", 5), "W1");
        eng::GameObject& front = canvas(sc, "Front", 10);
        image(front, "X1");
        front.setActive(false);
    });
    // A copied canvas still orders its controls.
    eng::GameObject& copy = w.engine.instantiate(*s.findRoot("Front"), nullptr, &s);
    copy.setActive(true);
    s.findRoot("World")->findChild("Gone")->destroy();
    w.engine.addOverlay([](eng::DrawList& list) {
        eng::DrawItem& item = list.items.emplace_back();
        item.space = eng::DrawSpace::Screen;
        item.object = "Overlay";
    });

    for (int frame = 0; frame < 2; ++frame) {
        w.frames(1);
        std::vector<std::string> names;
        for (const auto& item : w.backend.lastFrame().items) names.push_back(item.object);
        EXPECT_EQ(names, (std::vector<std::string>{"D", "B", "Map", "Map", "A", "C",  // world
                                                   "V1", "Overlay", "U2", "U1", "U3", "W1", "X1"}))
            << "frame " << frame;
    }
    const auto& items = w.backend.lastFrame().items;
    EXPECT_EQ(items[2].rect.x, 0.0f) << "tiles in the order they were set";
    EXPECT_EQ(items[3].rect.x, -1.0f);
    EXPECT_EQ(items[6].order, -3);
    EXPECT_EQ(items[12].order, 10);
}

// The headless backend keeps the last recorded frame whole: each frame replaces the one before,
// and while recording is off the last recorded one stays.
TEST(DrawList, TheHeadlessBackendKeepsTheLastRecordedFrame) {
    TestWorld w;
    eng::Scene& s = w.load("Kept", [](eng::Scene& sc) {
        eng::GameObject& world = sc.createRoot("World");
        sprite(world, "A", 0);
        sprite(world, "B", 1);
    });
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& item : w.backend.lastFrame().items) out.push_back(item.object);
        return out;
    };
    w.frames(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(&w.engine.lastDrawList(), &w.backend.lastFrame());
    eng::GameObject& world = *s.findRoot("World");
    world.findChild("B")->setActive(false);
    w.frames(2);  // the frame two back is not left behind in either buffer
    EXPECT_EQ(names(), (std::vector<std::string>{"A"}));
    w.backend.setRecordDrawList(false);
    sprite(world, "C", 2);
    w.frames(2);
    EXPECT_EQ(names(), (std::vector<std::string>{"A"}));
    EXPECT_TRUE(w.engine.lastDrawList().items.empty()) << "not built";
    EXPECT_EQ(w.backend.framesPresented(), 5u);
    w.backend.setRecordDrawList(true);
    w.frames(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "C"}));
}
