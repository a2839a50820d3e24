// The board controller: builds the board, runs the frame step, previews, places, clears and deals.
#include "game/board/GameController.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UISystem.h"
#include "game/audio/AudioManager.h"
#include "game/blocks/BlockAttributes.h"
#include "game/blocks/BlockShapes.h"
#include "game/blocks/GapAnalysis.h"
#include "game/blocks/HandDealer.h"
#include "game/blocks/Helper.h"
#include "game/blocks/JsonProbs.h"
#include "game/blocks/ObjectPooler.h"
#include "game/board/HighlightBlock.h"
#include "game/board/TileGridEvent.h"
#include "game/context/GameContext.h"
#include "game/prefs/GameKeeper.h"
#include "game/prefs/JsonPrefs.h"
#include "game/score/UIManager.h"

namespace tess {

eng::Ref<GameController> GameController::SharedInstance;

namespace {
const char* kSquareTag = "SpriteBlock";

BlockAttributes* attributesOf(const eng::GameObject* block) {
    return block ? block->getComponent<BlockAttributes>() : nullptr;
}
bool clickable(const eng::GameObject* block) {
    auto* a = attributesOf(block);
    return a && a->IsClickable();
}
eng::SpriteRenderer* firstSprite(const eng::GameObject* go) {
    return go ? go->getComponentInChildren<eng::SpriteRenderer>(true) : nullptr;
}
HighlightBlock* glowOf(const WorldTile& tile) {
    auto* go = tile.shinyObject.get();
    return go ? go->getComponentInChildren<HighlightBlock>(true) : nullptr;
}
void stopGlow(const WorldTile& tile) {
    if (auto* h = glowOf(tile)) h->StopSystem();
}

// The tables and the pool as the dealer sees them.
class ControllerSource : public DealerSource {
public:
    ControllerSource(GameController& c, JsonProbs& probs, int score) : c_(c), probs_(probs), score_(score) {}
    std::vector<int> candidateList() override { return probs_.getAllPosibleRandomBlocksForScore(score_); }
    int blockNumber() override { return probs_.getBlockNumber(score_); }
    std::pair<int, int> blockVector(int kind) override { return probs_.getBlockVector(kind); }
    std::optional<BlockCoords> blockShape(int kind) override {
        auto* pool = ObjectPooler::SharedInstance.get();
        eng::GameObject* copy = pool ? pool->GetPooledObject(BlockShapes::blockName(kind)) : nullptr;
        if (!copy) return std::nullopt;
        return c_.getBlockCoords(*copy);
    }

private:
    GameController& c_;
    JsonProbs& probs_;
    int score_;
};
}  // namespace

// ---- lifecycle and set-up -------------------------------------------------------------------

void GameController::onCreate() {
    GameController* live = SharedInstance.get();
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

void GameController::AssignBoards(const JsonPrefs&) {
    const TileMaps& layout = TileMapsInfo.at(0);
    TotalBoardSize = layout.totalBoardSize;
    if (auto* gm = GM.get()) bp = gm->jsonProbs;
    const auto n = static_cast<std::size_t>(TotalBoardSize);
    // The tile records see the rule's cells: both are made anew, the old records first dropped.
    TilesDictionary.clear();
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

void GameController::StartGame() {
    GM = GameContext::instance;
    GameContext* gm = GM.get();
    JsonPrefs fallback;
    const JsonPrefs& record = gm ? gm->getJsonPrefs() : fallback;
    AssignBoards(record);
    highScore = record.highScore;
    if (gm) gm->lastScore = 0;

    LineStartLocationForEffect = {0, 0};
    isFlashCancelled = true;
    FlashTimer = 0;
    totalBlocksAllowed = 3;
    currentTotalBlocks = 0;
    currentScore = 0;
    totalLinesCleared = 0;
    DraggedObj.reset();
    isGameOver = gm ? gm->isGameOver : false;
    objectCanBePlaced = false;
    blockLocation.clear();
    if (auto* tray = dropSection.get()) dropBounds = tray->localBounds();
    isObjectWithinBounds = false;

    if (auto* g = boardGrid.get()) {
        g->setActive(true);
        // A grid without the event component has no start animation to wait for.
        auto* ev = g->getComponent<TileGridEvent>();
        StartAnimationisFinished = ev ? ev->isAnimationFinished() : true;
    } else {
        StartAnimationisFinished = true;
    }

    eng::Tilemap* board = emptyTiles.get();
    const eng::Vec3i origin = board ? board->origin() : eng::Vec3i{};
    TilesDictionary.clear();

    if (auto* overlay = destructionMap.get()) {
        eng::BoundsInt b = overlay->cellBounds();
        for (int x = b.min().x; x < b.max().x; ++x)
            for (int y = b.min().y; y < b.max().y; ++y) {
                eng::Vec3i cell{x, y, 0};
                if (!overlay->hasTile(cell)) continue;
                overlay->setTileFlags(cell, eng::TileFlags::None);
                overlay->setColor(cell, transparentColor);
            }
    }

    if (!board) return;
    eng::Scene* scene = gameObject().scene();
    eng::BoundsInt b = board->cellBounds();
    for (int x = b.min().x; x < b.max().x; ++x)
        for (int y = b.min().y; y < b.max().y; ++y) {
            eng::Vec3i cell{x, y, 0};
            if (!board->hasTile(cell)) continue;
            eng::Vec2i index{x - origin.x, y - origin.y};
            // A layout larger than its size is a scene error; such tiles are left out of play.
            if (index.x < 0 || index.y < 0 || index.x >= TotalBoardSize || index.y >= TotalBoardSize) continue;
            board->setTileFlags(cell, eng::TileFlags::None);
            board->setColor(cell, newColor);
            auto tile = std::make_shared<WorldTile>(rule_.cell(index));
            tile->Index = index;
            tile->WorldLocation = board->cellToWorld(cell);
            // IsEmpty and IsDirty are the rule's: empty and unclaimed on the rule made above.
            tile->IsHighlight = false;
            tile->LocalPlace = cell;
            tile->CurrentColor = tile->OriginalColor = board->getColor(cell);
            if (auto* tpl = blockToInstantiate.get()) {
                eng::GameObject& copy = eng::engine().instantiate(*tpl, nullptr, scene);
                std::vector<eng::SpriteRenderer*> renderers;
                copy.getComponentsInChildren(renderers, true);
                for (auto* r : renderers) r->sprite = Yellow;
                tile->tileObject = copy;
                tile->toggleTileObject(false);
            }
            if (auto* tpl = shinyParticles.get()) {
                eng::GameObject& glow = eng::engine().instantiate(*tpl, nullptr, scene);
                auto* h = glow.getComponentInChildren<HighlightBlock>(true);
                if (!h) {
                    h = &glow.addComponent<HighlightBlock>();
                    h->ps = glow.getComponentInChildren<eng::ParticleSystem>(true);
                }
                h->StopSystem();
                glow.transform().setPosition(cellCentre(cell));
                tile->shinyObject = glow;
            }
            tileMap[static_cast<std::size_t>(index.x)][static_cast<std::size_t>(index.y)] = tile;
            TilesDictionary[cell] = tile;
        }
    // A layout with a hole is a scene error; the hole holds nothing and fills no line.
    for (int x = 0; x < TotalBoardSize; ++x)
        for (int y = 0; y < TotalBoardSize; ++y)
            if (!tileAt(x, y)) rule_.setMissing({x, y});

    if (auto* f = funStar.get()) f->setActive(false);
    if (auto* h = HighStar.get()) h->setActive(false);
    adoptKeptGame();
    if (continuing_)
        labelsOwed_ = true;
    else
        showScoreLabels();
}

void GameController::showScoreLabels() {
    GameContext* gm = GM.get();
    if (UIManager* ui = gm ? gm->manager.get() : nullptr) {
        ui->SetScoreLabel(currentScore, currentScore, false, false);
        ui->SetHighLabel(highScore, false);
    }
}

void GameController::adoptKeptGame() {
    // A kept game goes on where it stood: its score shows at once, its board and tray once the
    // start animation is over.
    continuing_.reset();
    GameContext* gm = GM.get();
    GameKeeper* keeper = gm ? gm->keeper.get() : nullptr;
    if (!keeper || !keeper->game()) return;
    const KeptGame& kept = *keeper->game();
    std::string unfit;
    if (kept.boardSize != TotalBoardSize)
        unfit = "it was played on a board of " + std::to_string(kept.boardSize) + " tiles a side, this one has " +
                std::to_string(TotalBoardSize);
    for (const auto& c : kept.occupied)
        if (unfit.empty() && !tileAt(c.x, c.y))
            unfit = "its cell (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ") has no tile on this board";
    if (!unfit.empty()) {
        keeper->setAside(unfit);
        return;
    }
    continuing_ = kept;
    currentScore = kept.score;
    totalLinesCleared = kept.lines;
    if (currentScore > highScore) {
        highScore = currentScore;
        if (auto* star = HighStar.get()) {
            star->setActive(true);
            if (auto* ps = star->getComponentInChildren<eng::ParticleSystem>(true); ps && ps->isStopped())
                ps->play(true);
        }
    }
}

void GameController::continueKeptGame() {
    const KeptGame kept = std::move(*continuing_);
    continuing_.reset();
    // The kept tiles go onto the rule as one placement of nothing: no points, and no line fills
    // (the kept game was checked for that).
    eng::Tilemap* board = emptyTiles.get();
    for (eng::Vec2i t : rule_.place(kept.occupied, 0).filled) {
        WorldTile* tile = tileAt(t.x, t.y);
        if (!tile) continue;
        tile->toggleTileObject(true);
        if (auto* obj = tile->tileObject.get(); obj && board)
            obj->transform().setPosition(board->cellToWorld(tile->LocalPlace));
    }
    // As a deal lays out a hand, into the kept slots.
    auto* pool = ObjectPooler::SharedInstance.get();
    blockLocation.clear();
    currentTotalBlocks = 0;
    for (const auto& b : kept.tray) {
        eng::GameObject* block = pool ? pool->GetPooledObject(BlockShapes::blockName(b.kind)) : nullptr;
        if (!block) continue;
        resetColorIncurrentObject(block);
        if (auto* a = attributesOf(block)) a->IsClickable(true);
        blockLocation.push_back({eng::Ref<eng::GameObject>(block), b.slot});
        setBlockInStartingLocation(block, b.slot);
        currentTotalBlocks += 1;
    }
    checkIfBlocksFit();
    isFlashCancelled = false;
    FlashTimer = 0;
    // The hands to come are the ones the game would have been dealt had it never stopped.
    eng::engine().random().setState(kept.random);
}

KeptGame GameController::keptGame() const {
    KeptGame g;
    g.boardSize = TotalBoardSize;
    g.occupied = rule_.occupied();
    for (const auto& e : blockLocation)
        if (const eng::GameObject* block = e.block.get())
            if (const auto* a = attributesOf(block)) g.tray.push_back({e.slot, a->id});
    std::sort(g.tray.begin(), g.tray.end(), [](const auto& a, const auto& b) { return a.slot < b.slot; });
    g.score = currentScore;
    g.lines = totalLinesCleared;
    g.random = eng::engine().random().state();
    if (GameContext* gm = GM.get()) g.gamesFinished = gm->getJsonPrefs().timesPlayed;
    return g;
}

void GameController::keepGame() {
    if (GameContext* gm = GM.get())
        if (GameKeeper* keeper = gm->keeper.get()) keeper->keep(keptGame());
}

int GameController::CompareComp(const HVGapSize& x, const HVGapSize& y, int boardSize) {
    return GapAnalysis::CompareComp(x, y, boardSize);
}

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

void GameController::printTileMap() const {
    for (const auto& line : tileMapLines()) eng::engine().log().info(line);
}

// ---- the frame step and dragging ------------------------------------------------------------

void GameController::onFrame() {
    if (duplicate_) return;
    if (labelsOwed_) {
        labelsOwed_ = false;
        showScoreLabels();
    }
    auto& e = eng::engine();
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

    if (continuing_) continueKeptGame();
    checkGameOver();
    loadMoreBlocks();
    tweenBlocks();
    // The pointer resting over a control (the finger that just tapped Resume) holds back only
    // what it would pick up; the game still ends, deals and lays out its tray.
    if (!dragging && e.ui().isPointerOverControl()) return;

    const eng::Pointer& pointer = e.pointer();
    if (pointer.wentDown()) {
        cancelTweens();
        auto* cam = currentCamera.get();
        if (!cam) return;
        eng::Vec2 screen = pointer.position();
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
    } else if (pointer.isHeld()) {
        eng::GameObject* dragged = DraggedObj.get();
        if (dragged && clickable(dragged)) {
            setDraggedObjPosition();
            clearTileColors(newColor);
            clearTileObjects(false);
            resetColorIncurrentObject(dragged);
            setSpaceForBlocks(false);
        }
    } else if (pointer.wentUp()) {
        releaseDraggedObj(true);
    } else if (pointer.cancelled() && dragging) {
        // The finger was let go without a release (the window lost the focus, a card took the
        // input): nothing is dropped.
        releaseDraggedObj(false);
    }
}

void GameController::onDestroy() { gameObject().setActive(false); }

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
    isFlashCancelled = false;
    FlashTimer = 0;
    if (placed) keepGame();
}

void GameController::setDraggedObjPosition() {
    eng::GameObject* dragged = DraggedObj.get();
    auto* cam = currentCamera.get();
    if (!dragged || !cam) return;
    eng::Vec2 screen = eng::engine().pointer().position();
    eng::Vec3 p = cam->screenToWorld({screen.x, screen.y, 0});
    dragged->transform().localScale = {1, 1, 1};
    float z = dragged->transform().position().z;
    float h = getObjectBounds(*dragged).size().y;
    dragged->transform().setPosition({p.x, p.y + h + 1, z});
}

void GameController::shrinkMovingBlocks(eng::GameObject* block) {
    if (!block) return;
    for (auto* sq : Helper::FindObjectsWithTag(*block, kSquareTag)) sq->transform().localScale = {0.9f, 0.9f, 0};
}

void GameController::resetMovingBlocks(eng::GameObject* block) {
    if (!block) return;
    for (auto* sq : Helper::FindObjectsWithTag(*block, kSquareTag)) sq->transform().localScale = {1, 1, 0};
}

void GameController::resetMovingObject(bool sendBack) {
    eng::GameObject* dragged = DraggedObj.get();
    resetMovingBlocks(dragged);
    int slot = slotOf(dragged);
    if (slot >= 0 && sendBack) setBlockInStartingLocation(dragged, slot);
}

void GameController::clearBlockLocationForPlacedObject(eng::GameObject* block) {
    std::erase_if(blockLocation, [block](const TrayEntry& e) { return e.block.get() == block; });
}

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
    isFlashCancelled = true;
}

void GameController::restartTweenBLocks() {
    FlashTimer = 0;
    isFlashCancelled = false;
}

// ---- preview --------------------------------------------------------------------------------

std::int32_t GameController::setSpaceForBlocks(bool addObjectValue) {
    eng::GameObject* dragged = DraggedObj.get();
    eng::Tilemap* board = emptyTiles.get();
    isObjectWithinBounds = false;
    if (addObjectValue) placed_ = {};
    if (!dragged || !board) return 0;
    std::vector<eng::Vec3i> cells;
    bool scanned = true;
    for (auto* sq : Helper::FindObjectsWithTag(*dragged, kSquareTag)) {
        eng::Vec3i cell = board->worldToCell(sq->transform().position());
        if (!board->hasTile(cell)) {
            scanned = false;
            break;
        }
        auto it = TilesDictionary.find(cell);
        if (it != TilesDictionary.end() && !rule_.isEmpty(it->second->Index)) {
            scanned = false;
            break;
        }
        cells.push_back(cell);
    }
    if (scanned) {
        isObjectWithinBounds = true;
        objectCanBePlaced = true;
        for (const auto& c : cells) paintCell(c, highlightColor);
        canMakeALineOrMore(cells);
    }
    std::int32_t result = 0;
    if (addObjectValue) {
        for (const auto& c : cells) paintCell(c, highlightColor);
        if (auto* a = attributesOf(dragged)) result = a->count;
        placed_ = rule_.place(indicesOf(cells), result);
        for (auto t : placed_.filled) {
            WorldTile* tile = tileAt(t.x, t.y);
            if (!tile) continue;
            tile->toggleTileObject(true);
            if (auto* obj = tile->tileObject.get()) obj->transform().setPosition(board->cellToWorld(tile->LocalPlace));
        }
        currentTotalBlocks -= 1;
        resetMovingObject(false);
        dragged->transform().setPosition({0, 0, 1});
    }
    if (!isObjectWithinBounds) clearTileObjects(true);
    return result;
}

void GameController::canMakeALineOrMore(const std::vector<eng::Vec3i>& cellObjects) {
    LineStartLocationForEffect = {0, 0};
    clearTileObjects(false);
    const std::vector<eng::Vec2i> landing = indicesOf(cellObjects);
    // The ripple of a clear starts at the last landing tile.
    if (!landing.empty())
        LineStartLocationForEffect = {static_cast<float>(landing.back().x), static_cast<float>(landing.back().y)};
    const std::vector<BoardRule::Line> lines = rule_.preview(landing);
    std::vector<eng::GameObject*> squares = resetColorIncurrentObject(DraggedObj.get());
    std::vector<eng::Vec3i> squareCells;
    if (auto* board = emptyTiles.get())
        for (auto* sq : squares) squareCells.push_back(board->worldToCell(sq->transform().position()));
    auto light = [&](WorldTile* tile) {
        if (!tile) return;
        if (auto* r = firstSprite(tile->tileObject.get())) r->sprite = ShineSprite;
        if (auto* h = glowOf(*tile)) h->StarSystem();
        tile->IsHighlight = true;
        for (std::size_t k = 0; k < squares.size(); ++k)
            if (squareCells[k] == tile->LocalPlace)
                if (auto* r = squares[k]->getComponent<eng::SpriteRenderer>()) r->sprite = ShineSprite;
    };
    for (const BoardRule::Line& line : lines)
        for (auto t : rule_.tilesOf(line)) light(tileAt(t.x, t.y));
    checkIfparticlesCanPlay();
}

void GameController::clearTileObjects(bool clearAnimations) {
    for (const auto& row : tileMap)
        for (const auto& tile : row) {
            if (!tile) continue;
            if (auto* r = firstSprite(tile->tileObject.get())) {
                r->color = eng::Color::white();
                r->sprite = Yellow;
            }
            tile->IsHighlight = false;
            if (clearAnimations) stopGlow(*tile);
        }
}

void GameController::clearTileColors(eng::Color theColor) {
    eng::Tilemap* board = emptyTiles.get();
    if (!board) return;
    eng::BoundsInt b = board->cellBounds();
    for (int x = b.min().x; x < b.max().x; ++x)
        for (int y = b.min().y; y < b.max().y; ++y)
            if (board->hasTile({x, y, 0})) paintCell({x, y, 0}, theColor);
}

std::vector<eng::GameObject*> GameController::resetColorIncurrentObject(eng::GameObject* parentObject) {
    if (!parentObject) return {};
    auto squares = Helper::FindObjectsWithTag(*parentObject, kSquareTag);
    for (auto* sq : squares)
        if (auto* r = sq->getComponent<eng::SpriteRenderer>()) {
            r->color = eng::Color::white();
            r->sprite = Yellow;
        }
    return squares;
}

std::vector<eng::GameObject*> GameController::resetColorIncurrentObject() {
    return resetColorIncurrentObject(DraggedObj.get());
}

void GameController::checkIfparticlesCanPlay() {
    for (const auto& row : tileMap)
        for (const auto& tile : row)
            if (tile && !tile->IsHighlight) stopGlow(*tile);
}

// ---- placing, clearing and scoring ----------------------------------------------------------

void GameController::UpdateScoreAndClearTiles(eng::GameObject* go) {
    if (!go) return;
    eng::Bounds b = getObjectBounds(*go);
    setSpaceForBlocks(true);
    clearTileColors(newColor);
    clearLines();
    // The rule scored the drop when it placed the block: its squares and the lines it completed.
    const int increment = placed_.points;
    if (increment < 1) return;
    IncrementScore(increment, !placed_.completed.empty());
    showLocalScore({}, b, increment);
}

void GameController::burstAt(const WorldTile& tile, float delay) {
    eng::Vec3 centre = cellCentre(tile.LocalPlace);
    startTask(particleShow({centre.x, centre.y, 0}, delay));
}

std::int32_t GameController::clearLines() {
    const std::vector<BoardRule::Line> lines = rule_.clearFullLines();
    for (const BoardRule::Line& line : lines) {
        // The bursts run outwards from the last landing tile, faster along a column than a row.
        const float from = line.column ? LineStartLocationForEffect.y : LineStartLocationForEffect.x;
        const float step = line.column ? 0.02f : 0.03f;
        const std::vector<eng::Vec2i> tiles = rule_.tilesOf(line);
        for (std::size_t j = 0; j < tiles.size(); ++j) {
            WorldTile* tile = tileAt(tiles[j].x, tiles[j].y);
            if (!tile) continue;
            tile->IsHighlight = false;
            stopGlow(*tile);
            tile->toggleTileObject(false);
            burstAt(*tile, std::abs(from - static_cast<float>(j)) * step);
        }
    }
    const int count = static_cast<int>(lines.size());
    totalLinesCleared += count;
    tweenMoreLines(count);
    if (count > 0) playSound("line");
    return rule_.points(0, lines.size());
}

void GameController::tweenMoreLines(int moreThanOneLine) {
    if (moreThanOneLine <= 1) return;
    if (auto* gm = GM.get())
        if (auto* ui = gm->manager.get()) ui->SetFantasticLabel();
}

void GameController::IncrementScore(int increment, bool hasClearedLines) {
    if (increment == 0) return;
    int last = currentScore;
    currentScore = last + increment;
    UIManager* ui = GM ? GM->manager.get() : nullptr;
    if (ui) ui->SetScoreLabel(last, currentScore, true, hasClearedLines);
    if (currentScore > highScore) {
        highScore = currentScore;
        if (auto* star = HighStar.get(); star && !star->activeSelf()) {
            star->setActive(true);
            if (auto* ps = star->getComponentInChildren<eng::ParticleSystem>(true); ps && ps->isStopped())
                ps->play(true);
        }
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

eng::Task GameController::particleShow(eng::Vec3 position, float seconds) {
    co_await eng::WaitSeconds{seconds};
    AddParticlesAtLocation(position);
}

eng::Task GameController::particleStop(eng::Ref<eng::GameObject> parts) {
    co_await eng::WaitSeconds{0.9};
    if (eng::GameObject* go = parts.get()) {
        if (auto* ps = go->getComponentInChildren<eng::ParticleSystem>(true)) ps->stop(true);
        go->setActive(false);
    }
}

std::int32_t GameController::clearSomeLines(eng::GameObject*, const std::vector<eng::Vec3i>& cells, bool wipeAll) {
    clearTileColors(newColor);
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
    const std::vector<eng::Vec2i> cleared = rule_.clearTiles(indicesOf(cells));
    for (auto t : cleared)
        if (WorldTile* tile = tileAt(t.x, t.y)) {
            tile->toggleTileObject(false);
            burstAt(*tile, random.value() / 7.0f);
        }
    return static_cast<std::int32_t>(cleared.size());
}

// ---- block geometry and the tray ------------------------------------------------------------

std::vector<eng::Vec3i> GameController::getBlockCoords(const eng::GameObject& block) const {
    std::vector<eng::Vec3i> coords;
    for (auto* sq : Helper::FindObjectsWithTag(block, kSquareTag)) {
        const eng::Vec3 p = sq->transform().localPosition;
        coords.push_back({static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)),
                          static_cast<int>(std::lround(p.z))});
    }
    return coords;
}

eng::Bounds GameController::getObjectBounds(const eng::GameObject& block) const { return eng::drawnBounds(block); }

std::optional<eng::Vec3> GameController::trayLocalPosition(const eng::Bounds& D, const eng::Bounds& B, float s,
                                                           int slot) {
    const float wB = B.size().x, hB = B.size().y, wD = D.size().x;
    const float y = D.center.y + hB / 2 - s / 2;
    switch (slot) {
        case 0: return eng::Vec3{D.center.x - wB / 2 + s / 2, y, 0};
        case 1: return eng::Vec3{D.center.x - wD / 2 + 0.5f, y, 0};
        case 2: return eng::Vec3{D.center.x + wD / 2 - wB, y, 0};
        default: return std::nullopt;
    }
}

void GameController::setBlockInStartingLocation(eng::GameObject* block, int i) {
    if (!block) return;
    const float s = dropSectionScale;
    block->transform().localScale = {s, s, 1};
    block->setActive(true);
    eng::Bounds B = getObjectBounds(*block);
    auto local = trayLocalPosition(dropBounds, B, s, i);
    eng::Tilemap* tray = dropSection.get();
    if (local && tray) block->transform().setPosition(tray->localToWorld(*local));
}

// ---- fit test -------------------------------------------------------------------------------

WorldTile* GameController::tileAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= static_cast<int>(tileMap.size())) return nullptr;
    const auto& col = tileMap[static_cast<std::size_t>(x)];
    if (y >= static_cast<int>(col.size())) return nullptr;
    return col[static_cast<std::size_t>(y)].get();
}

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

bool GameController::checkIfBlocksFit() {
    if (blockLocation.empty()) return false;
    std::vector<BlockCoords> shapes;
    for (const auto& e : blockLocation) {
        const eng::GameObject* block = e.block.get();
        shapes.push_back(block ? getBlockCoords(*block) : BlockCoords{});
    }
    FitGrid::FitResult result = rule_.grid().checkIfBlocksFit(shapes);
    if (result.allFit) return true;
    for (std::size_t k = 0; k < blockLocation.size() && k < result.single.size(); ++k)
        makeObjectClickable(blockLocation[k].slot, result.single[k]);
    return false;
}

bool GameController::checkSingleFit(int startX, int startY, int index, int maxIndex,
                                    const std::vector<BlockCoords>& objectCoords) {
    return rule_.grid().checkSingleFit(startX, startY, index, maxIndex, objectCoords);
}

void GameController::makeObjectClickable(int i, bool isClickable) {
    for (const auto& e : blockLocation) {
        if (e.slot != i) continue;
        eng::GameObject* block = e.block.get();
        if (!block) continue;
        if (auto* a = attributesOf(block)) a->IsClickable(isClickable);
        for (auto* sq : Helper::FindObjectsWithTag(*block, kSquareTag))
            if (auto* r = sq->getComponent<eng::SpriteRenderer>()) {
                r->color = eng::Color::white();
                r->sprite = Yellow;
                if (!isClickable) r->color = disabledColor;
            }
    }
}

void GameController::clearUnclickableObjects() {
    for (const auto& e : blockLocation) {
        eng::GameObject* block = e.block.get();
        if (!block) continue;
        if (auto* a = attributesOf(block)) a->IsClickable(true);
        resetColorIncurrentObject(block);
    }
}

void GameController::clearDirtyFlags() { rule_.grid().clearDirtyFlags(); }

void GameController::makeBoardDirty() { rule_.grid().makeBoardDirty(); }

// ---- dealing --------------------------------------------------------------------------------

bool GameController::loadMoreBlocks() {
    if (currentTotalBlocks != 0 || isGameOver) return false;
    JsonProbs* probs = bp.get();
    auto* pool = ObjectPooler::SharedInstance.get();
    // Without checked tables or a pool there is nothing sound to deal; the start reports why.
    if (!probs || !probs->loaded() || !pool) return false;
    blockLocation.clear();
    std::vector<int> hand = checkBlocks(currentScore);
    for (int i = 0; i < totalBlocksAllowed && static_cast<std::size_t>(i) < hand.size(); ++i) {
        eng::GameObject* block = pool->GetPooledObject(BlockShapes::blockName(hand[static_cast<std::size_t>(i)]));
        if (!block) continue;
        resetColorIncurrentObject(block);
        if (auto* a = attributesOf(block)) a->IsClickable(true);
        blockLocation.push_back({eng::Ref<eng::GameObject>(block), i});
        setBlockInStartingLocation(block, i);
        currentTotalBlocks += 1;
        playSound("initBlocks");
    }
    checkIfBlocksFit();
    isFlashCancelled = false;
    FlashTimer = 0;
    keepGame();
    return false;
}

std::vector<int> GameController::checkBlocks(int score) {
    JsonProbs* probs = bp.get();
    if (!probs) return {};
    ControllerSource source(*this, *probs, score);
    return HandDealer::checkBlocks(rule_.grid(), source, eng::engine().random(), randomValueForBlocks);
}

std::vector<int> GameController::getBlocksIfEmptyBoard(int score) {
    JsonProbs* probs = bp.get();
    if (!probs) return {};
    ControllerSource source(*this, *probs, score);
    return HandDealer::getBlocksIfEmptyBoard(TotalBoardSize, source);
}

std::optional<HVGapSize> GameController::findGaps() {
    return GapAnalysis::findGaps(rule_.grid(), eng::engine().random());
}

void GameController::addLineGaps(std::vector<HVGapSize>& lineGaps, bool isVertical) {
    GapAnalysis::addLineGaps(rule_.grid(), lineGaps, isVertical);
}

int GameController::findABlockThatFits(const HVGapSize& gap, const std::vector<int>& blockIds, int coordIndex) {
    JsonProbs* probs = bp.get();
    if (!probs) return blockIds.empty() ? 0 : blockIds[0];
    ControllerSource source(*this, *probs, currentScore);
    return HandDealer::findABlockThatFits(rule_.grid(), gap, blockIds, coordIndex, source);
}

bool GameController::doCoordsFitAtPosition(int sx, int sy, const HVGapSize& line,
                                           const std::vector<eng::Vec3i>& objectCoords) {
    return GapAnalysis::doCoordsFitAtPosition(rule_.grid(), sx, sy, line, objectCoords);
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
    if (gm) gm->setGameOverVars(currentScore, highScore, funStar.get());
    // Only now that the record holds the result: a kill in between leaves a kept game that the
    // next start recognises as counted (see GameKeeper::load).
    if (gm)
        if (GameKeeper* keeper = gm->keeper.get()) keeper->forget();
    if (auto* star = HighStar.get()) {
        star->setActive(false);
        if (auto* ps = star->getComponentInChildren<eng::ParticleSystem>(true)) ps->stop(true);
    }
    return true;
}

// ---- read-only views ------------------------------------------------------------------------

std::vector<GameController::TrayBlockInfo> GameController::trayBlocks() const {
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

bool GameController::tileIsEmpty(int x, int y) const { return rule_.isEmpty({x, y}); }

eng::Vec3 GameController::cellCentre(eng::Vec3i cell) const {
    eng::Tilemap* board = emptyTiles.get();
    eng::Vec3 corner = board ? board->cellToWorld(cell) : eng::Vec3{float(cell.x), float(cell.y), 0};
    return corner + eng::Vec3{0.5f, 0.5f, 0};
}

eng::Vec3 GameController::tileCentre(int x, int y) const {
    if (const WorldTile* t = tileAt(x, y)) return cellCentre(t->LocalPlace);
    // Off the board: where that tile would be, on the board's own grid.
    eng::Tilemap* board = emptyTiles.get();
    const eng::Vec3i origin = board ? board->origin() : eng::Vec3i{};
    return cellCentre({origin.x + x, origin.y + y, 0});
}

void GameController::paintCell(eng::Vec3i cell, eng::Color color) {
    eng::Tilemap* board = emptyTiles.get();
    if (!board) return;
    board->setTileFlags(cell, eng::TileFlags::None);
    board->setColor(cell, color);
    if (auto it = TilesDictionary.find(cell); it != TilesDictionary.end()) it->second->CurrentColor = color;
}

void GameController::playSound(const std::string& name) {
    if (auto* gm = GM.get())
        if (auto* audio = gm->audioManager.get()) audio->Play(name);
}

}  // namespace tess
