// Save failures said plainly, once each, in every mode.
#include "engine/services/SaveStatus.h"

#include <cstdio>

#include "engine/Engine.h"
#include "engine/services/DataFile.h"

namespace eng {

void SaveStatus::say(const std::string& line) { DataFile::warn(line); }

void SaveStatus::setReadOnly(const std::string& line) {
    mode_ = Mode::ReadOnly;
    say(line);
}

void SaveStatus::setOff(const std::string& reason, const std::string& advice) {
    mode_ = Mode::Off;
    offReason_ = reason;
    say("Saving is off: " + reason + ". " + advice);
}

void SaveStatus::failed(const std::string& line, const std::string& file) {
    ++failures_;
    if (failingFiles_.insert(file).second) say(line);
}

void SaveStatus::succeeded(const std::string& file) {
    if (failingFiles_.erase(file) == 0) return;
    const std::string line = "Saved again" + (file.empty() ? std::string() : ": " + file) + ".";
    if (Engine::exists()) {
        engine().log().info(line);
        if (engine().log().echo()) return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace eng
