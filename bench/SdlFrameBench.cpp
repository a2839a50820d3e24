// Drawing one game frame at 540 x 960 through the SDL backend: the frame of a block held over
// an almost full row, as the headless game recorded it, presented again and again with no
// frame cap. Needs a display (xvfb-run); SDL_RENDER_DRIVER picks the renderer, and the
// benchmark asks for SDL's software renderer when it is not set.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "BenchGame.h"
#include "backends/sdl/SdlBackend.h"

namespace tess::bench {
namespace {

void BM_SdlDrawGameFrame(benchmark::State& state) {
    setenv("SDL_RENDER_DRIVER", "software", 0);
    // The game stays up: the frame's items point at its sprites.
    BenchGame g(true, {540, 960});
    eng::Vec2 finger;
    std::string why;
    if (!g.error().empty() || !holdOverAlmostFullRow(g, finger, why)) {
        state.SkipWithError((g.error().empty() ? why : g.error()).c_str());
        return;
    }
    eng::DrawList frame = g.headless().lastFrame();  // the window keeps no record: presented as it is
    eng::SdlBackend::Options o;
    o.width = 540;
    o.height = 960;
    o.vsync = false;
    o.maxFps = 0;
    o.audio = false;
    o.skipUnchanged = false;  // the same list every time, drawn every time
    auto sdl = eng::SdlBackend::create(o, &why);
    if (!sdl) {
        state.SkipWithError(why.c_str());
        return;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdl->renderer(), &info) == 0) state.SetLabel(info.name);
    eng::FrameInput input;
    // The first frame paints and uploads the art and the texts; the game pays that once.
    sdl->beginFrame(input);
    sdl->present(frame);
    double draw = 0, present = 0;
    for (auto _ : state) {
        input.pointer.clear();
        sdl->beginFrame(input);
        sdl->present(frame);
        draw += sdl->lastFrameTimes().draw;
        present += sdl->lastFrameTimes().present;
    }
    state.counters["draw_items"] = static_cast<double>(frame.items.size());
    // Wall milliseconds per frame: drawing into the window's buffer, and handing the finished
    // picture to the X server.
    double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["draw_ms"] = 1000 * draw / n;
    state.counters["present_ms"] = 1000 * present / n;
}
BENCHMARK(BM_SdlDrawGameFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace tess::bench
