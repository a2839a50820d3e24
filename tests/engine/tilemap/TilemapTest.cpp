// Tile map cells, bounds, locked colours and conversions, including negative cells and a
// moved or scaled map object.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "../core/TestWorld.h"
#include "engine/tilemap/Tilemap.h"

using enginetest::TestWorld;

namespace {

// An 8 x 8 board whose lowest cell is (-4, -6), as a board centred under the camera would be.
eng::Tilemap& board(eng::Scene& s, const std::string& name = "Board") {
    auto& map = s.createRoot(name).addComponent<eng::Tilemap>();
    // x runs from -4 to 3 and y from -6 to 1, which makes 64 tiles in the single layer z = 0.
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
    // The negative cases tell flooring from truncation: -0.5 must give -1, not 0, and -1.01 must
    // give -2. A point exactly on an edge, such as -1, belongs to the cell that starts there.
    for (Case c : {Case{{-0.5f, -0.5f}, {-1, -1}}, Case{{0, 0}, {0, 0}}, Case{{0.99f, 0.01f}, {0, 0}},
                   Case{{-1, -1}, {-1, -1}}, Case{{-1.01f, 2.5f}, {-2, 2}}, Case{{-3.5f, -5.5f}, {-4, -6}}}) {
        EXPECT_EQ(map.worldToCell(c.world), c.cell) << c.world.x << "," << c.world.y;
    }
    for (eng::Vec3i cell : {eng::Vec3i{0, 0, 0}, eng::Vec3i{-4, -6, 0}, eng::Vec3i{3, 1, 0}}) {
        eng::Vec3 corner = map.cellToWorld(cell);
        // The map sits at the origin with unit scale, so the corner is the cell's own coordinates,
        // and these small whole numbers compare exactly as floats.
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
    // The size counts cells on each axis, so a single layer has a z size of 1, not 0.
    EXPECT_EQ(b.size, (eng::Vec3i{8, 8, 1}));
    EXPECT_EQ(map.origin(), (eng::Vec3i{-4, -6, 0}));
    EXPECT_EQ(map.tileCount(), 64u);
    eng::Bounds lb = map.localBounds();
    // The tiles span x -4 to 4 and y -6 to 2, counting the far edge of the last cell: the centre
    // is (0, -2), and the extents are half of the 8 by 8 size.
    EXPECT_EQ(lb.center, (eng::Vec3{0, -2, 0}));
    EXPECT_EQ(lb.extents.x, 4.0f);
    EXPECT_EQ(lb.extents.y, 4.0f);
    EXPECT_TRUE(map.hasTile({-4, -6, 0}));
    // Bounds are half open: 3 is the last column, and 4 is the first cell outside.
    EXPECT_FALSE(map.hasTile({4, 0, 0}));
    EXPECT_FALSE(map.hasTile({-5, -6, 0}));

    // Bounds follow tiles that are added and removed.
    map.setTile({-5, 3, 0});
    // The new tile stretches x to -5..3, nine cells, and y to -6..3, ten cells.
    EXPECT_EQ(map.cellBounds().position, (eng::Vec3i{-5, -6, 0}));
    EXPECT_EQ(map.cellBounds().size, (eng::Vec3i{9, 10, 1}));
    // Removing the outlying tile must shrink the bounds again, not just leave them at their
    // widest.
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
    // setTile was given no flags, so the lock is what a newly set tile starts with.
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
    // The parent's scale applies to the child's offset: x is 1 + 2 * 0.5 = 2 and y is 2 + 2 * -1 =
    // 0. The scales multiply, 2 * 0.5 = 1 and 2 * 1.5 = 3.
    tiles.transform().localPosition = {0.5f, -1, 0};  // world (2, 0)
    tiles.transform().localScale = {0.5f, 1.5f, 1};   // world scale (1, 3)
    auto& map = tiles.addComponent<eng::Tilemap>();
    map.setTile({-1, -1, 0});

    EXPECT_EQ(map.localToWorld({0, 0, 0}), (eng::Vec3{2, 0, 0}));
    EXPECT_EQ(map.localToWorld({1, 1, 0}), (eng::Vec3{3, 3, 0}));
    // One cell left and one down from world (2, 0) is 2 - 1 = 1 and 0 - 3 = -3.
    EXPECT_EQ(map.cellToWorld({-1, -1, 0}), (eng::Vec3{1, -3, 0}));
    // Undoing position and scale gives (-0.5, -0.033), and both parts floor to -1.
    EXPECT_EQ(map.worldToCell({1.5f, -0.1f, 0}), (eng::Vec3i{-1, -1, 0}));
    // y = -3 is exactly the cell's lower edge, -3 / 3 = -1, and still belongs to it; the upper
    // corner (2, 0) in the next check already belongs to cell (0, 0).
    EXPECT_EQ(map.worldToCell({1.99f, -3.0f, 0}), (eng::Vec3i{-1, -1, 0}));
    EXPECT_EQ(map.worldToCell({2.0f, 0.0f, 0}), (eng::Vec3i{0, 0, 0}));
    // Moving the parent moves the cells.
    grid.transform().localPosition = {11, 2, 0};
    EXPECT_EQ(map.cellToWorld({-1, -1, 0}), (eng::Vec3{11, -3, 0}));
}

// The map against a plain list of tiles in first-set order, through a long run of sets, resets,
// removals, flag and colour changes: on a board-like block of cells (looked up densely), with
// tiles far off now and then (looked up sparsely), negative cells and a second layer. Every
// query is checked after each step, and what the map draws (order, corners, colours) now and then.
TEST(Tilemap, AgreesWithAPlainListOfTilesThroughSetsResetsAndRemovals) {
    // What the map should hold for one tile. The position in the vector matters too: it is the
    // order in which the tiles are expected to be drawn.
    struct Model {
        eng::Vec3i cell;
        eng::Color color;
        eng::TileFlags flags;
    };
    TestWorld w;
    eng::Scene& s = w.load("Map", [](eng::Scene&) {});
    eng::GameObject& grid = s.createRoot("Grid");
    grid.transform().localPosition = {1.5f, -2, 0};
    grid.transform().localScale = {0.5f, 2, 1};
    eng::GameObject& tiles = grid.addChild("Tiles");
    // The map's origin lands at x 1.5 + 0.5 * 2 = 2.5 and y -2 + 2 * 1 = 0, with a scale of (0.5,
    // 2). These values are exact in binary, so the drawn rectangles can be compared without a
    // tolerance.
    tiles.transform().localPosition = {2, 1, 0};
    const eng::Sprite sprite{"tile"};
    auto& map = tiles.addComponent<eng::Tilemap>();
    map.tileSprite = &sprite;
    map.sortingOrder = 7;

    std::vector<Model> model;
    // The iterator holds only until the model next grows or shrinks, so it is looked up afresh for
    // each use.
    auto at = [&](eng::Vec3i c) {
        return std::find_if(model.begin(), model.end(), [&](const Model& m) { return m.cell == c; });
    };
    // A fixed seed gives the same steps in each run, so a reported step number can be reproduced.
    std::uint32_t h = 12345;
    auto next = [&](std::uint32_t n) {
        h = h * 1664525u + 1013904223u;
        // The lowest eight bits are dropped because the low bits of such a generator repeat after
        // short periods. The result lies in 0..n-1.
        return static_cast<int>((h >> 8) % n);
    };
    // ASSERT macros return from the enclosing function, here the lambda, which therefore has to
    // return void; the step loop itself goes on after a failure.
    auto check = [&](int step) {
        ASSERT_EQ(map.tileCount(), model.size()) << "step " << step;
        // The block covers x -5..2 and y -4..3, so the scan includes a margin of cells that stay
        // empty. An empty cell must read as white with no flags.
        for (int x = -7; x <= 6; ++x)
            for (int y = -7; y <= 6; ++y)
                for (int z = -1; z <= 1; ++z) {
                    eng::Vec3i c{x, y, z};
                    auto m = at(c);
                    ASSERT_EQ(map.hasTile(c), m != model.end())
                        << "step " << step << " cell " << x << "," << y << "," << z;
                    ASSERT_EQ(map.getColor(c), m != model.end() ? m->color : eng::Color::white()) << "step " << step;
                    ASSERT_EQ(map.getTileFlags(c), m != model.end() ? m->flags : eng::TileFlags::None)
                        << "step " << step;
                }
        // Far tiles lie outside the scanned window and are checked here; together with the equal
        // counts this also rules out stray tiles elsewhere.
        for (const Model& m : model) ASSERT_TRUE(map.hasTile(m.cell)) << "step " << step;
        eng::BoundsInt b = map.cellBounds();
        // An empty map has zero-sized bounds, and the code below needs a first tile to start from.
        if (model.empty()) {
            EXPECT_EQ(b.size, (eng::Vec3i{0, 0, 0}));
            return;
        }
        eng::Vec3i lo = model[0].cell, hi = model[0].cell;
        for (const Model& m : model) {
            lo = {std::min(lo.x, m.cell.x), std::min(lo.y, m.cell.y), std::min(lo.z, m.cell.z)};
            hi = {std::max(hi.x, m.cell.x), std::max(hi.y, m.cell.y), std::max(hi.z, m.cell.z)};
        }
        ASSERT_EQ(b.position, lo) << "step " << step;
        // max() is one past the highest cell on each axis, hence the added ones.
        ASSERT_EQ(b.max(), (hi + eng::Vec3i{1, 1, 1})) << "step " << step;
    };
    auto checkDrawn = [&](int step) {
        // A frame has to run first, since the check reads the last frame drawn and the map has
        // changed since then.
        w.frames(1);
        std::vector<const eng::DrawItem*> drawn;
        for (const auto& item : w.backend.lastFrame().items)
            if (item.object == "Tiles") drawn.push_back(&item);
        std::size_t i = 0;
        for (const Model& m : model) {
            // Fully transparent tiles are not drawn, so they are passed over without using up a
            // drawn item.
            if (m.color.a <= 0) continue;
            ASSERT_LT(i, drawn.size()) << "step " << step;
            const eng::DrawItem& item = *drawn[i++];
            eng::Vec3 corner = map.cellToWorld(m.cell);
            EXPECT_EQ(item.rect, (eng::Rect{corner.x, corner.y, 0.5f, 2})) << "step " << step;
            EXPECT_EQ(item.color, m.color) << "step " << step;
            EXPECT_EQ(item.sprite, &sprite);
            EXPECT_EQ(item.order, 7);
        }
        // The loop has matched each visible tile; this catches items drawn beyond those.
        EXPECT_EQ(i, drawn.size()) << "step " << step;
    };

    for (int step = 0; step < 1500; ++step) {
        // Mostly an 8 x 8 block at negative cells, sometimes a layer above or below it; a cell far
        // off now and then.
        eng::Vec3i c{next(8) - 5, next(8) - 4, next(10) == 0 ? next(3) - 1 : 0};
        // One step in forty picks one of four far cells, such as (300, -4000). Calls inside braces
        // run from left to right, so the sequence of numbers is fixed.
        if (next(40) == 0) c = {next(2) ? 300 : -250, next(2) ? 90 : -4000, 0};
        // Red takes steps of a quarter, which floats hold exactly. One colour in four has zero
        // alpha, to reach the case of tiles that are not drawn.
        const eng::Color colour{static_cast<float>(next(5)) * 0.25f, 0.5f, 1, next(4) == 0 ? 0.0f : 1.0f};
        switch (next(6)) {
            case 0:
            case 1:
                // Setting a tile again replaces its colour and locks it once more, even if its
                // flags had been cleared.
                if (auto m = at(c); m != model.end())
                    *m = {c, colour, eng::TileFlags::LockColor};  // keeps its place in the order
                else
                    model.push_back({c, colour, eng::TileFlags::LockColor});
                map.setTile(c, colour);
                break;
            case 2:
                // erase keeps the order of the rest; a tile set here again later joins at the end.
                if (auto m = at(c); m != model.end()) model.erase(m);
                map.removeTile(c);
                break;
            case 3:
                // On an empty cell the model does nothing, and the map must likewise not create a
                // tile.
                if (auto m = at(c); m != model.end()) m->flags = eng::TileFlags::None;
                map.setTileFlags(c, eng::TileFlags::None);
                break;
            default:
                // The model takes the colour only for an unlocked tile, while the map is always
                // called and has to ignore the other cases itself.
                if (auto m = at(c); m != model.end() && m->flags == eng::TileFlags::None) m->color = colour;
                map.setColor(c, colour);
                break;
        }
        // Far cells leave again soon, so that the block is looked up densely most of the time.
        if (next(8) == 0)
            std::erase_if(model, [&](const Model& m) {
                // Block cells stay within -5..3 and far ones have a coordinate of at least 90 in
                // size, so 50 separates them clearly.
                bool far = std::abs(m.cell.x) > 50 || std::abs(m.cell.y) > 50;
                // Removing from the map inside the predicate works because erase_if applies it
                // exactly once to each element.
                if (far) map.removeTile(m.cell);
                return far;
            });
        check(step);
        if (step % 50 == 0) checkDrawn(step);
    }
    checkDrawn(1500);
}
