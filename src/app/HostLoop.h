// One run of the game on its host, the same for the program and the web page: the game started
// (with the built-in player under --autoplay), then stepped, a player's step or a game frame at
// a time, until the run is over.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "app/AutoPlayer.h"
#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/GameDriver.h"

namespace tess {

class HostLoop {
public:
    // `app` made from `cl.app` as the host has settled it (its backend, folders and frames);
    // the built-in player writes its lines to `out`. Both outlive the loop.
    HostLoop(const CommandLine& cl, GameApp& app, std::ostream& out);

    // Starts the game, and the built-in player under --autoplay; false with one line in `why`.
    bool start(std::string* why);
    // One step of the run: while the built-in player plays, one of its steps (a tap, a move or
    // a frame of waiting), else one frame of the game. False once the run is over: the player
    // has played its games, --frames frames have run, the home screen takes input under
    // --quit-when-home, the window was closed, or the game failed (error() says why).
    bool step();
    bool autoplaying() const { return player_ != nullptr; }
    // The built-in player stops here and the game goes on, to be played by hand (a page).
    void handOver() { player_.reset(); }
    // The end of the run: saves written, the screenshot taken (--screenshot), each failure one
    // line on stderr. Answers the exit status.
    int finish();


private:
    const CommandLine cl_;
    std::ostream& out_;
    GameApp& app_;
    GameDriver driver_;
    std::unique_ptr<AutoPlayer> player_;
    bool played_ = false;  // the built-in player played its games to the end
    long long frames_ = 0;
};

}  // namespace tess
