// Pending reminders as JSON, rewritten atomically once a frame when the list changed.
#include "engine/services/FileNotifications.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/services/DataFile.h"

namespace eng {

namespace {

// Reads one member as an integer in [lo, hi]; anything else (a float such as 1e300, a string,
// a value out of range) makes the file bad. Converting first and checking after would already
// be undefined for the float.
template <class T>
T integerIn(const nlohmann::json& entry, const char* name, std::int64_t lo, std::int64_t hi) {
    // A missing member makes at() throw a json exception, which the constructor treats as a bad
    // file too.
    const auto& v = entry.at(name);
    std::int64_t n = 0;
    // Unsigned values are tested first because is_number_integer() is true for them as well. Read
    // as signed, 18446744073709551615 would turn into -1 and could pass a range that allows
    // negatives. The cast of hi relies on hi not being negative.
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(hi)) throw std::out_of_range(name);
        n = static_cast<std::int64_t>(u);
    } else if (v.is_number_integer()) {
        n = v.get<std::int64_t>();
    } else {
        throw std::out_of_range(name);
    }
    if (n < lo || n > hi) throw std::out_of_range(name);
    return static_cast<T>(n);
}

constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();

}  // namespace

FileNotifications::FileNotifications(std::string jsonPath, std::shared_ptr<SaveStatus> status)
    : path_(DataFile::resolveLinks(jsonPath, &refused_)), status_(std::move(status)) {
    if (!refused_.empty()) {
        DataFile::warn("Notifications: " + refused_ + "; not followed, and the reminders are neither read nor kept. "
                       "Remove the link to keep them.");
        return;
    }
    using State = DataFile::Contents::State;
    DataFile::Contents file = DataFile::read(path_);
    if (file.state == State::Unreadable) {
        DataFile::warn("Notifications: cannot read " + path_ + " (" + file.why +
                       "); check its permissions. Starting with none pending.");
        return;
    }
    if (file.state == State::Missing) return;
    bool bad = file.state == State::TooLarge;
    try {
        if (!bad) {
            auto doc = nlohmann::json::parse(file.bytes);
            const auto& list = doc.at("pending");
            bad = !list.is_array();
            std::vector<PendingNotification> loaded;
            for (auto& e : list) {
                if (bad) break;
                PendingNotification n;
                // Ids stay below the largest int, so that the next fresh id still fits.
                n.id = integerIn<int>(e, "id", 1, kIntMax - 1);
                n.title = e.at("title").get<std::string>();
                n.body = e.at("body").get<std::string>();
                n.deliveryTime = integerIn<std::int64_t>(e, "deliveryTime", std::numeric_limits<std::int64_t>::min(),
                                                         std::numeric_limits<std::int64_t>::max());
                n.badgeNumber = integerIn<int>(e, "badgeNumber", 0, kIntMax);
                n.reschedule = e.at("reschedule").get<bool>();
                loaded.push_back(std::move(n));
            }
            if (!bad) {
                pending_ = std::move(loaded);
                written_ = file.bytes;
            }
        }
    } catch (const nlohmann::json::exception&) {
        bad = true;
    } catch (const std::out_of_range&) {
        bad = true;
    }
    if (bad) {
        if (status_ && !status_->canWrite()) {
            DataFile::warn("Notifications: " + path_ +
                           " is damaged; this copy of the game leaves it as it is. "
                           "Starting with none pending.");
            written_ = serialize();  // nothing to write back on close
            return;
        }
        std::string kept = DataFile::keepAside(path_);
        DataFile::warn("Notifications: " + path_ + " is damaged; " +
                       (kept.empty() ? "it could not be renamed and will be replaced" : "kept it as " + kept) +
                       ". Starting with none pending.");
        return;
    }
    for (auto& n : pending_) nextId_ = std::max(nextId_, n.id + 1);
}

FileNotifications::~FileNotifications() {
    // Compares the text instead of asking changed_, since edits made through a scheduled entry's
    // pointer do not set that flag.
    if (serialize() != written_) write();
    // The worker's own destructor would finish the write but tell nobody how it went; flushing
    // here still reports a failure.
    flush();
}

void FileNotifications::writeBehind() {
    // A run that does not own the folder writes nothing: no worker to start.
    if (status_ && !status_->canWrite()) return;
    if (!behind_ && BackgroundWriter::available()) behind_ = std::make_unique<BackgroundWriter>();
}

void FileNotifications::flush() {
    if (!behind_) return;
    report(behind_->flush());
    handedOver_ = false;
}

// An outcome can cover several writes, and an error in it outweighs any success: one write done
// and one failed is reported as failed. Clearing written_ makes the next comparison differ, as
// serialize() is never empty.
void FileNotifications::report(const BackgroundWriter::Outcome& o) {
    if (!o.error.empty()) {
        written_.clear();  // not known to be on the disk: written again
        std::string line = "Notifications: not saved, " + o.error + ".";
        if (status_)
            status_->failed(line);
        else
            DataFile::warn(line);
    } else if (o.written > 0 && status_) {
        status_->succeeded();
    }
}

// The entry belongs to the caller and is not pending until it is passed to schedule(); its id is
// used up either way.
std::unique_ptr<PendingNotification> FileNotifications::create() {
    auto n = std::make_unique<PendingNotification>();
    n->id = nextId_;
    // Stops at the largest int instead of overflowing.
    if (nextId_ < std::numeric_limits<int>::max()) ++nextId_;
    return n;
}

PendingNotification* FileNotifications::schedule(const PendingNotification& n) {
    PendingNotification entry = n;
    if (entry.id == 0) {
        entry.id = nextId_;
        if (nextId_ < std::numeric_limits<int>::max()) ++nextId_;
    }
    // An id chosen by the caller pushes the counter past it: with nextId_ at 4, scheduling id 10
    // makes the next fresh id 11. The guard keeps the addition from overflowing.
    if (entry.id < std::numeric_limits<int>::max()) nextId_ = std::max(nextId_, entry.id + 1);
    auto it = std::find_if(pending_.begin(), pending_.end(), [&](auto& p) { return p.id == entry.id; });
    if (it != pending_.end())
        *it = std::move(entry);
    else
        it = pending_.insert(pending_.end(), std::move(entry));
    changed_ = true;
    // Points into the vector, so it holds only until a later insertion moves the entries or
    // cancelAll() removes them.
    return &*it;
}

// nextId_ is left alone, so cancelled ids are not handed out again by the counter.
void FileNotifications::cancelAll() {
    pending_.clear();
    changed_ = true;
}

void FileNotifications::update() {
    // Polls without blocking. While the worker is still busy the outcome is empty, handedOver_
    // stays true and the next frame asks again. This comes before the comparison below, so a
    // failed write has already cleared written_ when the texts are compared.
    if (behind_ && handedOver_) {
        BackgroundWriter::Outcome o = behind_->take();
        if (o.written > 0 || !o.error.empty()) handedOver_ = false;
        report(o);
    }
    if (!changed_) return;
    changed_ = false;
    // Cancelling everything and scheduling the same reminders again gives the same text, and
    // nothing is written.
    if (serialize() != written_) write();
}

std::string FileNotifications::serialize() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (auto& n : pending_)
        list.push_back({{"id", n.id},
                        {"title", n.title},
                        {"body", n.body},
                        {"deliveryTime", n.deliveryTime},
                        {"badgeNumber", n.badgeNumber},
                        {"reschedule", n.reschedule}});
    return nlohmann::ordered_json{{"pending", list}}.dump(2) + "\n";
}

void FileNotifications::write() {
    if (status_ && status_->mode() == SaveStatus::Mode::ReadOnly) return;  // said once, at start
    if (!refused_.empty()) return;                                         // said once, at start
    std::string text = serialize();
    const bool off = status_ && status_->mode() == SaveStatus::Mode::Off;
    if (behind_ && !off) {
        report(behind_->take());
        behind_->put(path_, text);
        handedOver_ = true;
        written_ = std::move(text);
        return;
    }
    std::string error = off ? "saving is off (" + status_->offReason() + ")" : DataFile::writeAtomically(path_, text);
    if (!error.empty()) {
        std::string line = "Notifications: not saved, " + error + ".";
        if (status_)
            status_->failed(line);
        else
            DataFile::warn(line);
        return;
    }
    if (status_) status_->succeeded();
    written_ = std::move(text);
}

}  // namespace eng
