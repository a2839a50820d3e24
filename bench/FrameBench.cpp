// One frame of the game screen while a block is held over the board and its drop would clear
// a row: the preview, the line trackers and the glows are all live in every measured frame.
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "engine/physics/BoxCollider2D.h"

namespace tess::bench {

// Brings a game to the held-block position; answers the finger's world point, or an error.
// The chosen tray block goes with its origin on the first tile where it fits; every other
// tile of the row through its first square is filled, so that the drop completes that row.
bool holdOverAlmostFullRow(BenchGame& g, eng::Vec2& finger, std::string& why) {
    if (!g.toGameScreen()) {
        why = g.error();
        return false;
    }
    GameController& gc = g.board();
    const int n = gc.TotalBoardSize;
    for (const auto& block : gc.trayBlocks()) {
        if (!block.clickable || block.coords.empty()) continue;
        for (int ox = 0; ox < n; ++ox)
            for (int oy = 0; oy < n; ++oy) {
                bool inside = true;
                for (const auto& s : block.coords)
                    inside = inside && ox + s.x >= 0 && ox + s.x < n && oy + s.y >= 0 && oy + s.y < n;
                if (!inside) continue;
                const int row = oy + block.coords[0].y;
                for (int x = 0; x < n; ++x) {
                    bool covered = false;
                    for (const auto& s : block.coords) covered = covered || (ox + s.x == x && oy + s.y == row);
                    if (!covered && gc.tileIsEmpty(x, row)) g.fill(x, row);
                }
                // Press on the block, then hold it so that its origin floats over (ox, oy):
                // a lifted block rides its own height plus one unit above the finger.
                eng::GameObject* go = nullptr;
                for (auto& e : gc.blockLocation)
                    if (e.slot == block.slot) go = e.block.get();
                if (!go) continue;
                eng::Vec3 grab = go->transform().position();
                if (auto* box = go->getComponent<eng::BoxCollider2D>()) grab = box->worldBounds().center;
                g.driver().press({grab.x, grab.y});
                float h = gc.getObjectBounds(*go).size().y;
                eng::Vec3 target = gc.tileCentre(ox, oy);
                finger = {target.x, target.y - h - 1.0f};
                g.driver().move(finger);
                if (!gc.objectCanBePlaced || !gc.isObjectWithinBounds) {
                    why = "the held block shows no preview";
                    return false;
                }
                if (gc.boardRule().size() == 0) {
                    why = "no board rule";
                    return false;
                }
                return true;
            }
    }
    why = "no tray block fits the empty board";
    return false;
}

namespace {

// Tiles lit as part of a line about to clear.
int glowingTiles(const GameController& gc) {
    int on = 0;
    for (const auto& column : gc.tileMap)
        for (const auto& t : column)
            if (t && t->IsHighlight) ++on;
    return on;
}

// Arg 0: the draw list is recorded as in tests and scripts; 1: not built, as for the player.
void BM_DragFrameLineAboutToClear(benchmark::State& state) {
    BenchGame g(state.range(0) == 0);
    eng::Vec2 finger;
    std::string why;
    if (!g.error().empty() || !holdOverAlmostFullRow(g, finger, why)) {
        state.SkipWithError((g.error().empty() ? why : g.error()).c_str());
        return;
    }
    GameController& gc = g.board();
    const int glowsBefore = glowingTiles(gc);
    // Small moves back and forth inside the same tile keep the preview where it is.
    bool left = false;
    for (auto _ : state) {
        left = !left;
        g.driver().move({finger.x + (left ? -0.05f : 0.05f), finger.y});
    }
    state.counters["glows"] = glowingTiles(gc);
    state.counters["glows_at_start"] = glowsBefore;
    state.counters["preview"] = gc.objectCanBePlaced && gc.isObjectWithinBounds ? 1 : 0;
    if (state.range(0) == 0) state.counters["draw_items"] = static_cast<double>(g.headless().lastFrame().items.size());
}
BENCHMARK(BM_DragFrameLineAboutToClear)
    ->ArgName("no_draw_list")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace tess::bench
