// The desktop local notifications: pending reminders kept in a JSON file of the data folder.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/services/BackgroundWriter.h"
#include "engine/services/Services.h"

namespace eng {

// Nothing is delivered on the desktop; the file shows what a phone would have pending.
class FileNotifications : public LocalNotifications {
public:
    // Loads the entries left by an earlier run. A bad file (not the format, a number out of
    // range, larger than DataFile::maxBytes) is kept aside with a warning and the list starts
    // empty; a run that does not own the data folder leaves it in place. The file is written
    // once a frame when the list changed (update()), and at the end. Without a status failures
    // go to the log only.
    explicit FileNotifications(std::string jsonPath, std::shared_ptr<SaveStatus> status = nullptr);
    // Writes flags changed through the pointer schedule() answered since the last write, and
    // waits for the worker (see writeBehind).
    ~FileNotifications() override;
    FileNotifications(const FileNotifications&) = delete;
    FileNotifications& operator=(const FileNotifications&) = delete;

    void initialize(const std::vector<NotificationChannel>& channels) override { channels_ = channels; }
    // Answers a blank entry with a fresh id.
    std::unique_ptr<PendingNotification> create() override;
    // An entry with the id of a pending one replaces it; id 0 gets a fresh id.
    PendingNotification* schedule(const PendingNotification& n) override;
    void cancelAll() override;
    std::vector<PendingNotification> pending() const override { return pending_; }
    // Writes the list when it changed since the last write: a start cancels and schedules the
    // reminders one by one, and the file is written once for all of them.
    void update() override;
    // Says a failure of the worker's writes; a failed list is written again at the next change
    // and at the end.
    void flush() override;
    // From now on update() hands the list to a worker thread and returns: the sync of the
    // file and its folder (milliseconds, more on a busy disk) is not waited for in the frame.
    // A failure is said at a later update(). Where there are no threads writes stay as they were.
    void writeBehind();

    const std::vector<NotificationChannel>& channels() const { return channels_; }
    const std::string& filePath() const { return path_; }

private:
    std::string serialize() const;
    void write();
    void report(const BackgroundWriter::Outcome& o);

    // Why a link at the file's place is not followed (it is neither read nor written), or empty.
    std::string refused_;
    std::string path_;
    std::shared_ptr<SaveStatus> status_;
    std::vector<NotificationChannel> channels_;
    std::vector<PendingNotification> pending_;
    std::string written_;   // what the file holds, to skip needless writes
    bool changed_ = false;  // scheduled or cancelled since the last update()
    int nextId_ = 1;
    bool handedOver_ = false;                   // a write the worker has not yet answered for
    std::unique_ptr<BackgroundWriter> behind_;  // last: it finishes its writes before the rest goes
};

}  // namespace eng
