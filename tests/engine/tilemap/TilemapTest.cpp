// Tile map cells, bounds, locked colours and conversions, including negative cells and a
// moved or scaled map object.
#include <gtest/gtest.h>

#include "../core/TestWorld.h"
#include "engine/tilemap/Tilemap.h"

using enginetest::TestWorld;

namespace {

// An 8 x 8 board whose lowest cell is (-4, -6), as a board centred under the camera would be.
eng::Tilemap& board(eng::Scene& s, const std::string& name = "Board") {
    auto& map = s.createRoot(name).addComponent<eng::Tilemap>();
    for (int x = -4; x < 4; ++x)
        for (int y = -6; y < 2; ++y) map.setTile({x, y, 0}, eng::Color{0.5f, 0.5f, 0.5f, 1});
    return map;
}

}  // namespace

TEST(Tilemap, WorldToCellFloorsAndCellToWorldGivesTheLowerLeftCorner) {
    TestWorld w;
    eng::Scene& s = w.load("Map", [](eng::Scene&) {});
    eng::Tilemap& map = board(s);
    struct Case {
        eng::Vec3 world;
        eng::Vec3i cell;
    };
    for (Case c : {Case{{-0.5f, -0.5f}, {-1, -1}}, Case{{0, 0}, {0, 0}}, Case{{0.99f, 0.01f}, {0, 0}},
                   Case{{-1, -1}, {-1, -1}}, Case{{-1.01f, 2.5f}, {-2, 2}}, Case{{-3.5f, -5.5f}, {-4, -6}}}) {
        EXPECT_EQ(map.worldToCell(c.world), c.cell) << c.world.x << "," << c.world.y;
    }
    for (eng::Vec3i cell : {eng::Vec3i{0, 0, 0}, eng::Vec3i{-4, -6, 0}, eng::Vec3i{3, 1, 0}}) {
        eng::Vec3 corner = map.cellToWorld(cell);
        EXPECT_EQ(corner, (eng::Vec3{static_cast<float>(cell.x), static_cast<float>(cell.y), 0}));
        // The centre of a cell maps back to the cell.
        EXPECT_EQ(map.worldToCell(corner + eng::Vec3{0.5f, 0.5f, 0}), cell);
    }
}

TEST(Tilemap, BoundsOriginAndLocalBoundsOfABoardAtNegativeCells) {
    TestWorld w;
    eng::Scene& s = w.load("Map", [](eng::Scene&) {});
    eng::Tilemap& map = board(s);
    eng::BoundsInt b = map.cellBounds();
    EXPECT_EQ(b.position, (eng::Vec3i{-4, -6, 0}));
    EXPECT_EQ(b.size, (eng::Vec3i{8, 8, 1}));
    EXPECT_EQ(map.origin(), (eng::Vec3i{-4, -6, 0}));
    EXPECT_EQ(map.tileCount(), 64u);
    eng::Bounds lb = map.localBounds();
    EXPECT_EQ(lb.center, (eng::Vec3{0, -2, 0}));
    EXPECT_EQ(lb.extents.x, 4.0f);
    EXPECT_EQ(lb.extents.y, 4.0f);
    EXPECT_TRUE(map.hasTile({-4, -6, 0}));
    EXPECT_FALSE(map.hasTile({4, 0, 0}));
    EXPECT_FALSE(map.hasTile({-5, -6, 0}));

    // Bounds follow tiles that are added and removed.
    map.setTile({-5, 3, 0});
    EXPECT_EQ(map.cellBounds().position, (eng::Vec3i{-5, -6, 0}));
    EXPECT_EQ(map.cellBounds().size, (eng::Vec3i{9, 10, 1}));
    map.removeTile({-5, 3, 0});
    EXPECT_EQ(map.cellBounds().size, (eng::Vec3i{8, 8, 1}));
}

TEST(Tilemap, ColourIsLockedUntilTheTileFlagsAreCleared) {
    TestWorld w;
    eng::Scene& s = w.load("Map", [](eng::Scene&) {});
    eng::Tilemap& map = board(s);
    const eng::Vec3i cell{-2, -3, 0};
    const eng::Color idle{0.9820799f, 0.6273585f, 1, 0.01f};
    map.setColor(cell, idle);
    EXPECT_EQ(map.getColor(cell), (eng::Color{0.5f, 0.5f, 0.5f, 1})) << "locked: ignored";
    EXPECT_EQ(map.getTileFlags(cell), eng::TileFlags::LockColor);
    map.setTileFlags(cell, eng::TileFlags::None);
    map.setColor(cell, idle);
    EXPECT_EQ(map.getColor(cell), idle);
    EXPECT_EQ(map.getColor({-1, -3, 0}), (eng::Color{0.5f, 0.5f, 0.5f, 1})) << "other cells keep theirs";
    map.setColor({40, 40, 0}, idle);  // no tile: nothing happens
    EXPECT_FALSE(map.hasTile({40, 40, 0}));
}

TEST(Tilemap, ConversionsFollowAMovedAndScaledMapObject) {
    TestWorld w;
    eng::Scene& s = w.load("Map", [](eng::Scene&) {});
    eng::GameObject& grid = s.createRoot("Grid");
    grid.transform().localPosition = {1, 2, 0};
    grid.transform().localScale = {2, 2, 1};
    eng::GameObject& tiles = grid.addChild("Tiles");
    tiles.transform().localPosition = {0.5f, -1, 0};  // world (2, 0)
    tiles.transform().localScale = {0.5f, 1.5f, 1};   // world scale (1, 3)
    auto& map = tiles.addComponent<eng::Tilemap>();
    map.setTile({-1, -1, 0});

    EXPECT_EQ(map.localToWorld({0, 0, 0}), (eng::Vec3{2, 0, 0}));
    EXPECT_EQ(map.localToWorld({1, 1, 0}), (eng::Vec3{3, 3, 0}));
    EXPECT_EQ(map.cellToWorld({-1, -1, 0}), (eng::Vec3{1, -3, 0}));
    EXPECT_EQ(map.worldToCell({1.5f, -0.1f, 0}), (eng::Vec3i{-1, -1, 0}));
    EXPECT_EQ(map.worldToCell({1.99f, -3.0f, 0}), (eng::Vec3i{-1, -1, 0}));
    EXPECT_EQ(map.worldToCell({2.0f, 0.0f, 0}), (eng::Vec3i{0, 0, 0}));
    // Moving the parent moves the cells.
    grid.transform().localPosition = {11, 2, 0};
    EXPECT_EQ(map.cellToWorld({-1, -1, 0}), (eng::Vec3{11, -3, 0}));
}
