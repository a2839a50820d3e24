// The hint's ghost and pulse, and when they go.
#include "game/coach/CoachHint.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/GameController.h"

namespace tess {

void CoachHint::onStart() {
    for (int i = 0; i < kGhostSquares; ++i) {
        eng::GameObject& sq = gameObject().addChild("GhostSquare" + std::to_string(i));
        sq.addComponent<eng::SpriteRenderer>(square, ghostColor, ghostOrder);
        sq.setActive(false);
        ghost_[static_cast<std::size_t>(i)] = eng::Ref<eng::GameObject>(&sq);
    }
}

const Coach& CoachHint::coach() {
    if (!coach_) coach_ = std::make_shared<const Coach>();
    return *coach_;
}

std::uint64_t CoachHint::snapshot() const {
    const GameController* gc = board.get();
    if (!gc) return 0;
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    for (int x = 0; x < gc->TotalBoardSize; ++x)
        for (int y = 0; y < gc->TotalBoardSize; ++y) mix(gc->tileIsEmpty(x, y) ? 1 : 2);
    for (const auto& b : gc->trayBlocks()) mix(static_cast<std::uint64_t>(b.slot * 64 + b.kind) * 2 + b.clickable);
    return h;
}

CoachSolver::Move CoachHint::show() {
    GameController* gc = board.get();
    if (!gc || gc->isGameOver || gc->DraggedObj) return {};
    if (showing() && shownOn_ == snapshot()) return move_;
    hide();
    const CoachSolver::Move m = coach().hint(*gc);
    if (!m.valid()) return {};
    GameController::TrayBlockInfo info;
    for (const auto& b : gc->trayBlocks())
        if (b.slot == m.slot) info = b;
    const BoardRule::Outcome landing = gc->boardRule().preview({info.coords, {m.x, m.y}});
    for (const auto& e : gc->blockLocation)
        if (e.slot == m.slot) block_ = e.block;
    if (!landing.fits || !block_) return {};

    move_ = m;
    shownOn_ = snapshot();
    time_ = 0;
    blockScale_ = block_->transform().localScale;
    for (std::size_t i = 0; i < ghost_.size(); ++i) {
        eng::GameObject* sq = ghost_[i].get();
        if (!sq) continue;
        const WorldTile* tile = i < landing.landing.size() ? gc->tileAt(landing.landing[i].x, landing.landing[i].y) : nullptr;
        sq->setActive(tile != nullptr);
        // A tile's world point is its lower-left corner; the square stands on its middle.
        if (tile) sq->transform().setPosition(tile->WorldLocation + eng::Vec3{0.5f, 0.5f, 0});
    }
    gc->countHint();
    return m;
}

void CoachHint::hide() {
    if (eng::GameObject* b = block_.get()) {
        // A block picked up is the drag's to scale; one left in the tray gets its size back.
        const GameController* gc = board.get();
        if (!gc || gc->DraggedObj.get() != b) b->transform().localScale = blockScale_;
    }
    block_ = {};
    move_ = {};
    for (auto& sq : ghost_)
        if (eng::GameObject* g = sq.get()) g->setActive(false);
}

void CoachHint::onFrame() {
    if (!showing()) return;
    const GameController* gc = board.get();
    if (!gc || gc->isGameOver || gc->DraggedObj || !block_ || snapshot() != shownOn_) {
        hide();
        return;
    }
    time_ += eng::engine().time().deltaTime();
    const float wave = 0.5f - 0.5f * std::cos(time_ * kPulsesPerSecond * 2 * std::numbers::pi_v<float>);
    const float grow = 1 + kPulseScale * wave;
    block_->transform().localScale = {blockScale_.x * grow, blockScale_.y * grow, blockScale_.z};
    for (auto& sq : ghost_)
        if (eng::GameObject* g = sq.get())
            if (auto* r = g->getComponent<eng::SpriteRenderer>())
                r->color.a = ghostColor.a * (0.7f + 0.3f * wave);
}

}  // namespace tess
