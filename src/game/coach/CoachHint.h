// The hint on the game screen: the coach's next move shown as a pulsing tray block and a ghost
// of it standing on the tiles it would take.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "game/coach/Coach.h"

namespace tess {

class GameController;

// The dealer never learns of a hint: showing one reads the board and the tray and changes
// neither. The ghost and the pulse go as soon as the player picks up a block (any block), the
// board changes, the game ends or the screen goes.
class CoachHint : public eng::Cloneable<CoachHint> {
public:
    eng::Ref<GameController> board;      // scene
    const eng::Sprite* square = nullptr;  // scene: what the ghost's squares look like
    eng::Color ghostColor{1, 1, 1, 0.45f};
    int ghostOrder = 7;  // over the empty tiles and the squares laid, under the dragged block

    // Runs once when the scene starts: makes the ghost's squares, hidden. Must not read the board.
    void onStart() override;
    // Every frame while a hint shows: the block's pulse and the ghost's glow; ends the hint when
    // a block is picked up, the board or the tray changes, or the game is over.
    void onFrame() override;
    // The screen goes: so does the hint.
    void onHide() override { hide(); }

    // Shows the coach's next move and answers it; no move (slot -1) while nothing can be
    // played, and then nothing shows. A second press while one shows answers the same move.
    // Every hint shown counts for the game (the application manager's hintsTaken).
    CoachSolver::Move show();
    void hide();
    bool showing() const { return move_.valid(); }
    const CoachSolver::Move& move() const { return move_; }

    static constexpr int kGhostSquares = 5;  // the largest block's squares
    static constexpr float kPulsesPerSecond = 1.6f;
    static constexpr float kPulseScale = 0.12f;  // how much bigger the block grows at the peak

private:
    const Coach& coach();
    // What the hint was worked out from: the filled tiles and the tray's blocks.
    std::uint64_t snapshot() const;

    std::shared_ptr<const Coach> coach_;  // made on first use; it never changes, so copies share it
    CoachSolver::Move move_;
    eng::Ref<eng::GameObject> block_;  // the tray block the hint names
    eng::Vec3 blockScale_{1, 1, 1};    // its scale in the tray, given back when the hint goes
    std::array<eng::Ref<eng::GameObject>, kGhostSquares> ghost_{};
    std::uint64_t shownOn_ = 0;
    float time_ = 0;
};

}  // namespace tess
