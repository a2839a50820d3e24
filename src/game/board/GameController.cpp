// The board controller: set-up, the frame step, the drop as a move, clearing, scoring and dealing.
#include "game/board/GameController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UISystem.h"
#include "game/audio/AudioManager.h"
#include "game/blocks/BlockAttributes.h"
#include "game/blocks/GapAnalysis.h"
#include "game/blocks/HandDealer.h"
#include "game/blocks/JsonProbs.h"
#include "game/blocks/ObjectPooler.h"
#include "game/board/BlockTray.h"
#include "game/board/BoardBuilder.h"
#include "game/board/BoardLook.h"
#include "game/board/ContinuedGame.h"
#include "game/board/Haptics.h"
#include "game/progress/ProgressKeeper.h"
#include "game/board/PoolDealerSource.h"
#include "game/board/TileGridEvent.h"
#include "game/context/GameContext.h"
#include "game/prefs/GameKeeper.h"
#include "game/prefs/JsonPrefs.h"
#include "game/score/UIManager.h"

namespace tess {

// Runs one board of the block puzzle from scene start to game over. StartGame builds the tiles,
// and onFrame then restores a kept game, checks for the end, deals when the tray is used up and
// follows the pointer. A release that lands goes through UpdateScoreAndClearTiles, which commits
// the block to rule_, clears full lines and adds the points. The occupancy lives in rule_; the
// tile squares, glows and colours are only redrawn to match it. The fit test after each deal,
// restore and release marks the tray blocks clickable or not, and checkGameOver reads those marks
// on a later step.
eng::Ref<GameController> GameController::SharedInstance;

namespace {
BlockAttributes* attributesOf(const eng::GameObject* block) {
    return block ? block->getComponent<BlockAttributes>() : nullptr;
}
bool clickable(const eng::GameObject* block) {
    auto* a = attributesOf(block);
    return a && a->IsClickable();
}
// Where the ripple of a clear starts: the last landing tile, or (0, 0) for a move of no squares.
eng::Vec2 lastLanding(const BoardRule::Outcome& move) {
    if (move.landing.empty()) return {0, 0};
    return {static_cast<float>(move.landing.back().x), static_cast<float>(move.landing.back().y)};
}
}  // namespace

// ---- lifecycle and set-up -------------------------------------------------------------------

void GameController::onCreate() {
    GameController* live = SharedInstance.get();
    // The first live controller keeps the shared reference. The destroyed() test lets a new one
    // take over from a controller that is gone but still referenced. The duplicate_ flag makes
    // onStart, onFrame and onHide do nothing on the losing copy, should they still be called.
    if (live && live != this && !live->gameObject().destroyed()) {
        duplicate_ = true;
        gameObject().destroy();
        return;
    }
    SharedInstance = this;
}

void GameController::onStart() {
    if (duplicate_) return;
    StartGame();
    gameObject().setActive(true);
    playSound("start");
}

void GameController::onDestroy() { gameObject().setActive(false); }

// Must run first in StartGame, which reads the size, tilemaps and rule set here. Layout 0 is used
// whatever the record holds, and bp keeps its old value when there is no manager.
void GameController::AssignBoards(const JsonPrefs&) {
    const TileMaps& layout = TileMapsInfo.at(0);
    TotalBoardSize = layout.totalBoardSize;
    if (auto* gm = GM.get()) bp = gm->jsonProbs;
    const auto n = static_cast<std::size_t>(TotalBoardSize);
    // The tile records see the rule's cells: both are made anew, the old records first dropped.
    TilesDictionary.clear();
    // Indexed [x][y], and all null until StartGame fills it. A slot that stays null is a hole,
    // which is why users of tileAt test the result.
    tileMap.assign(n, std::vector<std::shared_ptr<WorldTile>>(n));
    rule_ = BoardRule(TotalBoardSize);
    emptyTiles = layout.emptyTiles;
    dropSection = layout.dropSection;
    destructionMap = layout.destructionMap;
    boardGrid = layout.boardGrid;
    if (auto* g = boardGrid.get()) g->setActive(true);
    for (eng::Tilemap* map : {emptyTiles.get(), destructionMap.get(), dropSection.get()})
        if (map) map->gameObject().setActive(true);
    currentCamera = eng::Camera::main();
    if (auto* cam = currentCamera.get()) cam->orthographicSize = layout.cameraZoom;
}

void GameController::countHint() {
    if (GameContext* gm = GameContext::instance.get()) ++gm->hintsTaken;
}

void GameController::StartGame() {
    GM = GameContext::instance;
    GameContext* gm = GM.get();
    JsonPrefs fallback;
    const JsonPrefs& record = gm ? gm->getJsonPrefs() : fallback;
    AssignBoards(record);
    highScore = record.highScore;
    if (gm) {
        gm->lastScore = 0;
        gm->hintsTaken = 0;
    }
    resetGameState(gm ? gm->isGameOver : false);
    readStartAnimation();
    BoardBuilder::build(*this, rule_);
    if (auto* f = funStar.get()) f->setActive(false);
    if (auto* h = HighStar.get()) h->setActive(false);
    // A kept game goes on where it stood: its score at once, its board and tray once the start
    // animation is over.
    continuing_ = {};
    if (ProgressKeeper* progress = gm ? gm->progress.get() : nullptr) progress->beginGame(gm->dailyDay);
    GameKeeper* keeper = gm ? gm->keeper.get() : nullptr;
    // Starting a game clears the labels right after the board is shown; a continued game's
    // score would then read 0 until the next move, so its labels go up on the first frame.
    if (keeper && continuing_.adopt(*keeper, *this))
        labelsOwed_ = true;
    else
        showScoreLabels();
}

void GameController::resetGameState(bool gameOver) {
    playedMoves_.clear();
    LineStartLocationForEffect = {0, 0};
    isFlashCancelled = true;
    FlashTimer = 0;
    totalBlocksAllowed = 3;
    currentTotalBlocks = 0;
    currentScore = 0;
    totalLinesCleared = 0;
    DraggedObj.reset();
    isGameOver = gameOver;
    objectCanBePlaced = false;
    blockLocation.clear();
    if (auto* tray = dropSection.get()) dropBounds = tray->localBounds();
    isObjectWithinBounds = false;
}

void GameController::readStartAnimation() {
    // A grid without the event component has no start animation to wait for.
    eng::GameObject* g = boardGrid.get();
    if (g) g->setActive(true);
    auto* ev = g ? g->getComponent<TileGridEvent>() : nullptr;
    StartAnimationisFinished = ev ? ev->isAnimationFinished() : true;
}

void GameController::showScoreLabels() {
    GameContext* gm = GM.get();
    if (UIManager* ui = gm ? gm->manager.get() : nullptr) {
        ui->SetScoreLabel(currentScore, currentScore, false, false);
        ui->SetHighLabel(highScore, false);
    }
}

void GameController::showHighStar() {
    eng::GameObject* star = HighStar.get();
    if (!star || star->activeSelf()) return;
    star->setActive(true);
    if (auto* ps = star->getComponentInChildren<eng::ParticleSystem>(true); ps && ps->isStopped()) ps->play(true);
}

void GameController::keepGame() {
    if (GameContext* gm = GM.get())
        if (GameKeeper* keeper = gm->keeper.get()) keeper->keep(keptGame());
}

// ---- the frame step and dragging ------------------------------------------------------------

void GameController::onFrame() {
    if (duplicate_) return;
    if (labelsOwed_) {
        labelsOwed_ = false;
        showScoreLabels();
    }
    // A drag under way goes on whatever lies under the finger: a release over a control still
    // ends it, and so do the pause and the end of the game.
    const bool dragging = clickable(DraggedObj.get());
    if (!StartAnimationisFinished) {
        auto* g = boardGrid.get();
        auto* ev = g ? g->getComponent<TileGridEvent>() : nullptr;
        if (ev && !ev->isAnimationFinished()) return;
        StartAnimationisFinished = true;
    }
    GameContext* gm = GM.get();
    if (isGameOver || (gm && gm->isPaused)) {
        if (dragging) releaseDraggedObj(false);
        return;
    }

    if (continuing_.pending()) continuing_.layOut(*this, rule_);
    checkGameOver();
    loadMoreBlocks();
    tweenBlocks();
    // The pointer resting over a control (the finger that just tapped Resume) holds back only
    // what it would pick up; the game still ends, deals and lays out its tray.
    if (!dragging && eng::engine().ui().isPointerOverControl()) return;
    followFinger(dragging);
}

void GameController::followFinger(bool dragging) {
    const eng::Pointer& pointer = eng::engine().pointer();
    if (pointer.wentDown()) {
        // A block lifted by the keys goes home when a finger comes down.
        if (dragging) releaseDraggedObj(false);
        pickUp();
    } else if (pointer.isHeld()) {
        eng::GameObject* dragged = DraggedObj.get();
        if (dragged && clickable(dragged)) {
            setDraggedObjPosition();
            clearTileColors(newColor);
            clearTileObjects(false);
            resetColorIncurrentObject(dragged);
            setSpaceForBlocks();
        }
    } else if (pointer.wentUp()) {
        releaseDraggedObj(true);
    } else if (pointer.cancelled() && dragging) {
        // The finger was let go without a release (the window lost the focus, a card took the
        // input): nothing is dropped.
        releaseDraggedObj(false);
    }
}

void GameController::pickUp() {
    cancelTweens();
    auto* cam = currentCamera.get();
    if (!cam) return;
    eng::Vec2 screen = eng::engine().pointer().position();
    eng::Vec3 world = cam->screenToWorld({screen.x, screen.y, 0});
    if (eng::GameObject* hit = eng::Physics2D::overlapPoint({world.x, world.y})) {
        isObjectWithinBounds = false;
        objectCanBePlaced = false;
        DraggedObj = hit;
        if (clickable(hit)) {
            setDraggedObjPosition();
            shrinkMovingBlocks(hit);
            return;
        }
    }
    DraggedObj.reset();
}

void GameController::onHide() {
    // The screen goes away under the finger: the block goes home rather than staying where
    // it was held when the board is shown again.
    if (!duplicate_ && clickable(DraggedObj.get())) releaseDraggedObj(false);
}

void GameController::releaseDraggedObj(bool mayPlace) {
    eng::GameObject* dragged = DraggedObj.get();
    bool placed = false;
    if (dragged && clickable(dragged)) {
        resetColorIncurrentObject(dragged);
        clearUnclickableObjects();
        if (mayPlace && isObjectWithinBounds && objectCanBePlaced) {
            UpdateScoreAndClearTiles(dragged);
            resetColorIncurrentObject(dragged);
            dragged->setActive(false);
            clearBlockLocationForPlacedObject(dragged);
            playSound("drop");
            placed = true;
        } else {
            resetMovingObject(true);
            // A drag that ends without a release may have left landing cells and glows lit.
            clearTileColors(newColor);
            clearTileObjects(!mayPlace);
        }
    }
    objectCanBePlaced = false;
    isObjectWithinBounds = false;
    DraggedObj.reset();
    checkIfBlocksFit();
    restartTweenBLocks();
    if (placed) keepGame();
}

void GameController::setDraggedObjPosition() {
    eng::GameObject* dragged = DraggedObj.get();
    auto* cam = currentCamera.get();
    if (!dragged || !cam) return;
    eng::Vec2 screen = eng::engine().pointer().position();
    eng::Vec3 p = cam->screenToWorld({screen.x, screen.y, 0});
    // Full size before measuring, since the tray scale would give too small a height. The block is
    // held above the finger so it stays visible: with the pointer at world y -4 and a height of 2,
    // its origin goes to -4 + 2 + 1 = -1.
    dragged->transform().localScale = {1, 1, 1};
    float z = dragged->transform().position().z;
    float h = getObjectBounds(*dragged).size().y;
    dragged->transform().setPosition({p.x, p.y + h + 1, z});
}

void GameController::shrinkMovingBlocks(eng::GameObject* block) {
    if (!block) return;
    for (auto* sq : BlockTray::squaresOf(*block)) sq->transform().localScale = {0.9f, 0.9f, 0};
}

void GameController::resetMovingBlocks(eng::GameObject* block) {
    if (!block) return;
    for (auto* sq : BlockTray::squaresOf(*block)) sq->transform().localScale = {1, 1, 0};
}

// Gives the squares back their full size and, with sendBack, returns the block to its slot. An
// object that is not in the tray has slot -1 and is not moved.
void GameController::resetMovingObject(bool sendBack) {
    eng::GameObject* dragged = DraggedObj.get();
    resetMovingBlocks(dragged);
    int slot = slotOf(dragged);
    if (slot >= 0 && sendBack) setBlockInStartingLocation(dragged, slot);
}

// Removes the tray entry only. The matching drop in currentTotalBlocks happens in
// setSpaceForBlocks, and both are needed for the next deal to come at the right time.
void GameController::clearBlockLocationForPlacedObject(eng::GameObject* block) {
    std::erase_if(blockLocation, [block](const TrayEntry& e) { return e.block.get() == block; });
}

// A hint for an idle player: when MAX_FLASH_TIMER has passed without a press, the blocks that
// still fit pulse, and the wait starts over. Blocks that cannot be placed stay still.
void GameController::tweenBlocks() {
    if (isFlashCancelled) return;
    FlashTimer += eng::engine().time().deltaTime();
    if (FlashTimer < MAX_FLASH_TIMER) return;
    if (!blockLocation.empty()) {
        playSound("blocks");
        for (const auto& e : blockLocation) {
            eng::GameObject* block = e.block.get();
            if (!clickable(block)) continue;
            eng::engine().tweens().scale(*block, {0.3f, 0.3f, 0.3f}, 0.3f).ease(eng::Ease::InOutCirc).pingPong(4);
        }
    }
    FlashTimer = 0;
}

void GameController::cancelTweens() {
    for (const auto& e : blockLocation)
        if (eng::GameObject* block = e.block.get(); clickable(block)) eng::engine().tweens().cancel(*block);
    FlashTimer = 0;
    // Stays set for the whole drag, so the timer cannot start a pulse on a block in hand.
    // releaseDraggedObj lifts it.
    isFlashCancelled = true;
}

// ---- the drop as a move: preview ------------------------------------------------------------

std::optional<BoardRule::Move> GameController::moveOf(const eng::GameObject& block) const {
    eng::Tilemap* board = emptyTiles.get();
    if (!board) return std::nullopt;
    // The block's own position is its origin: the centre of the top-left cell of its box.
    const eng::Vec3i cell = board->worldToCell(block.transform().position());
    const eng::Vec3i origin = board->origin();
    return BoardRule::Move{getBlockCoords(block), {cell.x - origin.x, cell.y - origin.y}};
}

BoardRule::Outcome GameController::setSpaceForBlocks() {
    isObjectWithinBounds = false;
    const eng::GameObject* dragged = DraggedObj.get();
    const std::optional<BoardRule::Move> move = dragged ? moveOf(*dragged) : std::nullopt;
    BoardRule::Outcome preview = move ? rule_.preview(*move) : BoardRule::Outcome{};
    if (preview.fits) {
        isObjectWithinBounds = true;
        objectCanBePlaced = true;
        for (auto t : preview.landing)
            if (const WorldTile* tile = tileAt(t.x, t.y)) BoardLook::paintCell(*this, tile->LocalPlace, highlightColor);
        canMakeALineOrMore(preview);
    } else {
        clearTileObjects(true);
    }
    return preview;
}

void GameController::canMakeALineOrMore(const BoardRule::Outcome& preview) {
    clearTileObjects(false);
    LineStartLocationForEffect = lastLanding(preview);
    // The squares come in the order of the block's shape, so square k lands on landing[k].
    BoardLook::lightLines(*this, preview, resetColorIncurrentObject(DraggedObj.get()));
    checkIfparticlesCanPlay();
}

std::vector<eng::GameObject*> GameController::resetColorIncurrentObject(eng::GameObject* parentObject) {
    return parentObject ? BoardLook::paintSquares(*parentObject, Yellow) : std::vector<eng::GameObject*>{};
}

// ---- the drop as a move: placing, clearing and scoring --------------------------------------

void GameController::UpdateScoreAndClearTiles(eng::GameObject* go) {
    if (!go) return;
    // Taken while the block still floats where it was dropped.
    const eng::Bounds b = getObjectBounds(*go);
    const std::optional<BoardRule::Move> move = moveOf(*go);
    if (!move) return;
    PlayedMove played = PlayedMove::before(*this, slotOf(go), move->origin.x, move->origin.y);
    const BoardRule::Outcome outcome = placeBlock(*go, *move);
    played.points = outcome.points;
    playedMoves_.push_back(played);
    clearTileColors(newColor);
    clearLines(outcome.completed);
    if (outcome.points >= 1) {
        IncrementScore(outcome.points, !outcome.completed.empty());
        showLocalScore({}, b, outcome.points);
    }
    if (GameContext* gm = GM.get())
        if (ProgressKeeper* progress = gm->progress.get())
            progress->movePlayed(static_cast<int>(outcome.completed.size()), currentScore);
}

BoardRule::Outcome GameController::placeBlock(eng::GameObject& block, const BoardRule::Move& move) {
    // The drop follows a preview of the same move that fitted, so the move is made.
    const BoardRule::Outcome outcome = rule_.apply(move);
    if (outcome.fits) showSquaresOn(outcome.landing);
    LineStartLocationForEffect = lastLanding(outcome);
    currentTotalBlocks -= 1;
    resetMovingObject(false);
    block.transform().setPosition({0, 0, 1});
    return outcome;
}

void GameController::showSquaresOn(const std::vector<eng::Vec2i>& tiles) {
    eng::Tilemap* board = emptyTiles.get();
    for (eng::Vec2i t : tiles) {
        WorldTile* tile = tileAt(t.x, t.y);
        if (!tile) continue;
        tile->toggleTileObject(true);
        if (auto* obj = tile->tileObject.get(); obj && board)
            obj->transform().setPosition(board->cellToWorld(tile->LocalPlace));
    }
}

void GameController::burstAt(const WorldTile& tile, float delay) {
    // The centre is worked out now and passed by value, so the delayed task does not depend on the
    // tile.
    eng::Vec3 centre = cellCentre(tile.LocalPlace);
    startTask(particleShow({centre.x, centre.y, 0}, delay));
}

std::int32_t GameController::clearLines(const std::vector<BoardRule::Line>& cleared) {
    for (const BoardRule::Line& line : cleared) {
        // The bursts run outwards from the last landing tile, faster along a column than a row.
        const float from = line.column ? LineStartLocationForEffect.y : LineStartLocationForEffect.x;
        const float step = line.column ? 0.02f : 0.03f;
        const std::vector<eng::Vec2i> tiles = rule_.tilesOf(line);
        for (std::size_t j = 0; j < tiles.size(); ++j) {
            WorldTile* tile = tileAt(tiles[j].x, tiles[j].y);
            if (!tile) continue;
            tile->IsHighlight = false;
            BoardLook::stopGlow(*tile);
            tile->toggleTileObject(false);
            burstAt(*tile, std::abs(from - static_cast<float>(j)) * step);
        }
    }
    const int count = static_cast<int>(cleared.size());
    totalLinesCleared = static_cast<int>(std::min<long long>(static_cast<long long>(totalLinesCleared) + count,
                                                             std::numeric_limits<std::int32_t>::max()));
    tweenMoreLines(count);
    if (count > 0) playSound("line");
    Haptics::linesCleared(GM.get(), count);
    return rule_.points(0, cleared.size());
}

void GameController::tweenMoreLines(int moreThanOneLine) {
    if (moreThanOneLine <= 1) return;
    if (auto* gm = GM.get())
        if (auto* ui = gm->manager.get()) ui->SetFantasticLabel();
}

void GameController::IncrementScore(int increment, bool hasClearedLines) {
    if (increment == 0) return;
    int last = currentScore;
    // Held at the top rather than wrapped below zero (a kept game may start near it).
    currentScore = static_cast<int>(std::min<long long>(static_cast<long long>(last) + increment,
                                                        std::numeric_limits<std::int32_t>::max()));
    UIManager* ui = GM ? GM->manager.get() : nullptr;
    if (ui) ui->SetScoreLabel(last, currentScore, true, hasClearedLines);
    if (currentScore > highScore) {
        highScore = currentScore;
        showHighStar();
        if (ui) ui->SetHighLabel(highScore, true);
    }
}

void GameController::showLocalScore(eng::Vec3, const eng::Bounds& b, int increment) {
    auto* cam = currentCamera.get();
    UIManager* ui = GM ? GM->manager.get() : nullptr;
    if (!cam || !ui) return;
    ui->SetScoreTextLabel(increment, cam->worldToScreen({b.center.x, b.center.y, 0}));
}

void GameController::AddParticlesAtLocation(eng::Vec3 position) {
    auto* pool = ObjectPooler::SharedInstance.get();
    eng::GameObject* parts = pool ? pool->GetPooledObject("Particles") : nullptr;
    // A pool with nothing left to lend skips this burst rather than fail the drop.
    if (!parts) return;
    parts->transform().setPosition(position);
    parts->setActive(true);
    if (auto* ps = parts->getComponentInChildren<eng::ParticleSystem>(true)) ps->play(true);
    startTask(particleStop(eng::Ref<eng::GameObject>(parts)));
}

// The position is taken by value because the coroutine outlives the call that started it.
eng::Task GameController::particleShow(eng::Vec3 position, float seconds) {
    co_await eng::WaitSeconds{seconds};
    AddParticlesAtLocation(position);
}

eng::Task GameController::particleStop(eng::Ref<eng::GameObject> parts) {
    co_await eng::WaitSeconds{0.9};
    // Held through a Ref and looked up again after the wait, since the object may have been
    // destroyed in those 0.9 seconds. Switching it off also ends any burst that runs longer.
    if (eng::GameObject* go = parts.get()) {
        if (auto* ps = go->getComponentInChildren<eng::ParticleSystem>(true)) ps->stop(true);
        go->setActive(false);
    }
}

// Empties either the whole board or just the given cells, without touching the score or the line
// count; the caller gets back what the rule reports as cleared.
std::int32_t GameController::clearSomeLines(eng::GameObject*, const std::vector<eng::Vec3i>& cells, bool wipeAll) {
    clearTileColors(newColor);
    // The same generator deals the hands, so the delays drawn here move on the sequence that
    // keptGame stores.
    eng::Random& random = eng::engine().random();
    if (wipeAll) {
        const int all = rule_.clearAll();
        if (auto* board = emptyTiles.get()) {
            eng::BoundsInt b = board->cellBounds();
            for (int x = b.min().x; x < b.max().x; ++x)
                for (int y = b.min().y; y < b.max().y; ++y) {
                    auto it = TilesDictionary.find({x, y, 0});
                    if (it == TilesDictionary.end()) continue;
                    it->second->toggleTileObject(false);
                    burstAt(*it->second, random.value() * 0.25f);
                }
        }
        return all;
    }
    // Only the tiles the rule reports as cleared are hidden and burst, so a given cell that was
    // not cleared shows nothing.
    const std::vector<eng::Vec2i> cleared = rule_.clearTiles(indicesOf(cells));
    for (auto t : cleared)
        if (WorldTile* tile = tileAt(t.x, t.y)) {
            tile->toggleTileObject(false);
            burstAt(*tile, random.value() / 7.0f);
        }
    return static_cast<std::int32_t>(cleared.size());
}

// ---- blocks, tiles and slots ----------------------------------------------------------------

eng::Bounds GameController::getObjectBounds(const eng::GameObject& block) const { return eng::drawnBounds(block); }

WorldTile* GameController::tileAt(int x, int y) const {
    // Null means off the board or a hole, so callers can pass any index and test the result once.
    if (x < 0 || y < 0 || x >= static_cast<int>(tileMap.size())) return nullptr;
    const auto& col = tileMap[static_cast<std::size_t>(x)];
    if (y >= static_cast<int>(col.size())) return nullptr;
    return col[static_cast<std::size_t>(y)].get();
}

// Keeps the order of the cells, on which canMakeALineOrMore relies for the last landing tile.
// Cells without a tile are dropped, so the result can be shorter than the input.
std::vector<eng::Vec2i> GameController::indicesOf(const std::vector<eng::Vec3i>& cells) const {
    std::vector<eng::Vec2i> indices;
    for (const auto& c : cells)
        if (auto it = TilesDictionary.find(c); it != TilesDictionary.end()) indices.push_back(it->second->Index);
    return indices;
}

int GameController::slotOf(const eng::GameObject* block) const {
    for (const auto& e : blockLocation)
        if (block && e.block.get() == block) return e.slot;
    return -1;
}

// ---- dealing --------------------------------------------------------------------------------

bool GameController::loadMoreBlocks() {
    if (currentTotalBlocks != 0 || isGameOver) return false;
    JsonProbs* probs = bp.get();
    // Without checked tables or a pool there is nothing sound to deal; the start reports why.
    if (!probs || !probs->loaded() || !ObjectPooler::SharedInstance) return false;
    blockLocation.clear();
    std::vector<int> hand = checkBlocks(currentScore);
    for (int i = 0; i < totalBlocksAllowed && static_cast<std::size_t>(i) < hand.size(); ++i)
        if (putInTray(hand[static_cast<std::size_t>(i)], i)) playSound("initBlocks");
    checkIfBlocksFit();
    restartTweenBLocks();
    keepGame();
    return false;
}

std::vector<int> GameController::checkBlocks(int score) {
    JsonProbs* probs = bp.get();
    if (!probs) return {};
    PoolDealerSource source(*this, *probs, score);
    return HandDealer::checkBlocks(rule_.grid(), source, eng::engine().random(), randomValueForBlocks);
}

// ---- end of the game ------------------------------------------------------------------------

bool GameController::checkGameOver() {
    if (isGameOver) return false;
    GameContext* gm = GM.get();
    isGameOver = false;
    if (gm) gm->isGameOver = false;
    if (blockLocation.empty()) return false;
    std::size_t unplayable = 0;
    for (const auto& e : blockLocation)
        if (!clickable(e.block.get())) ++unplayable;
    if (unplayable != blockLocation.size()) return false;

    eng::engine().tweens().cancelAll(true);
    isGameOver = true;
    for (const auto& e : blockLocation)
        if (eng::GameObject* block = e.block.get()) block->setActive(false);
    blockLocation.clear();
    // The statistics count the game before the record does; see ProgressKeeper::endGame.
    if (ProgressKeeper* progress = gm ? gm->progress.get() : nullptr) progress->endGame();
    if (gm) gm->setGameOverVars(currentScore, highScore, funStar.get());
    Haptics::gameOver(gm);
    // Only now that the record holds the result: a kill in between leaves a kept game that the
    // next start recognises as counted, and a record that could not be saved leaves it to be
    // counted then (see GameKeeper::load).
    if (gm)
        if (GameKeeper* keeper = gm->keeper.get()) keeper->ended();
    if (auto* star = HighStar.get()) {
        star->setActive(false);
        if (auto* ps = star->getComponentInChildren<eng::ParticleSystem>(true)) ps->stop(true);
    }
    return true;
}

// ---- read-only views ------------------------------------------------------------------------

std::vector<GameController::TrayBlockInfo> GameController::trayBlocks() const {
    // Copies the tray out by value, with each block's shape in whole squares and its world
    // position. Entries whose block is gone are skipped, so the slot field, not the list position,
    // tells where a block lies.
    std::vector<TrayBlockInfo> out;
    for (const auto& e : blockLocation) {
        const eng::GameObject* block = e.block.get();
        if (!block) continue;
        TrayBlockInfo info;
        info.slot = e.slot;
        auto* a = attributesOf(block);
        info.kind = a ? a->id : 0;
        info.clickable = a && a->IsClickable();
        info.coords = getBlockCoords(*block);
        info.origin = block->transform().position();
        out.push_back(std::move(info));
    }
    return out;
}

// Rows run from the highest y down, so the text reads as the board looks. A dirty mark wins over
// occupancy: a tile marked 2 prints "2,", a filled one "F,", and an empty one or a hole "-,".
std::vector<std::string> GameController::tileMapLines() const {
    std::vector<std::string> lines{"  "};
    for (int y = TotalBoardSize - 1; y >= 0; --y) {
        std::string line;
        for (int x = 0; x < TotalBoardSize; ++x) {
            const WorldTile* t = tileAt(x, y);
            if (t && t->IsDirty > 0)
                line += std::to_string(t->IsDirty) + ",";
            else
                line += (!t || t->IsEmpty) ? "-," : "F,";
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

eng::Vec3 GameController::cellCentre(eng::Vec3i cell) const {
    eng::Tilemap* board = emptyTiles.get();
    eng::Vec3 corner = board ? board->cellToWorld(cell) : eng::Vec3{float(cell.x), float(cell.y), 0};
    // The tilemap gives a cell's corner. The half step to the centre assumes cells one world unit
    // wide.
    return corner + eng::Vec3{0.5f, 0.5f, 0};
}

eng::Vec3 GameController::tileCentre(int x, int y) const {
    if (const WorldTile* t = tileAt(x, y)) return cellCentre(t->LocalPlace);
    // Off the board: where that tile would be, on the board's own grid.
    eng::Tilemap* board = emptyTiles.get();
    const eng::Vec3i origin = board ? board->origin() : eng::Vec3i{};
    return cellCentre({origin.x + x, origin.y + y, 0});
}

void GameController::playSound(const std::string& name) {
    // Without a manager or its audio the sound is simply skipped, so callers need no check of
    // their own.
    if (auto* gm = GM.get())
        if (auto* audio = gm->audioManager.get()) audio->Play(name);
}

// ---- operations nothing in the game calls (see the header) ---------------------------------

void GameController::printTileMap() const {
    for (const auto& line : tileMapLines()) eng::engine().log().info(line);
}

std::vector<int> GameController::getBlocksIfEmptyBoard(int score) {
    JsonProbs* probs = bp.get();
    if (!probs) return {};
    PoolDealerSource source(*this, *probs, score);
    return HandDealer::getBlocksIfEmptyBoard(TotalBoardSize, source);
}

std::optional<HVGapSize> GameController::findGaps() {
    return GapAnalysis::findGaps(rule_.grid(), eng::engine().random());
}

int GameController::findABlockThatFits(const HVGapSize& gap, const std::vector<int>& blockIds, int coordIndex) {
    JsonProbs* probs = bp.get();
    if (!probs) return blockIds.empty() ? 0 : blockIds[0];
    PoolDealerSource source(*this, *probs, currentScore);
    return HandDealer::findABlockThatFits(rule_.grid(), gap, blockIds, coordIndex, source);
}

}  // namespace tess
