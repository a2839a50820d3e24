// Finger-level play and read-outs for the script runner and the built-in player.
#include "app/GameDriver.h"

#include <sstream>

#include "app/StopSignal.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/board/GameController.h"
#include "game/flow/GameManagerSingleton.h"
#include "game/prefs/GameKeeper.h"
#include "game/prefs/JsonPrefs.h"
#include "game/prefs/Preferences.h"

namespace tess {
namespace {
// The state's number is the index, so the names must stay in the enum's order, and the bound of 13
// must grow with the table. A value outside it reads "?".
const char* stateName(GameManagerSingleton::GameState s) {
    static const char* names[] = {"LOADING",  "INTRO",    "MAIN",  "PAUSED", "GAME",     "AD",   "HELP",
                                  "SETTINGS", "GAMEOVER", "MUSIC", "SOUND",  "PURCHASE", "SCORE"};
    auto i = static_cast<int>(s);
    return i >= 0 && i < 13 ? names[i] : "?";
}
const char* pageName(GameManagerSingleton::GamePage p) {
    static const char* names[] = {"NONE", "LOADING_SCREEN", "MAIN_SCREEN", "GAME_SCREEN", "SCORE_SCREEN"};
    auto i = static_cast<int>(p);
    return i >= 0 && i < 5 ? names[i] : "?";
}
}  // namespace

void GameDriver::frames(int n) {
    for (int i = 0; i < n && !StopSignal::received(); ++i) app_.step();
}

eng::Vec2 GameDriver::toScreen(eng::Vec2 world) const {
    // Without a main camera the point goes through unchanged.
    if (eng::Camera* cam = eng::Camera::main()) {
        eng::Vec3 s = cam->worldToScreen({world.x, world.y, 0});
        return {s.x, s.y};
    }
    return world;
}

void GameDriver::send(int type, eng::Vec2 screen) {
    app_.backend().injectPointer({static_cast<eng::PointerEvent::Type>(type), screen});
    // Kept so that release can lift the finger where it last was, with no position of its own.
    last_ = screen;
}

void GameDriver::press(eng::Vec2 world) {
    send(static_cast<int>(eng::PointerEvent::Type::Down), toScreen(world));
    // One frame per event lets the game handle the press before the next event comes.
    frames(1);
}
void GameDriver::move(eng::Vec2 world) {
    send(static_cast<int>(eng::PointerEvent::Type::Move), toScreen(world));
    frames(1);
}
void GameDriver::release() {
    send(static_cast<int>(eng::PointerEvent::Type::Up), last_);
    frames(1);
}

void GameDriver::back() {
    app_.backend().injectBack();
    frames(1);
}

void GameDriver::key(const eng::KeyPress& key) {
    app_.backend().injectKey(key);
    frames(1);
}

void GameDriver::pad(eng::PadButton button) {
    app_.backend().injectPad(button);
    frames(1);
}

bool GameDriver::controlShown(const std::string& name) const {
    // While an advert or a screen change holds the input back, nothing can be tapped.
    if (app_.engine().inputBlocked()) return false;
    eng::Selectable* c = app_.engine().ui().findShownControl(name);
    if (!c) return false;
    // Shown and on top: nothing else (a loading screen, a panel) takes the press.
    eng::Graphic* g = app_.engine().ui().graphicAt(c->gameObject().transform().worldRect().center());
    // The topmost graphic may be a child of the control, such as a button's label, so its parents
    // are climbed until the control is met. A graphic outside the control never meets it and
    // counts as covering it.
    for (eng::GameObject* o = g ? &g->gameObject() : nullptr; o; o = o->parent())
        if (o == &c->gameObject()) return true;
    return false;
}

namespace {
void controlsUnder(eng::GameObject& go, std::vector<eng::Selectable*>& out) {
    if (!go.activeInHierarchy() || go.destroyed()) return;
    if (auto* s = go.getComponent<eng::Selectable>(); s && s->interactable) out.push_back(s);
    for (const auto& child : go.children()) controlsUnder(*child, out);
}
}  // namespace

std::vector<std::string> GameDriver::controlLines() const {
    const eng::Presenter& p = app_.backend().presenter();
    const eng::Vec2i window = p.windowSize();
    std::vector<std::string> out{"window " + std::to_string(window.x) + ' ' + std::to_string(window.y)};
    // A rectangle of screen pixels (from the lower-left) in window pixels (from the top-left).
    auto add = [&](const std::string& name, eng::Rect r) {
        const eng::Vec2 a = p.toWindow({r.x, r.y + r.h}), b = p.toWindow({r.x + r.w, r.y});
        auto n = [](float v) { return std::to_string(std::lround(v)); };
        out.push_back(name + ' ' + n(a.x) + ' ' + n(a.y) + ' ' + n(b.x - a.x) + ' ' + n(b.y - a.y));
    };
    if (app_.engine().inputBlocked()) return out;
    std::vector<eng::Selectable*> controls;
    for (eng::Canvas* c : app_.engine().ui().canvases()) controlsUnder(c->gameObject(), controls);
    for (eng::Selectable* c : controls) {
        const std::string& name = c->gameObject().name();
        auto* g = c->gameObject().getComponent<eng::Graphic>();
        if (g && g->raycastTarget && controlShown(name)) add(name, g->hitRect());
    }
    GameController* gc = board();
    eng::Camera* cam = eng::Camera::main();
    if (!gc || !cam || gc->isGameOver) return out;
    for (auto& e : gc->blockLocation) {
        eng::GameObject* block = e.block.get();
        auto* box = block && block->activeInHierarchy() ? block->getComponent<eng::BoxCollider2D>() : nullptr;
        if (!box) continue;
        const eng::Bounds b = box->worldBounds();
        const eng::Vec3 lo = cam->worldToScreen(b.min()), hi = cam->worldToScreen(b.max());
        add("Tray" + std::to_string(e.slot), {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
    }
    return out;
}

bool GameDriver::tap(const std::string& name) {
    if (app_.engine().inputBlocked()) return false;
    eng::Selectable* c = app_.engine().ui().findShownControl(name);
    if (!c) return false;
    // Taken once, before any frame runs: the press may change the screen, and the release must
    // land on the same point. Control rectangles are sent as they are, without toScreen, unlike
    // points of the board.
    eng::Vec2 at = c->gameObject().transform().worldRect().center();
    send(static_cast<int>(eng::PointerEvent::Type::Down), at);
    frames(1);
    send(static_cast<int>(eng::PointerEvent::Type::Up), at);
    frames(1);
    return true;
}

GameController* GameDriver::board() const {
    GameController* gc = GameController::SharedInstance.get();
    // A board that exists but is inactive counts as none, so callers see null outside play.
    return gc && gc->gameObject().activeInHierarchy() ? gc : nullptr;
}

GameManagerSingleton* GameDriver::manager() const { return GameManagerSingleton::instance.get(); }

std::uint64_t GameDriver::frameCount() const { return app_.engine().time().frameCount(); }

// Lifts the block of a tray slot and carries it over tile (x, y), leaving the finger down; place
// ends the gesture with release. Null when there is no board, no active block in the slot, or
// either is lost on the way.
eng::GameObject* GameDriver::hold(int slot, int x, int y) {
    GameController* gc = board();
    if (!gc) return nullptr;
    eng::GameObject* block = nullptr;
    for (auto& e : gc->blockLocation)
        if (e.slot == slot && e.block) block = e.block.get();
    if (!block || !block->activeInHierarchy()) return nullptr;
    // The press below runs a frame, which may destroy the block; the reference shows that, where
    // the bare pointer would dangle.
    eng::Ref<eng::GameObject> ref(block);
    eng::Vec3 grab = block->transform().position();
    // The finger aims at the middle of the collider, which may lie away from the object's own
    // position.
    if (auto* box = block->getComponent<eng::BoxCollider2D>()) grab = box->worldBounds().center;
    press({grab.x, grab.y});
    if (!ref || !board()) return nullptr;
    // A lifted block floats its own height plus one unit above the finger.
    float h = board()->getObjectBounds(*block).size().y;
    eng::Vec3 target = board()->tileCentre(x, y);
    // The finger goes below the tile by the lift: for a tile centre at y 5 and a block 2 high it
    // moves to 5 - 2 - 1 = 2, which brings the block to 5.
    move({target.x, target.y - h - 1.0f});
    return ref.get();
}

// Answers "no-block" when nothing could be lifted, "returned" when the block is still in the tray
// or the board is gone after the release, and "placed" otherwise. AutoPlayer counts a move only on
// "placed".
std::string GameDriver::place(int slot, int x, int y) {
    eng::Ref<eng::GameObject> ref(hold(slot, x, y));
    if (!ref) return "no-block";
    release();
    GameController* after = board();
    if (!after) return "returned";
    // The tray list is the evidence: a block still listed after the release was not taken by the
    // board.
    for (auto& e : after->blockLocation)
        if (e.block == ref) return "returned";
    return "placed";
}

std::vector<std::string> GameDriver::boardLines() const {
    if (GameController* gc = board()) return gc->tileMapLines();
    return {};
}

std::vector<std::string> GameDriver::trayLines() const {
    std::vector<std::string> out;
    GameController* gc = board();
    if (!gc) return out;
    for (const auto& b : gc->trayBlocks()) {
        std::ostringstream line;
        // Slot, kind, 1 or 0 for clickable, then the cells: a block two tiles wide ends in "0,0
        // 1,0".
        line << b.slot << ' ' << b.kind << ' ' << (b.clickable ? 1 : 0);
        for (const auto& c : b.coords) line << ' ' << c.x << ',' << c.y;
        out.push_back(line.str());
    }
    return out;
}

std::string GameDriver::scoreLine() const {
    int score = 0, high = 0;
    // A live board has the current figures; elsewhere the manager's last score stands in, and the
    // high score stays 0 without preferences.
    if (GameController* gc = board()) {
        score = gc->currentScore;
        high = gc->highScore;
    } else if (GameManagerSingleton* gm = manager()) {
        score = gm->lastScore;
        if (gm->preferences) high = gm->getJsonPrefs().highScore;
    }
    return "score " + std::to_string(score) + " high " + std::to_string(high);
}

std::string GameDriver::stateLine() const {
    GameManagerSingleton* gm = manager();
    if (!gm) return "state LOADING page NONE";
    std::ostringstream s;
    // The flags print as 0 or 1. The brackets around the keeper test are needed, since << binds
    // tighter than &&.
    s << "state " << stateName(gm->state) << " page " << pageName(gm->currentPage) << " isGameOver=" << gm->isGameOver
      << " isPaused=" << gm->isPaused << " isSettingsOn=" << gm->isSettingsOn << " isMenuOn=" << gm->isMenuOn
      << " isPurchasing=" << gm->isPurchasing << " hasMusic=" << gm->hasMusic << " hasSound=" << gm->hasSound
      << " kept=" << (gm->keeper && gm->keeper->hasGame());
    return s.str();
}

std::vector<std::string> GameDriver::labelLines() const {
    std::vector<std::string> out;
    for (eng::GameObject* go : app_.engine().ui().shownGraphics())
        if (auto* t = go->getComponent<eng::Text>(); t && !t->text.empty()) {
            // A copy, since it may be replaced: a "Label" under "PlayButton" that reads "Play" is
            // listed as "PlayButton: Play".
            std::string name = go->name();
            // A button's label is named after its button.
            if ((name == "Label" || name == "Text") && go->parent()) name = go->parent()->name();
            out.push_back(name + ": " + t->text);
        }
    return out;
}

}  // namespace tess
