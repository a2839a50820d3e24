// Painted pictures kept on disk between runs, so that a later start reads them back instead of
// painting them again.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/ArtCatalogue.h"
#include "engine/render/ArtPixels.h"

namespace eng {

class ArtCache {
public:
    using Pictures = std::vector<std::pair<std::string, ArtPixels>>;

    // The file and the key its pictures are kept under. The key names what painted them (the
    // build of the game and its catalogue): a file kept under another key is not read.
    ArtCache(std::string path, std::string key) : path_(std::move(path)), key_(std::move(key)) {}

    const std::string& path() const { return path_; }

    // The pictures kept under this key, exactly one for each painted picture of `catalogue`;
    // nothing when the file is missing, kept under another key, cut short or damaged (the
    // pictures are then painted again and the file written anew).
    std::optional<Pictures> read(const ArtCatalogue& catalogue) const;
    // Replaces the file (atomically: a crash leaves the old one or the new one). Answers an
    // empty string on success, else why it could not be written.
    std::string write(const Pictures& pictures) const;

    // A key for `catalogue` as painted by the build `build`: empty (nothing can be kept) when
    // the build is unknown, since another build may paint the same names differently.
    static std::string keyFor(const ArtCatalogue& catalogue, const std::string& build);

private:
    std::string path_;
    std::string key_;
};

}  // namespace eng
