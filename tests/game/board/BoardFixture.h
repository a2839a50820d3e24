// A small game screen on the headless backend: manager, tables, pool, board, tray and camera.
#pragma once

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tilemap/Tilemap.h"
#include "game/blocks/BlockAttributes.h"
#include "game/blocks/BlockShapes.h"
#include "game/blocks/Helper.h"
#include "game/blocks/JsonProbs.h"
#include "game/blocks/ObjectPooler.h"
#include "game/board/GameController.h"
#include "game/board/HighlightBlock.h"
#include "game/board/TileGridEvent.h"
#include "game/flow/GameManagerSingleton.h"

namespace boardtest {

// Builds a playable board for each test. SetUp defines the sprites and loads a scene whose
// builder, build(), creates the objects and wires the controller. Tests then end the start
// animation, arrange tiles with occupy(), replace the tray with setTray() and steer blocks with
// drag(), which goes through the real pointer input. The raw pointers refer to objects owned by
// the scene.
class BoardFixture : public ::testing::Test {
protected:
    // Declared before the engine, which is constructed from it and is destroyed first.
    eng::HeadlessBackend backend;
    eng::Engine engine{backend};
    const eng::Sprite* yellow = nullptr;
    const eng::Sprite* shine = nullptr;
    tess::GameController* gc = nullptr;
    tess::TileGridEvent* grid = nullptr;
    eng::GameObject* highStar = nullptr;

    void SetUp() override {
        // The sprites must exist before the load, because build() hands them to the pool, the
        // templates and the controller. Immediate loads make the scene ready when loadAdditive
        // returns, so SharedInstance can be read on the next line.
        yellow = engine.sprites().define("Yellow", 100, 100);
        shine = engine.sprites().define("Shine", 100, 100);
        engine.scenes().setImmediateLoads(true);
        engine.scenes().registerBuilder("Scenes/Board", [this](eng::Scene& s) { build(s); });
        engine.scenes().loadAdditive("Scenes/Board");
        gc = tess::GameController::SharedInstance.get();
        ASSERT_TRUE(gc);
    }

    void build(eng::Scene& s) {
        s.createRoot("App").addComponent<tess::GameManagerSingleton>();
        s.createRoot("Tables").addComponent<tess::JsonProbs>();

        auto& cam = s.createRoot("Camera");
        cam.setTag("MainCamera");
        // The middle of the whole play area: the board covers y 0..8 and the tray y -4..0, both
        // over x 0..8.
        cam.transform().localPosition = {4, 2, 0};
        cam.addComponent<eng::Camera>();

        auto& templates = s.createRoot("Templates");
        tess::BlockShapes shapes;
        EXPECT_TRUE(shapes.load());
        auto& poolGo = s.createRoot("Pool");
        auto& pool = poolGo.addComponent<tess::ObjectPooler>();
        pool.Yellow = yellow;
        // Three copies of each shape, and the row may not grow. That is enough for a tray of three
        // equal blocks.
        for (const auto& shape : shapes.shapes())
            pool.itemsToPool.push_back({tess::BlockShapes::buildTemplate(templates, shape, yellow), 3, false});
        auto& parts = templates.addChild("Particles");
        auto& ps = parts.addComponent<eng::ParticleSystem>();
        ps.looping = false;
        pool.itemsToPool.push_back({parts, 4, true});

        auto& tile = templates.addChild("Tile");
        tile.addChild("Square").transform().localPosition = {0.5f, 0.5f, 0};
        tile.findChild("Square")->addComponent<eng::SpriteRenderer>(yellow);
        auto& glow = templates.addChild("Glow");
        glow.addComponent<tess::HighlightBlock>().ps = &glow.addComponent<eng::ParticleSystem>();
        // Hides everything under the templates at once, so only copies made from them can show up
        // in a test.
        templates.setActive(false);

        auto& gridGo = s.createRoot("Grid");
        grid = &gridGo.addComponent<tess::TileGridEvent>();
        auto& board = gridGo.addChild("Board").addComponent<eng::Tilemap>();
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y) board.setTile({x, y, 0});
        auto& tray = gridGo.addChild("Tray").addComponent<eng::Tilemap>();
        // The tray lies directly below the board, four rows deep. BoardTest works out its slot
        // positions from these bounds.
        for (int x = 0; x < 8; ++x)
            for (int y = -4; y < 0; ++y) tray.setTile({x, y, 0});
        auto& overlay = gridGo.addChild("Overlay").addComponent<eng::Tilemap>();
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y) overlay.setTile({x, y, 0});

        auto& star = s.createRoot("HighStar");
        // The star must not start by itself, so that a playing star after a clear proves the
        // controller started it.
        star.addComponent<eng::ParticleSystem>().playOnShow = false;
        highStar = &star;

        auto& gcGo = s.createRoot("Board Controller");
        auto& c = gcGo.addComponent<tess::GameController>();
        c.TileMapsInfo.push_back({8, 9.5f, &board, &tray, &overlay, &gridGo});
        c.Yellow = yellow;
        c.ShineSprite = shine;
        c.blockToInstantiate = &tile;
        c.shinyParticles = &glow;
        c.HighStar = &star;
    }

    // The first deal waits for the animation to end and then takes place in the following step.
    void finishStartAnimation() {
        grid->EndStartAnimation();
        engine.step();
    }

    eng::Vec2 screenOf(eng::Vec3 world) {
        eng::Vec3 s = gc->currentCamera->worldToScreen(world);
        return {s.x, s.y};
    }

    // Fills tiles directly, without a drop: nothing is scored and no line is cleared, even if one
    // becomes full. Call it before setTray, whose closing check decides which blocks still fit.
    void occupy(std::initializer_list<eng::Vec2i> tiles) {
        for (auto t : tiles) {
            auto& tile = *gc->tileMap[static_cast<std::size_t>(t.x)][static_cast<std::size_t>(t.y)];
            tile.IsEmpty = false;
            tile.toggleTileObject(true);
        }
    }

    // Replaces the dealt tray by the given kinds, in slots 0, 1, 2.
    void setTray(std::vector<int> kinds) {
        // Deactivating a block returns it to the pool. Doing so before new ones are fetched keeps
        // all three copies of each kind available.
        for (auto& e : gc->blockLocation)
            if (auto* b = e.block.get()) b->setActive(false);
        gc->blockLocation.clear();
        gc->currentTotalBlocks = 0;
        int slot = 0;
        for (int kind : kinds) {
            auto* b = tess::ObjectPooler::SharedInstance->GetPooledObject(tess::BlockShapes::blockName(kind));
            gc->blockLocation.push_back({b, slot});
            gc->setBlockInStartingLocation(b, slot);
            ++slot;
            // This count is kept apart from the list's size, so it has to be raised by hand for
            // each block.
            ++gc->currentTotalBlocks;
        }
        gc->checkIfBlocksFit();
    }

    // Looks up by slot number rather than index, because placed blocks leave the list and the
    // indexes shift.
    eng::GameObject* trayBlock(int slot) {
        for (auto& e : gc->blockLocation)
            if (e.slot == slot) return e.block.get();
        return nullptr;
    }

    // Presses on the block in `slot`, holds it with its origin over tile (x, y), and releases.
    void drag(int slot, int x, int y, bool release = true) {
        eng::GameObject* b = trayBlock(slot);
        ASSERT_TRUE(b);
        backend.pointerDown(screenOf(b->transform().position()));
        engine.step();
        // Measured after the press, when the block has grown from tray size to full size. A held
        // block floats its own height plus one above the finger, so the finger goes that far below
        // the target. For a block 2 high over a centre at y 3.5, it is at 0.5.
        float h = gc->getObjectBounds(*b).size().y;
        eng::Vec3 centre = gc->tileCentre(x, y);
        eng::Vec2 finger = screenOf({centre.x, centre.y - h - 1, 0});
        backend.pointerMove(finger);
        engine.step();
        if (release) {
            backend.pointerUp(finger);
            engine.step();
        }
    }
};

}  // namespace boardtest
