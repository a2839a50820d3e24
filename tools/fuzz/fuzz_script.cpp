// Fuzz target: the script runner's command reader, one line at a time against one running game.
// Any line is answered with "ok" or one "error" line, and the runner goes on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "app/ScriptRunner.h"

namespace {

// Made once and never destroyed: the engine's statics may go first when the process exits.
tess::ScriptRunner& runner() {
    static tess::ScriptRunner* r = [] {
        tess::AppOptions o;
        o.backend = "headless";
        o.dataDir = fuzz::scratch().string();
        o.adSeconds = 0;
        o.quietLog = true;
        return new tess::ScriptRunner(o);
    }();
    return *r;
}

// Lines the reader takes fine but that would make a run slow or reach outside its folder: long
// runs of frames measure the game's speed, not the reader, and the data folder and screenshots
// name places on the machine.
bool skipped(const std::string& line) {
    std::istringstream words(line);
    std::string cmd;
    double n = 0;
    words >> cmd;
    if (cmd == "data-dir" || cmd == "screenshot") return true;
    if (cmd == "frames" || cmd == "seconds") return !(words >> n) || n > 120;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ::setenv("TESSARINE_ASSETS", TESSARINE_SOURCE_ASSETS, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    while (std::getline(lines, line)) {
        if (skipped(line)) continue;
        std::ostringstream out;
        runner().execute(line, out);
        const std::string answer = out.str();
        if (answer.empty()) continue;  // a comment or a blank line
        const bool ok = answer.size() >= 3 && answer.compare(answer.size() - 3, 3, "ok\n") == 0;
        const bool error = answer.rfind("error ", 0) == 0 && answer.find('\n') == answer.size() - 1;
        fuzz::require(ok || error, "every command ends in ok or one error line");
    }
    return 0;
}
