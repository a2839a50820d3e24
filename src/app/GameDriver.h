// Plays the running game the way a finger would: taps on controls and drags of tray blocks,
// sent through the backend's own input path, and reads back what the screen shows.
#pragma once

#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/backend/InputService.h"
#include "engine/core/Math.h"

namespace tess {

class GameController;
class GameManagerSingleton;

class GameDriver {
public:
    explicit GameDriver(GameApp& app) : app_(app) {}

    void frames(int n);
    // The primary pointer at a world point, then one frame.
    void press(eng::Vec2 world);
    void move(eng::Vec2 world);
    void release();
    // The phone's back key, then one frame.
    void back();
    // A key pressed and released, then one frame; a virtual pad's button likewise.
    void key(const eng::KeyPress& key);
    void pad(eng::PadButton button);
    // Press and release over the shown control of that name. Answers false when none is shown,
    // or while the input is held back (an advert, a screen change).
    bool tap(const std::string& name);
    // Drags the tray block of `slot` so that its origin lands over tile (x, y):
    // "placed", "returned" or "no-block".
    std::string place(int slot, int x, int y);
    // The first half of `place`: presses on the block and holds it over tile (x, y), the finger
    // still down. Answers the lifted block, or null when there is none in that slot.
    eng::GameObject* hold(int slot, int x, int y);
    // Runs frames until `done` answers true or `limit` frames have passed; answers done().
    template <class F>
    bool waitFor(F done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }

    GameController* board() const;
    GameManagerSingleton* manager() const;
    bool controlShown(const std::string& name) const;
    std::uint64_t frameCount() const;

    std::vector<std::string> boardLines() const;
    std::vector<std::string> trayLines() const;
    std::string scoreLine() const;
    std::string stateLine() const;
    std::vector<std::string> labelLines() const;
    // `window W H`, then `NAME X Y W H` for each control a tap would reach now (on top, the input
    // not held back): where it takes a press, in window pixels from the top-left. Tray blocks
    // are Tray0, Tray1 and Tray2 by slot.
    std::vector<std::string> controlLines() const;

private:
    eng::Vec2 toScreen(eng::Vec2 world) const;
    void send(int type, eng::Vec2 screen);
    GameApp& app_;
    eng::Vec2 last_{};
};

}  // namespace tess
