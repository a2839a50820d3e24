// Whether this run's saves reach the disk: shared by the services that write the data folder,
// read by the screen's notice and by the built-in player's exit status.
#pragma once

#include <set>
#include <string>

namespace eng {

class SaveStatus {
public:
    enum class Mode {
        Saving,    // this run owns the data folder
        ReadOnly,  // another copy of the game owns it: this one reads and never writes
        Off,       // the folder cannot be used; every save fails
    };

    Mode mode() const { return mode_; }
    bool canWrite() const { return mode_ == Mode::Saving; }
    // Both say one line, once, on standard error in every mode and in the log.
    void setReadOnly(const std::string& line);
    // "Saving is off: <reason>. <advice>"
    void setOff(const std::string& reason, const std::string& advice);
    const std::string& offReason() const { return offReason_; }

    // A save that did not reach the disk: the notice shows until the next good save of the same
    // file, and `line` is said when the file starts failing, not again while it goes on (a full
    // disk fails every move's save alike). `file` names it: the kept game written fine says
    // nothing of the record whose save failed.
    void failed(const std::string& line, const std::string& file = {});
    // A good save; when `file` was failing, one line says that it is saved again.
    void succeeded(const std::string& file = {});
    bool failing() const { return !failingFiles_.empty() || mode_ == Mode::Off; }
    int failures() const { return failures_; }

    // One line on standard error whether or not the log echoes, and in the log when an engine runs.
    static void say(const std::string& line);

private:
    Mode mode_ = Mode::Saving;
    std::string offReason_;
    std::set<std::string> failingFiles_;
    int failures_ = 0;
};

}  // namespace eng
