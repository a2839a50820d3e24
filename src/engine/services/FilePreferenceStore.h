// The desktop preference store: one encrypted file in the data folder.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/services/BackgroundWriter.h"
#include "engine/services/Services.h"

namespace eng {

// Layout of the file: "TSPF1", a 24-byte nonce, then the XChaCha20-Poly1305 ciphertext of
// a JSON object holding the values (strings stay strings, ints stay ints).
class FilePreferenceStore : public PreferenceStore {
public:
    // Without a status the store writes whenever asked and its failures go to the log only.
    // `what` begins each of its messages ("Preferences: ...").
    explicit FilePreferenceStore(std::string filePath, std::shared_ptr<SaveStatus> status = nullptr,
                                 std::string what = "Preferences");
    ~FilePreferenceStore() override;
    FilePreferenceStore(const FilePreferenceStore&) = delete;
    FilePreferenceStore& operator=(const FilePreferenceStore&) = delete;

    // The salt must be 16 bytes. Answers false (and keeps the store closed, so that a commit
    // cannot overwrite it) only when the file exists but cannot be read. A link is followed
    // once, here: commits replace the file it points to and the link stays. A file that is
    // damaged or larger than DataFile::maxBytes is read a second time before it is kept aside,
    // and a run that does not own the folder never moves it.
    bool open(const std::string& password, const std::string& salt) override;
    bool hasKey(const std::string& key) const override;
    // A value of the other type reads as `fallback`.
    std::string getString(const std::string& key, const std::string& fallback = "") const override;
    int getInt(const std::string& key, int fallback = 0) const override;
    void setString(const std::string& key, const std::string& value) override;
    void setInt(const std::string& key, int value) override;
    // Values the file already holds (as read, or as this store last wrote them) are not
    // written again: such a commit answers true at once. A failed write, a removal or a
    // missing file makes the next commit write. A store written behind writes every commit.
    bool commit() override;
    // Both leave the file alone in a run that does not own the data folder.
    bool remove() override;
    std::string keepAside() override;
    bool flush() override;

    // From now on a commit returns as soon as its bytes are made, and a worker thread writes the
    // newest of them; for a store committed at every move, so that play never waits for the disk
    // however fast the moves come. A failure is said at the next commit or flush; the store's
    // end writes what is still pending. Where there are no threads commits stay as they were.
    void writeBehind();

    const std::string& filePath() const { return path_; }
    // The file commits replace: filePath() with its links followed.
    const std::string& realPath() const { return realPath_; }
    bool isOpen() const { return open_; }

    static constexpr const char* magic = "TSPF1";

private:
    bool decrypt(const std::string& bytes, nlohmann::json& out) const;
    void fail(const std::string& line);
    // Says what the worker did since it was last asked; answers false when a write failed.
    bool report(const BackgroundWriter::Outcome& o);
    std::string plainText() const;

    std::string path_;
    std::string realPath_;
    std::shared_ptr<SaveStatus> status_;
    std::string what_;
    nlohmann::json values_ = nlohmann::json::object();
    std::array<unsigned char, 32> key_{};
    bool open_ = false;
    // The plain text the file holds; empty when not known (no file, a failed write, a store
    // written behind).
    std::optional<std::string> onDisk_;
    std::unique_ptr<BackgroundWriter> behind_;  // last: it finishes its writes before the rest goes
};

}  // namespace eng
