// The board controller of the game screen: board model, dragging, the drop as a move, dealing.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Task.h"
#include "engine/tilemap/Tilemap.h"
#include "game/blocks/FitGrid.h"
#include "game/blocks/GapAnalysis.h"
#include "game/blocks/HVGapSize.h"
#include "game/board/BlockTray.h"
#include "game/board/BoardLook.h"
#include "game/board/BoardRule.h"
#include "game/board/ContinuedGame.h"
#include "game/board/PlayedMove.h"
#include "game/board/TileMaps.h"
#include "game/board/WorldTile.h"
#include "game/prefs/KeptGame.h"

namespace tess {

class GameContext;
class JsonProbs;
struct JsonPrefs;

class GameController : public eng::Cloneable<GameController> {
public:
    // One block of the tray and its slot; the tray lists its entries in slot order.
    struct TrayEntry {
        eng::Ref<eng::GameObject> block;
        std::int32_t slot = 0;
    };
    // What the script runner and the bot read of a tray block.
    struct TrayBlockInfo {
        int slot = 0;
        int kind = 0;
        bool clickable = false;
        std::vector<eng::Vec3i> coords;
        eng::Vec3 origin;  // world position of the block's origin (centre of its top-left cell)
    };

    static inline float MAX_FLASH_TIMER = 25.0f;
    static eng::Ref<GameController> SharedInstance;

    std::int32_t currentScore = 0;
    std::int32_t highScore = 0;
    float randomValueForBlocks = 0.5f;         // scene
    std::vector<TileMaps> TileMapsInfo;        // scene; only element 0 is used
    const eng::Sprite* Yellow = nullptr;       // scene
    const eng::Sprite* ShineSprite = nullptr;  // scene
    std::int32_t totalBlocksAllowed = 3;
    std::int32_t currentTotalBlocks = 0;
    bool isGameOver = false;
    std::int32_t TotalBoardSize = 8;
    eng::Vec2 LineStartLocationForEffect;
    bool StartAnimationisFinished = false;
    std::map<eng::Vec3i, std::shared_ptr<WorldTile>> TilesDictionary;
    std::vector<TrayEntry> blockLocation;
    float dropSectionScale = 0.4f;
    eng::Bounds dropBounds;
    eng::Ref<eng::GameObject> DraggedObj;
    bool isObjectWithinBounds = false;
    bool objectCanBePlaced = false;
    eng::Color newColor{0.9820799f, 0.6273585f, 1.0f, 0.01f};  // scene
    eng::Color highlightColor{0.6627f, 0.321f, 0.278f, 1.0f};  // scene
    eng::Color disabledColor{0.992f, 0.784f, 0.262f, 0.18f};   // scene
    eng::Color transparentColor{1.0f, 1.0f, 1.0f, 0.01f};      // scene
    // tileMap[x][y], x the first index (to the right), y the second (upwards).
    std::vector<std::vector<std::shared_ptr<WorldTile>>> tileMap;
    eng::Ref<JsonProbs> bp;
    eng::Ref<eng::Tilemap> emptyTiles;
    eng::Ref<eng::Tilemap> dropSection;
    eng::Ref<eng::Tilemap> destructionMap;
    eng::Ref<eng::GameObject> boardGrid;
    eng::Ref<eng::GameObject> blockToInstantiate;  // scene
    eng::Ref<eng::GameObject> shinyParticles;      // scene
    float FlashTimer = 0;
    bool isFlashCancelled = true;
    eng::Ref<eng::Camera> currentCamera;
    eng::Ref<GameContext> GM;
    eng::Ref<eng::GameObject> funStar;   // scene, optional
    eng::Ref<eng::GameObject> HighStar;  // scene

    // Lines cleared so far in this game (a crossing counts as two lines).
    std::int32_t totalLinesCleared = 0;

    // Lifecycle.
    // Runs when the controller's object is first shown: keeps a single live controller.
    void onCreate() override;
    // Runs once when the scene starts: builds the board. Must not deal.
    void onStart() override;
    // Runs once per frame: gates, end check, deal, hint pulse, then the finger.
    void onFrame() override;
    // Runs when the board is hidden (another screen comes up): a block being dragged goes back.
    void onHide() override;
    // Runs when the controller's object is destroyed (or its scene unloads): the object goes
    // inactive, so nothing on it runs on as the board of a game that is gone. Releases nothing.
    void onDestroy() override;

    // Board model and set-up.
    void StartGame();
    void AssignBoards(const JsonPrefs& jsonPrefs);
    // The board's rule: occupancy, and what a move would do (a search over moves asks it too).
    const BoardRule& boardRule() const { return rule_; }

    // Dragging.
    void setDraggedObjPosition();
    void shrinkMovingBlocks(eng::GameObject* block);
    void resetMovingBlocks(eng::GameObject* block);
    void resetMovingObject(bool sendBack);
    void clearBlockLocationForPlacedObject(eng::GameObject* block);
    void tweenBlocks();
    void cancelTweens();
    // Restarts the hint timer: after every deal and release.
    void restartTweenBLocks() {
        FlashTimer = 0;
        isFlashCancelled = false;
    }
    // Ends the drag under way: a release (mayPlace) drops the block where the last preview
    // allowed it; any other end, or a release elsewhere, sends it back to its tray slot with
    // the preview cleared. Then the fit marks are recomputed and the hint timer restarts.
    void releaseDraggedObj(bool mayPlace);

    // The drop as a move: the block, by its shape, with its origin on the tile under the block's
    // own position (the centre of the top-left cell of its box). Nothing without a board.
    std::optional<BoardRule::Move> moveOf(const eng::GameObject& block) const;

    // Preview: what the dragged block's move would do, shown (landing cells, the lines it would
    // complete lit); sets isObjectWithinBounds and objectCanBePlaced when it fits.
    BoardRule::Outcome setSpaceForBlocks();
    // Lights the lines the previewed move would complete, and the dragged block's squares on them.
    void canMakeALineOrMore(const BoardRule::Outcome& preview);
    void clearTileObjects(bool clearAnimations) { BoardLook::quietTiles(*this, clearAnimations); }
    void clearTileColors(eng::Color theColor) { BoardLook::paintAllCells(*this, theColor); }
    std::vector<eng::GameObject*> resetColorIncurrentObject(eng::GameObject* parentObject);
    void checkIfparticlesCanPlay() { BoardLook::stopIdleGlows(*this); }

    // Placing, clearing, scoring: the drop step makes the dragged block's move on the rule and
    // shows what it did.
    void UpdateScoreAndClearTiles(eng::GameObject* go);
    // Shows the lines a move emptied (the rule has emptied them): bursts rippling out from the
    // last landing tile, the praise for two or more, "line". Answers N per line.
    std::int32_t clearLines(const std::vector<BoardRule::Line>& cleared);
    void tweenMoreLines(int moreThanOneLine);
    void IncrementScore(int increment, bool hasClearedLines);
    void showLocalScore(eng::Vec3 position, const eng::Bounds& b, int increment);
    void AddParticlesAtLocation(eng::Vec3 position);
    eng::Task particleShow(eng::Vec3 position, float seconds);
    eng::Task particleStop(eng::Ref<eng::GameObject> parts);

    // The high-score star comes up, its particles playing, unless it is up already.
    void showHighStar();

    // Blocks and the tray.
    std::vector<eng::Vec3i> getBlockCoords(const eng::GameObject& block) const { return BlockTray::shapeOf(block); }
    eng::Bounds getObjectBounds(const eng::GameObject& block) const;
    void setBlockInStartingLocation(eng::GameObject* block, int i) {
        if (block) BlockTray::layIn(*this, *block, i);
    }
    // The tray point (in the tray map's own coordinates) of a block's origin in slot `slot`:
    // D the tray bounds, B the block's bounds at tray scale s. Nothing for another slot.
    static std::optional<eng::Vec3> trayLocalPosition(const eng::Bounds& D, const eng::Bounds& B, float s, int slot) {
        return BlockTray::localPosition(D, B, s, slot);
    }
    // A pooled block of `kind` into slot `slot`, as a deal lays it out; false when the pool has none.
    bool putInTray(int kind, int slot) { return BlockTray::deal(*this, kind, slot); }
    // Shows the tile objects of the given tiles, squares lying on them.
    void showSquaresOn(const std::vector<eng::Vec2i>& tiles);

    // Fit test and playable marking.
    bool checkIfBlocksFit() { return BlockTray::markFits(*this, rule_.grid()); }
    void makeObjectClickable(int i, bool clickable) { BlockTray::markPlayable(*this, i, clickable); }
    void clearUnclickableObjects() { BlockTray::allPlayable(*this); }

    // Dealing.
    bool loadMoreBlocks();
    std::vector<int> checkBlocks(int score);

    // The moves of the game under way (or just ended), from its start on this board: what a
    // review weighs. A continued game's list begins where it was taken up.
    const std::vector<PlayedMove>& playedMoves() const { return playedMoves_; }

    // A hint was shown in this game: its score screen says so (the start of a board counts
    // again from 0). The dealer never reads it.
    void countHint();

    // End of the game.
    bool checkGameOver();

    // The game as it stands, for keeping between runs.
    KeptGame keptGame() const { return ContinuedGame::of(*this); }

    // Read-only views for the script runner and the bot.
    std::vector<TrayBlockInfo> trayBlocks() const;
    bool tileIsEmpty(int x, int y) const { return rule_.isEmpty({x, y}); }
    // The tile record at index (x, y), or null off the board; for the moment of the call.
    WorldTile* tileAt(int x, int y) const;
    // The lines printTileMap writes, the two-space line first.
    std::vector<std::string> tileMapLines() const;
    // World centre of the tile with index (x, y); off the board, where that tile would be.
    eng::Vec3 tileCentre(int x, int y) const;
    // World centre of a cell of the board's tile map.
    eng::Vec3 cellCentre(eng::Vec3i cell) const;

    // The board's operations that nothing in the game calls today. They are kept so that the
    // board answers to its whole known set of operations under their known names: the steps of
    // the fit test and of the dealer one at a time on this board (the game runs them inside
    // FitGrid, HandDealer and GapAnalysis), the accessors and the dump for a debugger or a tool,
    // and clearing given cells or the whole board with bursts, which board tools are to call.
    std::vector<std::vector<std::shared_ptr<WorldTile>>>& getTileMap() { return tileMap; }
    eng::Tilemap* getDestructionMap() const { return destructionMap.get(); }
    void printTileMap() const;
    static int CompareComp(const HVGapSize& x, const HVGapSize& y, int boardSize) {
        return GapAnalysis::CompareComp(x, y, boardSize);
    }
    std::vector<eng::GameObject*> resetColorIncurrentObject() { return resetColorIncurrentObject(DraggedObj.get()); }
    std::int32_t clearSomeLines(eng::GameObject* go, const std::vector<eng::Vec3i>& cells, bool wipeAll);
    bool checkSingleFit(int startX, int startY, int index, int maxIndex, const std::vector<BlockCoords>& objectCoords) {
        return rule_.grid().checkSingleFit(startX, startY, index, maxIndex, objectCoords);
    }
    void clearDirtyFlags() { rule_.grid().clearDirtyFlags(); }
    void makeBoardDirty() { rule_.grid().makeBoardDirty(); }
    std::vector<int> getBlocksIfEmptyBoard(int score);
    std::optional<HVGapSize> findGaps();
    void addLineGaps(std::vector<HVGapSize>& lineGaps, bool isVertical) {
        GapAnalysis::addLineGaps(rule_.grid(), lineGaps, isVertical);
    }
    int findABlockThatFits(const HVGapSize& gap, const std::vector<int>& blockIds, int coordIndex);
    bool doCoordsFitAtPosition(int sx, int sy, const HVGapSize& line, const std::vector<eng::Vec3i>& objectCoords) {
        return GapAnalysis::doCoordsFitAtPosition(rule_.grid(), sx, sy, line, objectCoords);
    }

private:
    // The tile indices of the given board cells that have a tile, in order.
    std::vector<eng::Vec2i> indicesOf(const std::vector<eng::Vec3i>& cells) const;
    int slotOf(const eng::GameObject* block) const;
    void playSound(const std::string& name);
    void burstAt(const WorldTile& tile, float delay);
    // Set-up, by job: the game's own state anew (the game-over flag as the application has
    // it), and whether the board's start animation is still to run.
    void resetGameState(bool gameOver);
    void readStartAnimation();
    // The frame step's handling of the finger, and the press that may pick a block up.
    void followFinger(bool dragging);
    void pickUp();
    // The drop: the block's move made on the rule, the squares shown where it landed, the block
    // parked; answers what the move did.
    BoardRule::Outcome placeBlock(eng::GameObject& block, const BoardRule::Move& move);
    // Writes the game to its file after a drop or a deal.
    void keepGame();
    // The score and high-score labels for the game as it stands, without animation.
    void showScoreLabels();

    // What lies on the board; the tile records see its cells. Made anew with the board.
    BoardRule rule_;
    bool duplicate_ = false;
    // A kept game taken up at the start, until it is laid out.
    ContinuedGame continuing_;
    // A continued game's score goes up on the board's first frame: starting a game clears the
    // labels right after the board is shown, which would leave 0 on show until the next move.
    bool labelsOwed_ = false;
    std::vector<PlayedMove> playedMoves_;
};

}  // namespace tess
