// Keys and pad buttons to the lifted block and the focus.
#include "game/access/KeyPlay.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "game/access/Announcer.h"
#include "game/board/GameController.h"
#include "game/flow/GameManagerSingleton.h"
#include "game/flow/GameManager_master.h"

namespace tess {

eng::Ref<KeyPlay> KeyPlay::SharedInstance;

namespace {

using eng::Key;
using eng::PadButton;

eng::Focus& focus() { return eng::engine().ui().focus(); }

Announcer* announcer() { return Announcer::SharedInstance.get(); }

// Says the control that has the focus now, when it is another than before.
void sayFocus(const eng::Selectable* before) {
    const eng::Selectable* now = focus().current();
    if (Announcer* a = announcer(); a && now && now != before) a->focused(*now);
}

GameManagerSingleton* app() { return GameManagerSingleton::instance.get(); }

// The tray from the left: slot 1, slot 0 (the middle), slot 2. Keys 1, 2 and 3 and the cycle
// go by what the player sees.
constexpr int kSlotsFromLeft[] = {1, 0, 2};
int placeOf(int slot) { return slot == 1 ? 0 : slot == 0 ? 1 : 2; }

bool onGameScreen(const GameManagerSingleton& a) {
    return a.currentPage == GameManagerSingleton::GamePage::GAME_SCREEN;
}

}  // namespace

bool KeyPlay::actionOf(const eng::KeyPress& key, Action& out) {
    switch (key.key) {
        case Key::One: out = Action::Pick1; return true;
        case Key::Two: out = Action::Pick2; return true;
        case Key::Three: out = Action::Pick3; return true;
        case Key::Tab: out = key.shift ? Action::Previous : Action::Next; return true;
        case Key::Left: out = Action::Left; return true;
        case Key::Right: out = Action::Right; return true;
        case Key::Up: out = Action::Up; return true;
        case Key::Down: out = Action::Down; return true;
        case Key::Return:
        case Key::Space: out = Action::Press; return true;
        case Key::Escape: out = Action::Cancel; return true;
        case Key::Backspace: out = Action::Home; return true;
        case Key::B: out = Action::ReadBoard; return true;
        case Key::H: return false;  // the hint, which is no move of the board's (askHint)
    }
    return false;
}

bool KeyPlay::actionOf(PadButton button, Action& out) {
    switch (button) {
        case PadButton::A: out = Action::Press; return true;
        case PadButton::B: out = Action::Cancel; return true;
        case PadButton::X:
        case PadButton::LeftShoulder: out = Action::TrayPrevious; return true;
        case PadButton::Y:
        case PadButton::RightShoulder: out = Action::TrayNext; return true;
        case PadButton::Start: out = Action::Pause; return true;
        case PadButton::Back: out = Action::ReadBoard; return true;
        case PadButton::DpUp: out = Action::Up; return true;
        case PadButton::DpDown: out = Action::Down; return true;
        case PadButton::DpLeft: out = Action::Left; return true;
        case PadButton::DpRight: out = Action::Right; return true;
    }
    return false;
}

void KeyPlay::onCreate() { SharedInstance = this; }

void KeyPlay::onFrame() {
    const eng::Keys& keys = eng::engine().keys();
    if (!keys.any()) return;
    Action a{};
    for (const eng::KeyPress& k : keys.pressed()) {
        if (k.key == Key::H)
            askHint();
        else if (actionOf(k, a))
            act(a);
    }
    for (PadButton b : keys.padPressed())
        if (actionOf(b, a)) act(a);
}

GameController* KeyPlay::playingBoard() const {
    GameManagerSingleton* a = app();
    GameController* board = GameController::SharedInstance.get();
    if (!a || !board || !board->gameObject().activeInHierarchy() || !onGameScreen(*a)) return nullptr;
    if (a->isPaused || a->isGameOver || a->isSettingsOn || a->isMenuOn || a->isPurchasing) return nullptr;
    if (board->isGameOver || !board->StartAnimationisFinished) return nullptr;
    return board;
}

void KeyPlay::askHint() {
    // As the Hint button does, while the board takes moves; a block held is a move under way.
    GameController* board = playingBoard();
    if (!board || cursor_.slot(*board) >= 0) return;
    if (eng::Selectable* hint = eng::engine().ui().findShownControl("HintButton")) hint->click();
}

void KeyPlay::act(Action action) {
    const eng::Selectable* before = focus().current();
    GameController* shown = GameController::SharedInstance.get();
    if (action == Action::ReadBoard && shown && shown->gameObject().activeInHierarchy()) {
        // The board can be read whenever it is shown: paused, or over.
        if (Announcer* a = announcer()) a->readBoard(*shown);
        return;
    }
    if (GameController* board = playingBoard())
        onBoard(*board, action);
    else
        elsewhere(action);
    sayFocus(before);
}

void KeyPlay::pick(GameController& board, int slot) {
    const BlockCursor::Pick picked = cursor_.pick(board, slot);
    if (picked == BlockCursor::Pick::Lifted) focus().clear();
    if (Announcer* a = announcer()) {
        if (picked == BlockCursor::Pick::Lifted) a->lifted(board, cursor_);
        if (picked == BlockCursor::Pick::Unplayable) a->fitsNowhere(board, slot);
    }
}

void KeyPlay::onBoard(GameController& board, Action action) {
    const bool lifted = cursor_.slot(board) >= 0;
    switch (action) {
        case Action::Pick1: pick(board, kSlotsFromLeft[0]); return;
        case Action::Pick2: pick(board, kSlotsFromLeft[1]); return;
        case Action::Pick3: pick(board, kSlotsFromLeft[2]); return;
        case Action::Next:
        case Action::Previous: cycle(board, action == Action::Previous, false); return;
        case Action::TrayNext:
        case Action::TrayPrevious: cycle(board, action == Action::TrayPrevious, true); return;
        case Action::Press: press(board, lifted); return;
        case Action::Cancel:
            if (lifted)
                cursor_.sendHome(board);
            else if (!focus().closeList())
                pause();
            return;
        case Action::Home: cursor_.sendHome(board); return;
        case Action::Pause: pause(); return;
        default: step(board, action, lifted); return;
    }
}

void KeyPlay::press(GameController& board, bool lifted) {
    if (!lifted)
        focus().press();
    else if (!cursor_.drop(board))
        if (Announcer* a = announcer()) a->lifted(board, cursor_);
}

void KeyPlay::step(GameController& board, Action action, bool lifted) {
    const int dx = action == Action::Left ? -1 : action == Action::Right ? 1 : 0;
    const int dy = action == Action::Down ? -1 : action == Action::Up ? 1 : 0;
    if (lifted) {
        if (cursor_.move(board, dx, dy))
            if (Announcer* a = announcer()) a->lifted(board, cursor_);
    } else {
        focus().step({static_cast<float>(dx), static_cast<float>(dy)});
    }
}

void KeyPlay::cycle(GameController& board, bool back, bool trayOnly) {
    // The stops: the tray's playable blocks from the left, then the controls.
    std::vector<int> slots;
    for (const auto& info : board.trayBlocks())
        if (info.clickable) slots.push_back(info.slot);
    std::sort(slots.begin(), slots.end(), [](int a, int b) { return placeOf(a) < placeOf(b); });
    const std::vector<eng::Selectable*> controls = trayOnly ? std::vector<eng::Selectable*>{} : focus().controls();
    const long n = static_cast<long>(slots.size() + controls.size());
    if (n == 0) return;
    long at = -1;
    if (const int lifted = cursor_.slot(board); lifted >= 0) {
        at = std::find(slots.begin(), slots.end(), lifted) - slots.begin();
    } else if (eng::Selectable* c = focus().current()) {
        const auto it = std::find(controls.begin(), controls.end(), c);
        if (it != controls.end()) at = static_cast<long>(slots.size()) + (it - controls.begin());
    }
    const long to = at < 0 ? (back ? n - 1 : 0) : (at + (back ? n - 1 : 1)) % n;
    if (to < static_cast<long>(slots.size())) {
        pick(board, slots[static_cast<std::size_t>(to)]);
        return;
    }
    cursor_.sendHome(board);
    focus().focus(controls[static_cast<std::size_t>(to) - slots.size()]);
}

void KeyPlay::elsewhere(Action action) {
    switch (action) {
        case Action::Next:
        case Action::TrayNext: focus().next(false); return;
        case Action::Previous:
        case Action::TrayPrevious: focus().next(true); return;
        case Action::Left: focus().step({-1, 0}); return;
        case Action::Right: focus().step({1, 0}); return;
        case Action::Up: focus().step({0, 1}); return;
        case Action::Down: focus().step({0, -1}); return;
        case Action::Press: focus().press(); return;
        case Action::Cancel:
            if (!focus().closeList() && !goBack()) resume();
            return;
        case Action::Pause: resume(); return;
        default: return;
    }
}

bool KeyPlay::goBack() {
    // A question's No, or a panel's close button, whichever a press could reach now.
    const std::vector<eng::Selectable*> controls = focus().controls();
    for (const char* name : {"ConfirmNo", "SettingsCloseButton", "MenuCloseButton"})
        for (eng::Selectable* c : controls)
            if (c->gameObject().name() == name) {
                c->click();
                focus().clear();
                return true;
            }
    return false;
}

void KeyPlay::pause() {
    GameManagerSingleton* a = app();
    if (!a || !onGameScreen(*a) || a->isPaused || a->isGameOver) return;
    if (GameManager_master* hub = a->master.get()) hub->CallPauseLevelEvent();
}

bool KeyPlay::resume() {
    GameManagerSingleton* a = app();
    if (!a || !onGameScreen(*a) || !a->isPaused || a->isSettingsOn || a->isMenuOn) return false;
    GameManager_master* hub = a->master.get();
    if (!hub) return false;
    hub->CallPauseOffLevelEvent();
    focus().clear();
    return true;
}

std::string KeyPlay::focusLine() const {
    if (GameController* board = GameController::SharedInstance.get(); board && cursor_.slot(*board) >= 0) {
        const eng::Vec2i t = cursor_.tile();
        return "block " + std::to_string(cursor_.slot(*board)) + " " + std::to_string(t.x) + " " +
               std::to_string(t.y) + (cursor_.preview(*board).fits ? " fits" : " blocked");
    }
    const eng::Focus& f = eng::engine().ui().focus();
    if (const eng::Selectable* c = f.current(); c && f.shown()) return "control " + eng::Focus::nameOf(*c);
    return "none";
}

}  // namespace tess
