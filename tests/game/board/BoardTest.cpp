// The game screen driven by the pointer: set-up, pick-up, preview, drops that clear, greying, game over.
#include "BoardFixture.h"

#include <set>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

using boardtest::BoardFixture;

namespace {
// Counts the active pooled bursts whose x and y match the given point within a small tolerance. A
// tile cleared by two lines at once gives 2 here.
int activeBurstsAt(eng::Vec3 at) {
    int n = 0;
    for (auto& ref : tess::ObjectPooler::SharedInstance->pooledObjects) {
        eng::GameObject* go = ref.get();
        if (!go || go->templateName() != "Particles" || !go->activeSelf()) continue;
        eng::Vec3 p = go->transform().position();
        if (std::abs(p.x - at.x) < 1e-4f && std::abs(p.y - at.y) < 1e-4f) ++n;
    }
    return n;
}
int countActiveBursts() {
    int n = 0;
    for (auto& ref : tess::ObjectPooler::SharedInstance->pooledObjects)
        if (ref && ref->templateName() == "Particles" && ref->activeSelf()) ++n;
    return n;
}
bool glowPlaying(const tess::WorldTile& t) {
    // The search includes inactive children, since a quiet glow may be hidden. The glow counts
    // only if it is playing and also visible through all its parents.
    auto* h = t.shinyObject->getComponentInChildren<tess::HighlightBlock>(true);
    return h && h->ps && h->ps->isPlaying() && h->ps->gameObject().activeInHierarchy();
}
}  // namespace

TEST_F(BoardFixture, BoardSetUpBuildsEveryTileEmptyHiddenAndQuiet) {
    EXPECT_EQ(gc->TilesDictionary.size(), 64u);
    EXPECT_EQ(gc->boardRule().size(), 8);
    const auto& t = *gc->tileMap[3][5];
    EXPECT_EQ(gc->TilesDictionary.at({3, 5, 0}).get(), &t);
    EXPECT_EQ(t.shinyObject->transform().position(), (eng::Vec3{3.5f, 5.5f, 0}));
    for (auto& [cell, tile] : gc->TilesDictionary) {
        EXPECT_TRUE(tile->IsEmpty);
        EXPECT_FALSE(tile->tileObject->activeSelf());
        EXPECT_FALSE(glowPlaying(*tile));
        EXPECT_EQ(gc->emptyTiles->getColor(cell), gc->newColor);
        EXPECT_EQ(gc->destructionMap->getColor(cell), gc->transparentColor);
    }
    auto lines = gc->tileMapLines();
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "  ");
    for (std::size_t k = 1; k < 9; ++k) EXPECT_EQ(lines[k], "-,-,-,-,-,-,-,-,");
}

// Three steps without a deal show that the board waits for the animation, not for a number of
// frames. After the deal no tile may still be marked dirty.
TEST_F(BoardFixture, BoardWaitsForItsStartAnimationThenDeals) {
    engine.run(3);
    EXPECT_EQ(gc->currentTotalBlocks, 0);
    finishStartAnimation();
    EXPECT_EQ(gc->currentTotalBlocks, 3);
    auto tray = gc->trayBlocks();
    ASSERT_EQ(tray.size(), 3u);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(tray[static_cast<std::size_t>(s)].slot, s);
        EXPECT_TRUE(tray[static_cast<std::size_t>(s)].clickable);
    }
    for (std::size_t x = 0; x < 8; ++x)
        for (std::size_t y = 0; y < 8; ++y) EXPECT_EQ(gc->tileMap[x][y]->IsDirty, 0);
}

// Slot 0 is the middle, 1 the left and 2 the right. A 2 x 1 block at scale 0.4 is 0.8 wide, so its
// left edge is at 4 - 0.4 = 3.6 in the middle and at 8 - 0.2 - 0.8 = 7 on the right.
TEST_F(BoardFixture, BoardTraySlotsFollowTheTrayBounds) {
    // Tray bounds: x 0..8, y -4..0, so centre (4, -2) and width 8; scale 0.4.
    const eng::Bounds D{{4, -2, 0}, {4, 2, 0}};
    const eng::Bounds B{{0, 0, 0}, {0.4f, 0.2f, 0}};  // a 2 x 1 block at tray scale
    struct Case {
        int slot;
        float left;
    } cases[] = {{0, 4 - 0.4f}, {1, 0.3f}, {2, 8 - 0.2f - 0.8f}};  // right edge s / 2 inside the tray
    for (const auto& c : cases) {
        auto p = tess::GameController::trayLocalPosition(D, B, 0.4f, c.slot);
        ASSERT_TRUE(p);
        EXPECT_NEAR(p->x - 0.2f, c.left, 1e-5f) << c.slot;  // the origin is the centre of the top-left cell
        EXPECT_NEAR(p->y, -2.0f, 1e-5f);                    // half its height above the centre, less half a cell
    }
    // Only slots 0 to 2 exist; another number gives no position.
    EXPECT_FALSE(tess::GameController::trayLocalPosition(D, B, 0.4f, 3));

    finishStartAnimation();
    setTray({1, 21, 22});
    for (int slot = 0; slot < 3; ++slot) {
        eng::Bounds b = gc->getObjectBounds(*trayBlock(slot));
        EXPECT_NEAR(b.center.y, -2.0f, 1e-4f) << slot;  // centred vertically on the tray
        EXPECT_GE(b.min().x, 0.0f);
        EXPECT_LE(b.max().x, 8.0f);
    }
}

TEST_F(BoardFixture, BoardPickUpLiftsTheBlockToFullSizeAboveTheFinger) {
    finishStartAnimation();
    setTray({5});
    eng::GameObject* b = trayBlock(0);
    eng::Vec3 at = b->transform().position();
    backend.pointerDown(screenOf(at));
    engine.step();
    ASSERT_EQ(gc->DraggedObj.get(), b);
    EXPECT_EQ(b->transform().localScale, (eng::Vec3{1, 1, 1}));
    eng::Vec3 finger = gc->currentCamera->screenToWorld({screenOf(at).x, screenOf(at).y, 0});
    EXPECT_NEAR(b->transform().position().y, finger.y + 2 + 1, 1e-3f);  // its height 2, plus one
    for (auto* sq : tess::Helper::FindObjectsWithTag(*b, "SpriteBlock"))
        EXPECT_EQ(sq->transform().localScale, (eng::Vec3{0.9f, 0.9f, 0}));
    // The lifted block already floats over the board, its origin at about y -1.8 + 3 = 1.2, yet
    // the frame that picks it up colours no tile.
    for (auto& [cell, tile] : gc->TilesDictionary) EXPECT_EQ(gc->emptyTiles->getColor(cell), gc->newColor);
}

TEST_F(BoardFixture, BoardPreviewLightsBothLinesThatWouldFillAndDropClearsThem) {
    finishStartAnimation();
    // Column 2 and row 5 full but for their crossing (2, 5).
    for (int k = 0; k < 8; ++k) {
        if (k != 5) occupy({{2, k}});
        if (k != 2) occupy({{k, 5}});
    }
    // The second block keeps the tray from running empty after the drop, so the list can be
    // checked for exactly one remaining entry.
    setTray({1, 21});
    drag(0, 2, 5, false);
    EXPECT_TRUE(gc->objectCanBePlaced);
    EXPECT_EQ(gc->emptyTiles->getColor({2, 5, 0}), gc->highlightColor);
    for (int k = 0; k < 8; ++k) {
        for (auto* t :
             {gc->tileMap[2][static_cast<std::size_t>(k)].get(), gc->tileMap[static_cast<std::size_t>(k)][5].get()}) {
            EXPECT_TRUE(t->IsHighlight);
            EXPECT_TRUE(glowPlaying(*t));
            // The crossing is part of both lines and glows, but it is still empty because a
            // preview places nothing. Only filled tiles swap their sprite; the dragged square
            // shines on its own, as checked further down.
            if (!t->IsEmpty) {
                EXPECT_EQ(t->tileObject->getComponentInChildren<eng::SpriteRenderer>(true)->sprite, shine);
            }
        }
    }
    EXPECT_FALSE(gc->tileMap[3][3]->IsHighlight);
    EXPECT_FALSE(glowPlaying(*gc->tileMap[3][3]));
    auto* square = tess::Helper::FindObjectsWithTag(*trayBlock(0), "SpriteBlock")[0];
    EXPECT_EQ(square->getComponent<eng::SpriteRenderer>()->sprite, shine);

    // Kept now, because after the drop slot 0 has no entry and trayBlock would return null.
    eng::GameObject* placed = trayBlock(0);
    backend.pointerUp(engine.pointer().position());
    engine.step();
    // One point for the square plus 8 for each of the two lines, 17 in all.
    EXPECT_EQ(gc->currentScore, 1 + 16);
    EXPECT_EQ(gc->totalLinesCleared, 2);
    EXPECT_FALSE(placed->activeSelf());
    EXPECT_EQ(gc->blockLocation.size(), 1u);
    for (int k = 0; k < 8; ++k) {
        EXPECT_TRUE(gc->tileMap[2][static_cast<std::size_t>(k)]->IsEmpty);
        EXPECT_TRUE(gc->tileMap[static_cast<std::size_t>(k)][5]->IsEmpty);
        EXPECT_FALSE(glowPlaying(*gc->tileMap[2][static_cast<std::size_t>(k)]));
    }
    EXPECT_TRUE(highStar->activeSelf());
    EXPECT_TRUE(highStar->getComponent<eng::ParticleSystem>()->isPlaying());
    // Bursts run outwards from the crossing for up to 7 x 0.03 s and live 0.9 s each.
    engine.run(20);
    // Each line sends out its own 8 bursts, so the crossing gets two and the total is 16, not 15.
    // After 20 steps all have started and none has ended yet.
    EXPECT_EQ(countActiveBursts(), 16);
    EXPECT_EQ(activeBurstsAt({2.5f, 5.5f, 0}), 2);
    engine.run(60);
    EXPECT_EQ(countActiveBursts(), 0);
}

TEST_F(BoardFixture, BoardMovingOffALineStopsItsShine) {
    finishStartAnimation();
    for (int k = 1; k < 8; ++k) occupy({{k, 0}});
    setTray({1});
    drag(0, 0, 0, false);
    EXPECT_TRUE(gc->tileMap[3][0]->IsHighlight);
    eng::Vec3 c = gc->tileCentre(0, 4);
    // The single square floats its height 1 plus 1 above the finger, so a finger 2 below the
    // centre holds it over tile (0, 4), away from the row that would fill.
    backend.pointerMove(screenOf({c.x, c.y - 2, 0}));
    engine.step();
    EXPECT_FALSE(gc->tileMap[3][0]->IsHighlight);
    EXPECT_FALSE(glowPlaying(*gc->tileMap[3][0]));
    EXPECT_EQ(gc->tileMap[3][0]->tileObject->getComponentInChildren<eng::SpriteRenderer>(true)->sprite, yellow);
}

TEST_F(BoardFixture, BoardReleaseOffTheBoardSendsTheBlockBack) {
    finishStartAnimation();
    setTray({10, 1});
    eng::GameObject* b = trayBlock(0);
    eng::Vec3 home = b->transform().position();
    // The bar would cover columns 6, 7 and 8, and column 8 doesn't exist. The drop is refused
    // whole: no score, no filled tile, and the block stays in the tray list.
    drag(0, 6, 3);  // a bar of three from column 6 sticks out of the board
    EXPECT_EQ(gc->currentScore, 0);
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(b->transform().localScale, (eng::Vec3{0.4f, 0.4f, 1}));
    EXPECT_NEAR(b->transform().position().x, home.x, 1e-4f);
    EXPECT_NEAR(b->transform().position().y, home.y, 1e-4f);
    for (auto* sq : tess::Helper::FindObjectsWithTag(*b, "SpriteBlock"))
        EXPECT_EQ(sq->transform().localScale, (eng::Vec3{1, 1, 0}));
    EXPECT_EQ(gc->blockLocation.size(), 2u);
    for (auto& [cell, tile] : gc->TilesDictionary) EXPECT_TRUE(tile->IsEmpty);
}

// However a drag ends, short of a drop onto free cells, the block is back in its slot at tray
// size, its squares whole, the preview gone, and the next frame's pointer moves nothing.
class BoardDragEnd : public BoardFixture, public ::testing::WithParamInterface<std::string> {
protected:
    // Ends a running drag in the way named by the test parameter, without a drop onto the board.
    // The names must match the list given to INSTANTIATE_TEST_SUITE_P, since an unknown one does
    // nothing and leaves the drag running.
    void endDrag(const std::string& how, eng::Vec2 finger) {
        if (how == "ReleaseOverAControl") {
            auto& ui = gc->gameObject().scene()->createRoot("Controls");
            ui.addComponent<eng::Canvas>();
            ui.transform().isRect = true;
            auto& button = ui.addChild("Button");
            button.transform().isRect = true;
            button.transform().anchorMin = {0, 0};
            // Anchors from (0, 0) to (1, 1) stretch the button over the whole canvas, so the
            // release lands on a control wherever it happens.
            button.transform().anchorMax = {1, 1};
            button.addComponent<eng::Image>(nullptr, eng::Color::white()).raycastTarget = true;
            // Up to where a pause button sits: the block floats off the top of the board.
            eng::Vec2 corner{static_cast<float>(backend.screenSize().x) - 20,
                             static_cast<float>(backend.screenSize().y) - 20};
            backend.pointerMove(corner);
            engine.step();
            backend.pointerUp(corner);
            engine.step();
            // Hidden again, or the control would also catch the press that later picks the block
            // up from its slot.
            ui.setActive(false);
            (void)finger;
        } else if (how == "FocusLost") {
            backend.loseFocus();
            engine.step();
        } else if (how == "Pause") {
            gc->GM->isPaused = true;
            engine.step();
            gc->GM->isPaused = false;
        } else if (how == "BoardHidden") {
            // Off and on again with no step between, so a check made once per frame would never
            // see the board hidden.
            gc->gameObject().setActive(false);
            gc->gameObject().setActive(true);
        }
    }
};

TEST_P(BoardDragEnd, SendsTheBlockBack) {
    finishStartAnimation();
    setTray({1, 10});
    eng::GameObject* b = trayBlock(0);
    eng::Vec3 home = b->transform().position();
    drag(0, 3, 3, false);
    // Without this the block might return just because its cells were not free, and the test would
    // say nothing about how the drag ended.
    ASSERT_TRUE(gc->objectCanBePlaced) << "the block was held over free cells";
    eng::Vec2 finger = screenOf(b->transform().position());
    endDrag(GetParam(), finger);
    // In three of the four cases the pointer is still down here. Moving it over the board shows
    // that the ended drag doesn't come back to life.
    backend.pointerMove(finger);
    engine.step();

    EXPECT_FALSE(gc->DraggedObj);
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(b->transform().localScale, (eng::Vec3{0.4f, 0.4f, 1}));
    EXPECT_NEAR(b->transform().position().x, home.x, 1e-4f);
    EXPECT_NEAR(b->transform().position().y, home.y, 1e-4f);
    for (auto* sq : tess::Helper::FindObjectsWithTag(*b, "SpriteBlock"))
        EXPECT_EQ(sq->transform().localScale, (eng::Vec3{1, 1, 0}));
    EXPECT_EQ(gc->blockLocation.size(), 2u);
    for (auto& [cell, tile] : gc->TilesDictionary) {
        EXPECT_TRUE(tile->IsEmpty);
        EXPECT_FALSE(tile->IsHighlight);
        EXPECT_EQ(gc->emptyTiles->getColor(cell), gc->newColor);
    }
    // The block can be picked up again from its slot.
    backend.pointerUp(finger);
    engine.step();
    backend.pointerDown(screenOf(home));
    engine.step();
    EXPECT_EQ(gc->DraggedObj.get(), b);
}
INSTANTIATE_TEST_SUITE_P(BoardFixture, BoardDragEnd,
                         ::testing::Values("ReleaseOverAControl", "FocusLost", "Pause", "BoardHidden"));

TEST_F(BoardFixture, BoardGreysBlocksThatFitNowhereAndWillNotLiftThem) {
    finishStartAnimation();
    // A filled column 4 and row 4 leave four separate corners, the largest 4 x 4. Kinds 21 and 22
    // fit in none of them, while the single square still does. Tile (4, 4) is set twice, which
    // does no harm.
    for (int k = 0; k < 8; ++k) occupy({{4, k}, {k, 4}});
    setTray({21, 1});
    eng::GameObject* bar = trayBlock(0);
    EXPECT_FALSE(bar->getComponent<tess::BlockAttributes>()->IsClickable());
    for (auto* sq : tess::Helper::FindObjectsWithTag(*bar, "SpriteBlock"))
        EXPECT_EQ(sq->getComponent<eng::SpriteRenderer>()->color, gc->disabledColor);
    EXPECT_TRUE(trayBlock(1)->getComponent<tess::BlockAttributes>()->IsClickable());
    backend.pointerDown(screenOf(bar->transform().position()));
    engine.step();
    EXPECT_FALSE(gc->DraggedObj);
    EXPECT_EQ(bar->transform().localScale, (eng::Vec3{0.4f, 0.4f, 1}));
}

TEST_F(BoardFixture, BoardEndsTheGameWhenEveryTrayBlockIsGreyed) {
    finishStartAnimation();
    for (int k = 0; k < 8; ++k) occupy({{4, k}, {k, 4}});
    setTray({21, 22});
    auto* gm = tess::GameManagerSingleton::instance.get();
    // setTray has already greyed both blocks, but the game ends only when the next step checks the
    // tray.
    engine.step();
    EXPECT_TRUE(gc->isGameOver);
    EXPECT_TRUE(gm->isGameOver);
    EXPECT_TRUE(gc->blockLocation.empty());
    for (auto& ref : tess::ObjectPooler::SharedInstance->pooledObjects)
        if (ref->templateName().rfind("Block-", 0) == 0) {
            EXPECT_FALSE(ref->activeSelf());
        }
    // Once the game is over the check answers false, so the end is not reported a second time.
    EXPECT_FALSE(gc->checkGameOver());
    engine.run(3);
    // The count still holds the 2 from setTray although the list is empty. A new deal would have
    // changed it.
    EXPECT_EQ(gc->currentTotalBlocks, 2);  // nothing dealt after the end
}

TEST_F(BoardFixture, BoardGameGoesOnWhileOneTrayBlockStillFits) {
    finishStartAnimation();
    for (int k = 0; k < 8; ++k) occupy({{4, k}, {k, 4}});
    setTray({21, 1});
    engine.step();
    EXPECT_FALSE(gc->isGameOver);
}

TEST_F(BoardFixture, PoolLendsByExactTemplateNameAndGrowsOnlyWhereAllowed) {
    auto& pool = *tess::ObjectPooler::SharedInstance;
    // Three copies of Block-1, whatever copies of Block-10.. are free.
    std::vector<eng::GameObject*> lent;
    for (int k = 0; k < 3; ++k) {
        eng::GameObject* b = pool.GetPooledObject("Block-1");
        ASSERT_TRUE(b);
        EXPECT_EQ(b->templateName(), "Block-1");
        EXPECT_FALSE(b->activeSelf());
        EXPECT_EQ(b->getComponentInChildren<eng::SpriteRenderer>(true)->sprite, yellow);
        // Fetching a copy doesn't reserve it; it counts as lent only while active. Without this
        // line the pool would offer the same copy again. No deal has run in this test, so all
        // three copies start free.
        b->setActive(true);
        lent.push_back(b);
    }
    EXPECT_EQ(pool.GetPooledObject("Block-1"), nullptr);  // row does not expand
    lent[1]->setActive(false);
    EXPECT_EQ(pool.GetPooledObject("Block-1"), lent[1]);

    std::size_t before = pool.pooledObjects.size();
    for (int k = 0; k < 6; ++k) pool.GetPooledObject("Particles")->setActive(true);
    EXPECT_EQ(pool.pooledObjects.size(), before + 2);  // 4 made at start, 2 grown
    EXPECT_EQ(pool.GetPooledObject("Block-99"), nullptr);
}

// A copy is free when it is inactive in the hierarchy, not just by its own flag. Here the block's
// own flag stays on and only its new parent is off, yet the pool lends it again.
TEST_F(BoardFixture, PoolCountsACopyUnderAnInactiveParentAsFree) {
    auto& pool = *tess::ObjectPooler::SharedInstance;
    eng::GameObject* b = pool.GetPooledObject("Block-7");
    ASSERT_TRUE(b);
    b->setActive(true);
    auto& holder = b->scene()->createRoot("Holder");
    holder.setActive(false);
    b->setParent(&holder);
    // The first free copy is an earlier one; lend those two, then this one is next.
    pool.GetPooledObject("Block-7")->setActive(true);
    pool.GetPooledObject("Block-7")->setActive(true);
    EXPECT_EQ(pool.GetPooledObject("Block-7"), b);
}

TEST_F(BoardFixture, BoardBlockCoordsRoundTheSquaresLocalPositions) {
    auto* b = tess::ObjectPooler::SharedInstance->GetPooledObject("Block-14");
    auto squares = tess::Helper::FindObjectsWithTag(*b, "SpriteBlock");
    // Small float errors must not shift a square to another cell. Cutting off the decimals would
    // turn -1.9999996 into -1; rounding gives -2.
    squares[3]->transform().localPosition = {1.0000004f, -1.9999996f, 0};
    auto coords = gc->getBlockCoords(*b);
    EXPECT_EQ(coords[3], (eng::Vec3i{1, -2, 0}));
    EXPECT_EQ(coords[0], (eng::Vec3i{0, 0, 0}));
}

TEST_F(BoardFixture, BoardClearSomeLinesEmptiesTheGivenOccupiedTilesOrTheWholeBoardWithBursts) {
    finishStartAnimation();
    occupy({{1, 1}, {4, 2}, {6, 6}});
    const std::vector<eng::Vec3i> cells{{0, 0, 0}, {4, 2, 0}, {1, 1, 0}, {3, 3, 0}, {7, 0, 0}};
    // Of the five given cells only (4, 2) and (1, 1) are filled, so the answer is 2 and only these
    // two burst. The filled tile (6, 6) isn't in the list and stays.
    EXPECT_EQ(gc->clearSomeLines(nullptr, cells, false), 2);
    for (auto* t : {gc->tileMap[4][2].get(), gc->tileMap[1][1].get()}) {
        EXPECT_TRUE(t->IsEmpty);
        EXPECT_FALSE(t->tileObject->activeSelf());
    }
    EXPECT_FALSE(gc->tileIsEmpty(6, 6));
    engine.run(10);  // each burst starts within a seventh of a second
    EXPECT_EQ(countActiveBursts(), 2);
    // Lets the first two bursts finish, so that they don't mix with the count for the whole board.
    engine.run(60);

    // With the last argument true the cell list isn't needed and the whole board is cleared. The
    // answer counts all 64 tiles, though only (6, 6) was filled, and each tile gets a burst, for
    // which the pool has to grow beyond its first four.
    EXPECT_EQ(gc->clearSomeLines(nullptr, {}, true), 64);
    for (auto& [cell, tile] : gc->TilesDictionary) {
        EXPECT_TRUE(tile->IsEmpty);
        EXPECT_FALSE(tile->tileObject->activeSelf());
    }
    engine.run(16);  // within a quarter of a second
    EXPECT_EQ(countActiveBursts(), 64);
}

namespace {
// Sits after the controller on its object and notes whether the object was still active when
// the destruction reached it.
class ActiveAtDestroy : public eng::Cloneable<ActiveAtDestroy> {
public:
    std::shared_ptr<bool> active = std::make_shared<bool>(true);
    void onDestroy() override { *active = gameObject().activeSelf(); }
};
}  // namespace

TEST_F(BoardFixture, BoardDestroyedLeavesItsObjectInactive) {
    auto& probe = gc->gameObject().addComponent<ActiveAtDestroy>();
    std::shared_ptr<bool> active = probe.active;
    gc->gameObject().destroy();
    engine.step();
    EXPECT_FALSE(*active);
}

// The held block is a move of its shape with its origin on the tile aimed at; the cells the
// board lights are exactly where the rule says that move lands.
TEST_F(BoardFixture, BoardHeldBlockIsAMoveWithItsOriginOnTheTileAimedAt) {
    finishStartAnimation();
    setTray({5});
    drag(0, 3, 4, false);
    const std::optional<tess::BoardRule::Move> move = gc->moveOf(*trayBlock(0));
    ASSERT_TRUE(move);
    EXPECT_EQ(move->origin, (eng::Vec2i{3, 4}));
    EXPECT_EQ(move->shape, gc->getBlockCoords(*trayBlock(0)));
    const tess::BoardRule::Outcome o = gc->boardRule().preview(*move);
    ASSERT_TRUE(o.fits);
    std::set<eng::Vec3i> landing;
    for (auto t : o.landing)
        landing.insert(gc->tileMap[static_cast<std::size_t>(t.x)][static_cast<std::size_t>(t.y)]->LocalPlace);
    for (auto& [cell, tile] : gc->TilesDictionary)
        EXPECT_EQ(gc->emptyTiles->getColor(cell), landing.count(cell) ? gc->highlightColor : gc->newColor);
}
