// tessarine in a browser page: the same game on the SDL backend, its frames driven by the browser.
// What the page needs of the window comes through the backend's presenter and input service.
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/GameDriver.h"
#include "app/HostLoop.h"
#include "app/ScriptArgs.h"
#include "app/ScriptCommands.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "game/blocks/Helper.h"
#include "game/board/GameController.h"
#include "game/flow/GameManagerSingleton.h"
#include "game/flow/GameManager_master.h"

namespace {

// The data folder: IndexedDB behind it, loaded by the page before main runs.
constexpr const char* kDataDir = "/data";

struct WebGame {
    std::unique_ptr<tess::GameApp> app;
    std::unique_ptr<tess::GameDriver> driver;
    // The run, as the native build's: the built-in player's steps (the same player and the
    // same lines, spread over the browser's frames), then the game's frames.
    std::unique_ptr<tess::HostLoop> host;
    bool ready = false;    // the page was told that the game takes input
    bool artMade = false;  // every picture is made (see frame)
    bool paused = false;   // the page was told that a game is paused (its sound waits for Resume)
    bool home = false;     // the page was told that the home screen shows, nothing over it
    bool storageFailing = false;  // the page's last write to IndexedDB failed
    std::string storeStamp;    // what the data folder's files looked like after the last save
    std::string answer;        // kept for the page to read after a call returns
    std::uint64_t frames = 0;  // browser frames run
};

WebGame* web = nullptr;

// Size, change time and file number of the saved files: a commit writes a new file and renames
// it over the old one, so any commit changes this.
std::string dataStamp() {
    std::string s;
    for (const char* f :
         {"/preferences.dat", "/game.dat", "/additions.dat", "/progress.dat", "/daily.dat", "/notifications.json"}) {
        struct stat st {};
        std::string path = std::string(kDataDir) + f;
        if (stat(path.c_str(), &st) == 0)
            s += std::to_string(st.st_ino) + ':' + std::to_string(st.st_size) + ':' + std::to_string(st.st_mtime) + ';';
        else
            s += "-;";
    }
    return s;
}

// The page learns once that the game takes input (the home screen's Play button shown).
void noteReady() {
    if (!web->ready && web->driver->controlShown("PlayButton")) {
        web->ready = true;
        EM_ASM({ Module.tessarineReady(); });
    }
}

// The page's writes to IndexedDB are where progress really lands: while they fail, the game
// shows its "could not be saved" line, as it does for a disk that refuses a save.
void followStorage() {
    bool failing = EM_ASM_INT({ return Module.tessarineStorageFailing | 0; }) != 0;
    if (failing == web->storageFailing) return;
    web->storageFailing = failing;
    eng::Services* services = web->app->engine().services();
    if (!services || !services->saveStatus) return;
    if (failing)
        services->saveStatus->failed("progress is not reaching the browser's storage; the page keeps it and tries again",
                                     "IndexedDB");
    else
        services->saveStatus->succeeded("IndexedDB");
}

void frame(void*) {
    tess::HostLoop& host = *web->host;
    if (host.autoplaying()) {
        // The built-in player plays faster than the screen shows: moves for up to 25 ms of each
        // browser frame (a game still plays visibly, at a lower frame rate), and the picture of
        // the last one. Its game does not depend on how its steps fall into browser frames.
        double start = emscripten_get_now();
        bool more = true;
        do {
            more = host.step();
            // The player taps Play in the step that shows it, which may be in the middle of
            // a browser frame.
            noteReady();
        } while (more && web->app->error().empty() && emscripten_get_now() - start < 25);
        if (!more) host.handOver();  // the page goes on as a game to play by hand
    } else {
        host.step();
    }
    if (++web->frames == 1) EM_ASM({ Module.tessarineFirstFrame = performance.now(); });
    if (!web->app->error().empty()) {
        std::fprintf(stderr, "tessarine: %s\n", web->app->error().c_str());
        EM_ASM({ Module.tessarineFailed(UTF8ToString($0)); }, web->app->error().c_str());
        emscripten_cancel_main_loop();
        return;
    }
    noteReady();
    // The pictures are painted on first use (a page has no threads to paint them ahead on): once
    // the home screen takes input, one more each frame, so that the first tap on Play seldom
    // waits for the game screen's.
    if (web->ready && !web->artMade) web->artMade = !web->app->backend().presenter().prepareNext();
    tess::GameDriver& d = *web->driver;
    tess::GameManagerSingleton* gm = d.manager();
    bool paused = gm && gm->currentPage == tess::GameManagerSingleton::GamePage::GAME_SCREEN && gm->isPaused &&
                  !gm->isGameOver;
    bool home = gm && gm->currentPage == tess::GameManagerSingleton::GamePage::MAIN_SCREEN && !gm->isSettingsOn &&
                !gm->isMenuOn;
    if (paused != web->paused || home != web->home) {
        web->paused = paused;
        web->home = home;
        EM_ASM({ Module.tessarineScreen($0, $1); }, home ? 1 : 0, paused ? 1 : 0);
    }
    followStorage();
    // Every save reaches IndexedDB at once: a phone may close the page at any moment.
    std::string stamp = dataStamp();
    if (stamp != web->storeStamp) {
        web->storeStamp = stamp;
        EM_ASM({ Module.tessarineSave(); });
    }
}

// A point of the game area (pixels, origin lower-left) as a point of the window, followed by
// the window's size: the page scales it to the canvas as the browser shows it.
std::string canvasPoint(eng::Vec2 screen) {
    const eng::Presenter& window = web->app->backend().presenter();
    eng::Vec2 w = window.toWindow(screen);
    eng::Vec2i size = window.windowSize();
    std::ostringstream s;
    s << w.x << ' ' << w.y << ' ' << size.x << ' ' << size.y;
    return s.str();
}

eng::Vec2 worldToScreen(eng::Vec3 world) {
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return {world.x, world.y};
    eng::Vec3 s = cam->worldToScreen(world);
    return {s.x, s.y};
}

eng::GameObject* trayBlock(int slot) {
    tess::GameController* gc = web->driver->board();
    if (!gc) return nullptr;
    for (auto& e : gc->blockLocation)
        if (e.slot == slot && e.block && e.block->activeInHierarchy()) return e.block.get();
    return nullptr;
}

// The height of a block as it is drawn while lifted: full size, its squares at 0.9. Measured by
// putting it in that shape for the moment of the measurement (nothing is drawn in between).
float liftedHeight(eng::GameObject& block) {
    std::vector<eng::GameObject*> squares = tess::Helper::FindObjectsWithTag(block, "SpriteBlock");
    std::vector<eng::Vec3> scales;
    for (auto* sq : squares) {
        scales.push_back(sq->transform().localScale);
        sq->transform().localScale = {0.9f, 0.9f, 0};
    }
    eng::Vec3 scale = block.transform().localScale;
    block.transform().localScale = {1, 1, 1};
    float h = eng::drawnBounds(block).size().y;
    block.transform().localScale = scale;
    for (std::size_t i = 0; i < squares.size(); ++i) squares[i]->transform().localScale = scales[i];
    return h;
}

// A game in play paused at once, as its pause button would (true when there was one).
bool pauseNow() {
    tess::GameManagerSingleton* gm = web->driver->manager();
    if (!gm || gm->currentPage != tess::GameManagerSingleton::GamePage::GAME_SCREEN || gm->isPaused || gm->isGameOver)
        return false;
    tess::GameManager_master* hub = gm->master.get();
    if (!hub) return false;
    hub->CallPauseLevelEvent();
    return true;
}

// The first shown of these controls tapped, as a finger on it would (false when none is shown).
bool tapFirstShown(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (!web->driver->controlShown(name)) continue;
        auto* button = dynamic_cast<eng::Button*>(web->app->engine().ui().findShownControl(name));
        if (button && button->interactable) {
            button->click();
            return true;
        }
    }
    return false;
}

const char* keep(std::string s) {
    web->answer = std::move(s);
    return web->answer.c_str();
}

}  // namespace

extern "C" {

// The script runner's read commands, from its own table, answered with the lines it prints
// (without "ok").
EMSCRIPTEN_KEEPALIVE const char* tess_query(const char* command) {
    if (!web || !web->driver) return keep("error the game has not started");
    const std::string line = command ? command : "";
    std::string_view name, rest;
    tess::ScriptCommands::split(line, name, rest);
    const tess::ScriptCommands::Command* c = tess::ScriptCommands::find(name);
    if (!c || c->kind != tess::ScriptCommands::Kind::Report)
        return keep("error unknown command '" + tess::ScriptArgs::excerpt(name) + "'\n");
    tess::ScriptArgs args(name, rest);
    tess::ScriptCommands::Context context{nullptr, web->app.get(), web->driver.get()};
    std::ostringstream out;
    c->run(context, args, out);
    if (!args.ok()) return keep("error " + args.error() + '\n');
    return keep(out.str());
}

// The centre of the shown control of that name ("" when none is shown).
EMSCRIPTEN_KEEPALIVE const char* tess_control_point(const char* name) {
    if (!web || !web->driver || !name || !web->driver->controlShown(name)) return keep("");
    eng::Selectable* c = web->app->engine().ui().findShownControl(name);
    if (!c) return keep("");
    return keep(canvasPoint(c->gameObject().transform().worldRect().center()));
}

// Where a finger picks up the block of a tray slot.
EMSCRIPTEN_KEEPALIVE const char* tess_tray_point(int slot) {
    eng::GameObject* block = web ? trayBlock(slot) : nullptr;
    if (!block) return keep("");
    eng::Vec3 grab = block->transform().position();
    if (auto* box = block->getComponent<eng::BoxCollider2D>()) grab = box->worldBounds().center;
    return keep(canvasPoint(worldToScreen(grab)));
}

// Where that finger must be let go for the block's top-left cell to land on tile (x, y).
EMSCRIPTEN_KEEPALIVE const char* tess_drop_point(int slot, int x, int y) {
    eng::GameObject* block = web ? trayBlock(slot) : nullptr;
    tess::GameController* gc = web ? web->driver->board() : nullptr;
    if (!block || !gc || x < 0 || y < 0 || x >= gc->TotalBoardSize || y >= gc->TotalBoardSize) return keep("");
    float lift = liftedHeight(*block) + 1;  // a lifted block floats its own height plus one unit above the finger
    eng::Vec3 target = gc->tileCentre(x, y);
    return keep(canvasPoint(worldToScreen({target.x, target.y - lift, 0})));
}

EMSCRIPTEN_KEEPALIVE int tess_ready() { return web && web->ready ? 1 : 0; }

// Browser frames run so far (frame rate measurements).
EMSCRIPTEN_KEEPALIVE double tess_frames() { return web ? static_cast<double>(web->frames) : 0; }

// The browser's back gesture, as a phone app takes its back key: a game in play pauses, an open
// panel closes, the score screen goes home. 1 when there was nothing to close (the home screen):
// the page may leave then.
EMSCRIPTEN_KEEPALIVE int tess_back() {
    if (!web || !web->driver || !web->ready) return 1;
    if (pauseNow()) return 0;
    return tapFirstShown({"SettingsCloseButton", "MenuCloseButton", "ResumeButton", "ScoreHomeButton"}) ? 0 : 1;
}

// The page hidden (1) or shown again (0). Hidden, a game in play pauses at once (no frame runs
// while hidden, so nothing queued for a frame would reach it) and no frame is drawn. Answers
// whether a game was paused.
EMSCRIPTEN_KEEPALIVE int tess_hidden(int hidden) {
    if (!web || !web->driver) return 0;
    if (!hidden) {
        emscripten_resume_main_loop();
        return 0;
    }
    bool paused = web->ready && pauseNow();
    emscripten_pause_main_loop();
    return paused ? 1 : 0;
}

// The page is being hidden: whatever changed is saved now.
EMSCRIPTEN_KEEPALIVE void tess_store_changed() {
    if (web) web->storeStamp = dataStamp();
}

}  // extern "C"

int main(int argc, char** argv) {
    web = new WebGame;
    // The page passes its address's query as the command line: ?autoplay&games=2&seed=3
    // becomes --autoplay --games 2 --seed 3. An address the game cannot read starts the game
    // as it would start with none, and says why on the console.
    tess::ParsedCommandLine parsed = tess::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.run) {
        std::fprintf(stderr, "tessarine: the address's options are not used: %s\n", parsed.text.c_str());
        parsed = tess::parseOptions({});
    }
    tess::CommandLine& cl = *parsed.run;
    tess::AppOptions options = cl.app;
    options.backend = "sdl";
    options.dataDir = kDataDir;  // the one folder that outlives the page
    // The browser calls each frame when the screen is due for one; a frame that waited for the
    // frame rate itself would only hold the page up.
    options.uncappedFrames = true;
    if (!cl.seedGiven) options.seed = static_cast<std::uint64_t>(emscripten_get_now());
    if (cl.autoplay) options.frameSeconds = 1.0 / 60.0;  // the built-in player's moves take fixed frames
    // The browser answers the device's language (the backend's platform service asks it); an
    // address that names one wins, as --locale does.
    setenv("TESSARINE_ASSETS", TESSARINE_WEB_ASSETS, 1);
    options.width = EM_ASM_INT({ return Module.canvas.clientWidth || window.innerWidth; });
    options.height = EM_ASM_INT({ return Module.canvas.clientHeight || window.innerHeight; });

    // A page runs until it is closed.
    cl.frames = -1;
    cl.quitWhenHome = false;
    web->app = std::make_unique<tess::GameApp>(options);
    web->host = std::make_unique<tess::HostLoop>(cl, *web->app, std::cout);
    std::string why;
    if (!web->host->start(&why)) {
        std::fprintf(stderr, "tessarine: %s\n", why.c_str());
        EM_ASM({ Module.tessarineFailed(UTF8ToString($0)); }, why.c_str());
        return 1;
    }
    if (std::string facts = web->app->backend().presenter().rendererFacts(); !facts.empty())
        std::printf("tessarine: drawing with %s\n", facts.c_str());
    web->driver = std::make_unique<tess::GameDriver>(*web->app);
    web->storeStamp = dataStamp();
    emscripten_set_main_loop_arg(frame, nullptr, 0, true);
    return 0;
}
