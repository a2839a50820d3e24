// Encrypted preference file: Argon2id key, XChaCha20-Poly1305 data, atomic commits.
#include "engine/services/FilePreferenceStore.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

#include <sodium.h>

#include "engine/services/DataFile.h"

namespace eng {

namespace {
constexpr std::size_t magicSize = 5;
constexpr std::size_t nonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == 32);

// The file's bytes for a plain text: the magic, a fresh nonce, the cipher text and its tag.
std::string seal(const std::string& plain, const unsigned char* key) {
    std::string file(magicSize + nonceSize + plain.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES, '\0');
    auto* out = reinterpret_cast<unsigned char*>(file.data());
    std::memcpy(out, FilePreferenceStore::magic, magicSize);
    // A fresh random nonce per commit: reusing one under the same key would expose the data.
    randombytes_buf(out + magicSize, nonceSize);
    // The magic is authenticated too, so a file cannot be relabelled. The cipher text is always
    // the plain text and its tag, so the file has its final size already.
    crypto_aead_xchacha20poly1305_ietf_encrypt(out + magicSize + nonceSize, nullptr,
                                               reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), out,
                                               magicSize, nullptr, out + magicSize, key);
    return file;
}

std::string textOf(const nlohmann::json& values) {
    // A string that is not UTF-8 cannot be JSON text: its bad bytes are written as U+FFFD rather
    // than losing the whole commit to an exception.
    return values.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The key, copied for one write behind and wiped with it.
struct KeyCopy {
    std::array<unsigned char, 32> bytes{};
    ~KeyCopy() { sodium_memzero(bytes.data(), bytes.size()); }
};
}  // namespace

FilePreferenceStore::FilePreferenceStore(std::string filePath, std::shared_ptr<SaveStatus> status, std::string what)
    : path_(std::move(filePath)), realPath_(path_), status_(std::move(status)), what_(std::move(what)) {}

void FilePreferenceStore::fail(const std::string& line) {
    if (status_)
        status_->failed(line, realPath_);
    else
        DataFile::warn(line);
}

FilePreferenceStore::~FilePreferenceStore() { sodium_memzero(key_.data(), key_.size()); }

bool FilePreferenceStore::open(const std::string& password, const std::string& salt) {
    open_ = false;
    values_ = nlohmann::json::object();
    onDisk_.reset();
    if (sodium_init() < 0) {
        DataFile::warn(what_ + ": the crypto library failed to start; settings will not be saved.");
        return false;
    }
    if (salt.size() != crypto_pwhash_SALTBYTES) {
        DataFile::warn(what_ + ": the salt must be " + std::to_string(crypto_pwhash_SALTBYTES) +
                       " bytes; fix the build setting. Settings will not be saved.");
        return false;
    }
    // The lowest cost Argon2id allows. The password is a build setting shipped inside the
    // executable, so a costly derivation would protect nothing that reading the binary does
    // not reveal; it would only slow every start (and every test). The key is derived once
    // per open and kept, because commits happen during play.
    if (crypto_pwhash(key_.data(), key_.size(), password.data(), password.size(),
                      reinterpret_cast<const unsigned char*>(salt.data()), crypto_pwhash_OPSLIMIT_MIN,
                      crypto_pwhash_MEMLIMIT_MIN, crypto_pwhash_ALG_ARGON2ID13) != 0) {
        DataFile::warn(what_ + ": key derivation ran out of memory; settings will not be saved.");
        return false;
    }

    std::string refused;
    realPath_ = DataFile::resolveLinks(path_, &refused);
    if (!refused.empty()) {
        // Another user's link could point at any file of ours, to be set aside and overwritten.
        DataFile::warn(what_ + ": " + refused + "; not followed, and the file is neither read nor written. " +
                       "Remove the link to play with saving.");
        return false;
    }
    using State = DataFile::Contents::State;
    DataFile::Contents file = DataFile::read(realPath_);
    if (file.state == State::Unreadable) {
        DataFile::warn(what_ + ": cannot read " + realPath_ + " (" + file.why +
                       "); check its permissions. The game runs with defaults and will not save.");
        return false;
    }
    open_ = true;
    if (file.state == State::Missing) return true;  // first run

    nlohmann::json parsed;
    if (file.state == State::Read && decrypt(file.bytes, parsed)) {
        values_ = std::move(parsed);
        onDisk_ = plainText();
        return true;
    }
    const bool owner = !status_ || status_->canWrite();
    if (!owner) {
        // Only the folder's owner decides that a file is damaged; this run leaves it alone.
        DataFile::warn(what_ + ": " + realPath_ +
                       " could not be read; this copy of the game starts with "
                       "defaults and leaves the file as it is.");
        return true;
    }
    // A second look, under the folder's lock, before anything is moved: a file replaced by a
    // writer that did not take the lock (an older version of the game) reads whole now.
    file = DataFile::read(realPath_);
    if (file.state == State::Read && decrypt(file.bytes, parsed)) {
        values_ = std::move(parsed);
        onDisk_ = plainText();
        return true;
    }
    if (file.state == State::Missing) return true;
    std::string kept = DataFile::keepAside(realPath_);
    if (kept.empty()) {
        // Keeping the store closed stops the next commit from destroying the only copy.
        open_ = false;
        DataFile::warn(what_ + ": " + realPath_ +
                       " is damaged and could not be renamed; move it away by hand. The game starts "
                       "with defaults and will not save.");
        return false;
    }
    DataFile::warn(what_ + ": " + realPath_ +
                   (file.state == State::TooLarge
                        ? " is larger than any saved progress can be"
                        : " could not be read (damaged, or written with other build settings)") +
                   "; kept it as " + kept + " and the game starts with defaults.");
    return true;
}

bool FilePreferenceStore::decrypt(const std::string& bytes, nlohmann::json& out) const {
    const std::size_t header = magicSize + nonceSize;
    if (bytes.size() < header + crypto_aead_xchacha20poly1305_ietf_ABYTES) return false;
    if (bytes.compare(0, magicSize, magic) != 0) return false;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // Decrypted into a string: the JSON parser is then the one every other reader uses, not a
    // second copy of it for byte vectors (22 KB of the executable).
    std::string plain(bytes.size() - header, '\0');
    unsigned long long plainLen = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(plain.data()), &plainLen, nullptr,
                                                   data + header, bytes.size() - header, data, magicSize,
                                                   data + magicSize, key_.data()) != 0)
        return false;
    plain.resize(static_cast<std::size_t>(plainLen));
    auto parsed = nlohmann::json::parse(plain, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return false;
    for (auto& [k, v] : parsed.items())
        if (!v.is_string() && !v.is_number_integer()) return false;
    out = std::move(parsed);
    return true;
}

bool FilePreferenceStore::hasKey(const std::string& key) const { return values_.contains(key); }

std::string FilePreferenceStore::getString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_string() ? it->get<std::string>() : fallback;
}

int FilePreferenceStore::getInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_number_integer()) return fallback;
    auto v = it->get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return fallback;
    return static_cast<int>(v);
}

void FilePreferenceStore::setString(const std::string& key, const std::string& value) { values_[key] = value; }

void FilePreferenceStore::setInt(const std::string& key, int value) { values_[key] = value; }

bool FilePreferenceStore::commit() {
    if (status_ && status_->mode() == SaveStatus::Mode::ReadOnly) return false;  // said once, at start
    if (status_ && status_->mode() == SaveStatus::Mode::Off) {
        fail(what_ + ": not saved, saving is off (" + status_->offReason() + ").");
        return false;
    }
    if (!open_) {
        fail(what_ + ": not saved, the store could not be opened; nothing written to " + realPath_ + ".");
        return false;
    }
    if (behind_) {
        const bool ok = report(behind_->take());
        // The text is made and sealed on the worker, from a copy of the values: a commit at
        // every move costs the caller that copy, and a commit replaced before the worker took
        // it is never made at all.
        auto key = std::make_shared<KeyCopy>();
        key->bytes = key_;
        behind_->put(realPath_, [values = values_, key] { return seal(textOf(values), key->bytes.data()); });
        return ok;
    }
    std::string plain = plainText();
    // Every start commits what it has just read; rewriting it would cost a sync of the file and
    // of its folder for nothing. The file must still be there (a player may have deleted it).
    std::error_code ec;
    if (onDisk_ && *onDisk_ == plain && std::filesystem::exists(realPath_, ec)) return true;
    const std::string file = seal(plain, key_.data());
    std::string error = DataFile::writeAtomically(realPath_, file);
    if (!error.empty()) {
        onDisk_.reset();
        fail(what_ + ": not saved, " + error + ". Free some disk space or check the data folder.");
        return false;
    }
    onDisk_ = std::move(plain);
    if (status_) status_->succeeded(realPath_);
    return true;
}

std::string FilePreferenceStore::plainText() const { return textOf(values_); }

void FilePreferenceStore::writeBehind() {
    if (!behind_ && BackgroundWriter::available()) behind_ = std::make_unique<BackgroundWriter>();
}

bool FilePreferenceStore::report(const BackgroundWriter::Outcome& o) {
    if (!o.error.empty()) {
        fail(what_ + ": not saved, " + o.error + ". Free some disk space or check the data folder.");
        return false;
    }
    if (o.written > 0 && status_) status_->succeeded(realPath_);
    return true;
}

bool FilePreferenceStore::flush() { return behind_ ? report(behind_->flush()) : true; }

bool FilePreferenceStore::remove() {
    values_ = nlohmann::json::object();
    onDisk_.reset();
    // What was still to be written would bring the file back.
    if (behind_) report(behind_->cancel());
    // A run that does not own the folder leaves its files to the one that does, and a store
    // that could not be opened leaves alone what it could not read.
    if ((status_ && !status_->canWrite()) || !open_) return false;
    std::string error = DataFile::removeDurably(realPath_);
    if (!error.empty()) {
        fail(what_ + ": " + error + "; check the data folder.");
        return false;
    }
    // A file that is gone has nothing left to save: a write of it that failed is over.
    if (status_) status_->succeeded(realPath_);
    return true;
}

std::string FilePreferenceStore::keepAside() {
    values_ = nlohmann::json::object();
    onDisk_.reset();
    if (behind_) report(behind_->cancel());
    if ((status_ && !status_->canWrite()) || !open_) return {};
    return DataFile::keepAside(realPath_);
}

}  // namespace eng
