// Pending reminders as JSON, rewritten atomically whenever the list changes.
#include "engine/services/FileNotifications.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/services/DataFile.h"

namespace eng {

FileNotifications::FileNotifications(std::string jsonPath) : path_(std::move(jsonPath)) {
    bool failed = false;
    auto text = DataFile::read(path_, failed);
    if (failed) {
        DataFile::warn("Notifications: cannot read " + path_ + "; check its permissions. Starting with none pending.");
        return;
    }
    if (!text) return;
    bool bad = false;
    try {
        auto doc = nlohmann::json::parse(*text);
        const auto& list = doc.at("pending");
        bad = !list.is_array();
        std::vector<PendingNotification> loaded;
        for (auto& e : list) {
            if (bad) break;
            PendingNotification n;
            n.id = e.at("id").get<int>();
            n.title = e.at("title").get<std::string>();
            n.body = e.at("body").get<std::string>();
            n.deliveryTime = e.at("deliveryTime").get<std::int64_t>();
            n.badgeNumber = e.at("badgeNumber").get<int>();
            n.reschedule = e.at("reschedule").get<bool>();
            loaded.push_back(std::move(n));
        }
        if (!bad) {
            pending_ = std::move(loaded);
            written_ = *text;
        }
    } catch (const nlohmann::json::exception&) {
        bad = true;
    }
    if (bad) {
        std::string kept = DataFile::keepAside(path_);
        DataFile::warn("Notifications: " + path_ + " is damaged; " +
                       (kept.empty() ? "it could not be renamed and will be replaced"
                                     : "kept it as " + kept) +
                       ". Starting with none pending.");
        return;
    }
    for (auto& n : pending_) nextId_ = std::max(nextId_, n.id + 1);
}

FileNotifications::~FileNotifications() {
    if (serialize() != written_) write();
}

std::unique_ptr<PendingNotification> FileNotifications::create() {
    auto n = std::make_unique<PendingNotification>();
    n->id = nextId_++;
    return n;
}

PendingNotification* FileNotifications::schedule(const PendingNotification& n) {
    PendingNotification entry = n;
    if (entry.id == 0) entry.id = nextId_++;
    nextId_ = std::max(nextId_, entry.id + 1);
    auto it = std::find_if(pending_.begin(), pending_.end(), [&](auto& p) { return p.id == entry.id; });
    if (it != pending_.end())
        *it = std::move(entry);
    else
        it = pending_.insert(pending_.end(), std::move(entry));
    PendingNotification* stored = &*it;
    write();
    return stored;
}

void FileNotifications::cancelAll() {
    pending_.clear();
    write();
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
    std::string text = serialize();
    std::string error = DataFile::writeAtomically(path_, text);
    if (!error.empty()) {
        DataFile::warn("Notifications: not saved, " + error + ".");
        return;
    }
    written_ = std::move(text);
}

}  // namespace eng
