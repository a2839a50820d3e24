// Board effects and screen fitting: the tools' markings, the pooled bursts, the background fit
// and the drifting decoration.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Engine.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tilemap/Tilemap.h"
#include "game/blocks/ObjectPooler.h"
#include "game/effects/BackgroundScaler.h"
#include "game/effects/Destruction.h"
#include "game/effects/FunObject.h"

namespace {

using eng::Vec3i;
using tess::DEST_PATTERN;

// Runs the board tools, the background fit and the decoration on a windowless engine and checks
// what they leave in tilemaps and transforms. World registers a lambda as a scene builder and
// loads that scene at once, so pointers the lambda stores are ready when load returns.
// ToolOverBoard adds a board and a tool; markAt moves the tool, marks and returns the chosen
// cells, while marked counts coloured cells on the map, so the list and the picture are checked
// separately. The backend is declared before the engine, which is built on it and so must be
// destroyed first.
struct World {
    eng::HeadlessBackend backend;
    eng::Engine engine{backend};
    eng::Scene& load(const std::string& name, std::function<void(eng::Scene&)> build) {
        engine.scenes().registerBuilder("Scenes/" + name, std::move(build));
        engine.scenes().setImmediateLoads(true);
        engine.scenes().loadAdditive("Scenes/" + name);
        engine.scenes().setImmediateLoads(false);
        return *engine.scenes().find(name);
    }
};

// A board of empty-tile cells 0..size-1 and a tool over it; the tool is shown, as a caller
// moving it over the board would.
struct ToolOverBoard : World {
    eng::Tilemap* map = nullptr;
    tess::Destruction* tool = nullptr;
    int grid = 0;  // stands for the board's tile records, which the marking does not read

    // The lambda takes the parameters by reference, which works because load runs it before
    // returning. The default size gives 8 x 8 = 64 cells.
    explicit ToolOverBoard(DEST_PATTERN pattern, int size = 8) {
        load("Board", [&](eng::Scene& s) {
            map = &s.createRoot("EmptyTiles").addComponent<eng::Tilemap>();
            for (int x = 0; x < size; ++x)
                for (int y = 0; y < size; ++y) map->setTile({x, y, 0});
            tool = &s.createRoot("Tool").addComponent<tess::Destruction>();
            tool->pattern = pattern;
        });
        // A Destruction hides itself while it is created, so it has to be shown again before
        // markAt can get an answer from it.
        tool->gameObject().setActive(true);
    }
    // The added half puts the tool in the middle of the cell, away from the border with its
    // neighbour: cell 3 becomes 3.5. The result is empty when the tool marked nothing.
    std::optional<std::vector<Vec3i>> markAt(int x, int y) {
        tool->transform().setPosition({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 0});
        tool->tempModifyTiles(grid, *map);
        return tool->releaseObject();
    }
    // Compares each cell with the tool's overlay colour instead of trusting the returned list. The
    // upper bound is exclusive, as the loops show.
    int marked() const {
        int n = 0;
        const auto b = map->cellBounds();
        for (int x = b.min().x; x < b.max().x; ++x)
            for (int y = b.min().y; y < b.max().y; ++y) n += map->getColor({x, y, 0}) == tool->overLayColor;
        return n;
    }
};

TEST(Destruction, HidesItselfAtCreationAndMarksNothingBeforeItStarts) {
    World w;
    tess::Destruction* tool = nullptr;
    eng::Tilemap* map = nullptr;
    w.load("Board", [&](eng::Scene& s) {
        map = &s.createRoot("EmptyTiles").addComponent<eng::Tilemap>();
        // The tile starts blue so that the reset to the transparent colour further down can be
        // seen.
        map->setTile({0, 0, 0}, eng::Color{0, 0, 1, 1});
        tool = &s.createRoot("Tool").addComponent<tess::Destruction>();
    });
    EXPECT_FALSE(tool->gameObject().activeSelf());
    EXPECT_EQ(tool->Pattern(), DEST_PATTERN::BOMB);
    EXPECT_EQ(tool->TotalTiles(), 8);
    tool->transform().setPosition({0.5f, 0.5f, 0});
    tool->markTiles(*map);
    EXPECT_EQ(map->getColor({0, 0, 0}), tool->transparentColor) << "the map is still reset";
    EXPECT_FALSE(tool->releaseObject());
}

// The bomb covers 3 x 3 cells, cut off at the board's edge: 2 x 2 = 4 in a corner, 2 x 3 = 6 along
// a side, 9 inside. The anchor itself must be on the board; at 8,8 the square would still touch
// cell 7,7, yet nothing is marked.
TEST(Destruction, BombMarksTheSquareAroundItsAnchorOnTheBoardOnly) {
    struct Case {
        int x, y;
        std::optional<std::size_t> cells;
    };
    for (const Case c : {Case{0, 0, 4}, Case{7, 7, 4}, Case{0, 3, 6}, Case{4, 7, 6}, Case{3, 3, 9},
                         Case{-2, 3, std::nullopt}, Case{8, 8, std::nullopt}}) {
        ToolOverBoard b(DEST_PATTERN::BOMB);
        auto cells = b.markAt(c.x, c.y);
        ASSERT_EQ(cells.has_value(), c.cells.has_value()) << c.x << "," << c.y;
        if (!cells) {
            EXPECT_EQ(b.marked(), 0);
            continue;
        }
        EXPECT_EQ(cells->size(), *c.cells) << c.x << "," << c.y;
        EXPECT_EQ(b.marked(), static_cast<int>(*c.cells));
    }
    ToolOverBoard b(DEST_PATTERN::BOMB);
    auto cells = b.markAt(3, 3);
    // The exact order is part of the check: x grows slowest and y runs from low to high within
    // each column.
    const std::vector<Vec3i> columnByColumn{{2, 2, 0}, {2, 3, 0}, {2, 4, 0}, {3, 2, 0}, {3, 3, 0},
                                            {3, 4, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}};
    EXPECT_EQ(*cells, columnByColumn);
}

// With a total of N the row reaches N cells to the left but N - 1 to the right, before the board
// cuts it. For x = 5 and N = 2 that is cells 3 and 4 on the left and 6 on the right. The anchor is
// in the list twice, so code that counts or acts on the cells must allow for the duplicate.
TEST(Destruction, CrossReachesOneCellFurtherLeftThanRightAndListsItsAnchorTwice) {
    struct Case {
        int x;
        int totalTiles;
        int left, right;
    };
    for (const Case c : {Case{9, 8, 8, 0}, Case{0, 8, 0, 7}, Case{5, 2, 2, 1}}) {
        // Ten columns leave room for the full left reach of 8 from column 9, which ends at column
        // 1.
        ToolOverBoard b(DEST_PATTERN::CROSS, 10);
        b.tool->TotalTiles(c.totalTiles);
        auto cells = b.markAt(c.x, 4);
        ASSERT_TRUE(cells);
        const Vec3i anchor{c.x, 4, 0};
        // Counts the listed cells of the anchor's row; the strict comparisons passed in keep the
        // anchor out of both sides.
        auto inRow = [&](auto pred) {
            return std::count_if(cells->begin(), cells->end(), [&](Vec3i v) { return v.y == 4 && pred(v.x); });
        };
        EXPECT_EQ(inRow([&](int x) { return x < c.x; }), c.left) << c.x;
        EXPECT_EQ(inRow([&](int x) { return x > c.x; }), c.right) << c.x;
        EXPECT_EQ(std::count(cells->begin(), cells->end(), anchor), 2);
        EXPECT_EQ(cells->front().y, 4) << "the row comes first";
    }
    // A reach of zero gives no answer at all, not a list holding just the anchor.
    ToolOverBoard b(DEST_PATTERN::CROSS);
    b.tool->TotalTiles(0);
    EXPECT_FALSE(b.markAt(3, 3));
    EXPECT_EQ(b.marked(), 0);
}

// Here list and colouring differ on purpose: all 64 cells are coloured, but the list holds the
// anchor alone, so its length says nothing about the area shown.
TEST(Destruction, DestructorColoursTheWholeMapAndListsItsAnchor) {
    ToolOverBoard b(DEST_PATTERN::DESTRUCTOR);
    auto cells = b.markAt(2, 5);
    ASSERT_TRUE(cells);
    EXPECT_EQ(*cells, (std::vector<Vec3i>{{2, 5, 0}}));
    EXPECT_EQ(b.marked(), 64);
}

TEST(Destruction, MovingOffTheBoardOrClearingRemovesTheOldMarking) {
    ToolOverBoard b(DEST_PATTERN::BOMB);
    ASSERT_TRUE(b.markAt(3, 3));
    // The same call that finds the tool off the board also has to wipe the nine cells marked
    // before it.
    EXPECT_FALSE(b.markAt(20, 3));
    EXPECT_EQ(b.marked(), 0);

    ASSERT_TRUE(b.markAt(3, 3));
    b.tool->clearEverything(*b.map);
    EXPECT_EQ(b.marked(), 0);
    EXPECT_EQ(b.map->getColor({3, 3, 0}), b.tool->transparentColor);
    EXPECT_FALSE(b.tool->isWithinBounds);
    // After clearing, the list can still be reached and is empty, while releaseObject answers with
    // no list.
    EXPECT_TRUE(b.tool->cellsToClear->empty());
    EXPECT_FALSE(b.tool->releaseObject());
}

TEST(Destruction, ParticleBurstsComeFromThePoolAndGoBackAfterNineTenths) {
    ToolOverBoard b(DEST_PATTERN::BOMB);
    b.load("Pool", [&](eng::Scene& s) {
        auto& templ = s.createRoot("Particles");
        // Playing on show is switched off, so the later isPlaying check does not pass just because
        // the burst became visible.
        templ.addComponent<eng::ParticleSystem>().playOnShow = false;
        templ.setActive(false);
        auto& pool = s.createRoot("Pool").addComponent<tess::ObjectPooler>();
        // A single copy and no growth: while it is out, the pool has nothing left to hand over.
        pool.itemsToPool.push_back({&templ, 1, false});
    });
    ASSERT_TRUE(tess::ObjectPooler::SharedInstance);
    eng::GameObject* burst = tess::ObjectPooler::SharedInstance->pooledObjects.at(0).get();

    b.tool->particleShow({2, 3, 0}, 0.5f);
    // At 60 frames a second the delay of 0.5 s is 30 frames. The checks at 29 and 31 frames sit on
    // either side of it.
    b.engine.run(29);
    EXPECT_FALSE(burst->activeSelf());
    b.engine.run(2);
    ASSERT_TRUE(burst->activeSelf());
    EXPECT_EQ(burst->transform().position(), eng::Vec3(2, 3, 0));
    EXPECT_TRUE(burst->getComponent<eng::ParticleSystem>()->isPlaying());
    EXPECT_EQ(tess::ObjectPooler::SharedInstance->GetPooledObject("Particles"), nullptr) << "lent out";

    // 0.9 s is 54 frames, so a burst shown near frame 30 is due back near 84; this run ends at 86.
    b.engine.run(55);
    EXPECT_FALSE(burst->activeSelf());
    EXPECT_TRUE(burst->getComponent<eng::ParticleSystem>()->isStopped());
    EXPECT_EQ(tess::ObjectPooler::SharedInstance->GetPooledObject("Particles"), burst);
}

TEST(BackgroundScaler, StretchesTheBackgroundToTheCamerasViewOnEveryScreenShape) {
    struct Case {
        int w, h;
        eng::Vec3 scale;
    };
    const eng::Sprite picture{"background", {0, 0, 720, 1280}};
    for (const Case c :
         {Case{1080, 1920, {25.0f / 32, 25.0f / 32, 1}}, Case{1080, 2340, {25.0f / 39, 25.0f / 32, 1}}}) {
        World w;
        // The size must be set before the scene loads, because no frame is run afterwards and the
        // scale is read straight away.
        w.backend.setScreenSize({c.w, c.h});
        eng::Camera* cam = nullptr;
        eng::GameObject* bg = nullptr;
        w.load("Home", [&](eng::Scene& s) {
            auto& camera = s.createRoot("Main Camera");
            camera.setTag("MainCamera");
            cam = &camera.addComponent<eng::Camera>();
            cam->orthographicSize = 5;
            bg = &s.createRoot("Background");
            bg->addComponent<eng::SpriteRenderer>(&picture);
            s.createRoot("Fitter").addComponent<tess::BackgroundScaler>().backgroundImage = bg;
        });
        const eng::Vec3 scale = bg->transform().localScale;
        EXPECT_NEAR(scale.x, c.scale.x, 1e-5) << c.w << "x" << c.h;
        EXPECT_NEAR(scale.y, c.scale.y, 1e-5);
        EXPECT_EQ(scale.z, 1);
        EXPECT_FLOAT_EQ(cam->aspect(), static_cast<float>(c.w) / static_cast<float>(c.h));
    }
}

TEST(FunObject, RisesATenthOfAUnitPerSecondAtDepthMinusOne) {
    World w;
    eng::GameObject* deco = nullptr;
    w.load("Home", [&](eng::Scene& s) {
        deco = &s.createRoot("Star");
        // The depth starts at 5 so that the final -1 can only come from the component.
        deco->transform().localPosition = {2, 3, 5};
        deco->addComponent<tess::FunObject>();
    });
    // 600 frames are ten seconds, so a tenth of a unit per second lifts y from 3 to 4.
    w.engine.run(600);
    const eng::Vec3 p = deco->transform().position();
    EXPECT_FLOAT_EQ(p.x, 2);
    EXPECT_NEAR(p.y, 4, 1e-3);
    EXPECT_EQ(p.z, -1);
}

}  // namespace
