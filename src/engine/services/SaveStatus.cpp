// Save failures said plainly, once each, in every mode.
#include "engine/services/SaveStatus.h"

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
    failingFiles_.insert(file);
    ++failures_;
    say(line);
}

}  // namespace eng
