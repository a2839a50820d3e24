// The picture file: the key, each picture's name and size, then their bytes, and a checksum of
// it all. Read whole into memory the game owns (never mapped: a file cut short by another
// process under a mapping kills the reader), and the pictures read are parts of that copy.
#include "engine/render/ArtCache.h"

#include <cstring>
#include <memory>
#include <unordered_set>

#include "engine/services/DataFile.h"

namespace eng {
namespace {

// "TessArt" and the layout's version. The numbers are the machine's own: the key names the
// build, so a file is only ever read by the build that wrote it.
constexpr char kMagic[8] = {'T', 'e', 's', 's', 'A', 'r', 't', '3'};
// No picture of ours comes near this; a larger size is damage.
constexpr std::uint32_t kMaxSide = 4096;
// The names and sizes of a few dozen pictures.
constexpr std::uint32_t kMaxHeader = 64 * 1024;
// The game's pictures take about 3 MB; a far larger file is damage, and is not read.
constexpr std::size_t kMaxFile = 64u * 1024 * 1024;
// Each picture's bytes start at a multiple of this in the file (and so on a whole word in memory,
// the copy starting where the allocator puts a block): its pixels are read as whole words.
constexpr std::size_t kAlign = 64;

std::size_t padding(std::size_t offset) { return (kAlign - offset % kAlign) % kAlign; }

// A checksum eight bytes at a time: it guards against a damaged file, not against a forged one
// (the file is the player's own, in the player's own folder). Each part of the file is summed
// on its own and the sums folded together, so that the reader needs no copy of the whole.
std::uint64_t mix(std::uint64_t h, std::uint64_t w) {
    h = (h ^ w) * 0xFF51AFD7ED558CCDull;
    return h ^ (h >> 32);
}

std::uint64_t checksum(const void* data, std::size_t n) {
    const auto* p = static_cast<const char*>(data);
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = mix(h, w);
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, p + i, n - i);
    return mix(h, tail);
}

void put32(std::string& out, std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }

void putText(std::string& out, const std::string& s) {
    put32(out, static_cast<std::uint32_t>(s.size()));
    out += s;
}

// Takes the header apart front to back; any read past its end makes it bad for good.
class Reader {
public:
    Reader(const char* bytes, std::size_t size) : begin_(bytes), p_(bytes), left_(size) {}
    std::size_t offset() const { return static_cast<std::size_t>(p_ - begin_); }
    bool ok() const { return ok_; }
    bool done() const { return ok_ && left_ == 0; }
    std::uint32_t u32() {
        std::uint32_t v = 0;
        if (const char* at = take(4)) std::memcpy(&v, at, 4);
        return v;
    }
    std::string text() {
        std::uint32_t n = u32();
        const char* at = take(n);
        return at ? std::string(at, n) : std::string();
    }

    const char* take(std::size_t n) {
        if (!ok_ || n > left_) {
            ok_ = false;
            return nullptr;
        }
        const char* at = p_;
        p_ += n;
        left_ -= n;
        return at;
    }

private:
    const char* begin_;
    const char* p_;
    std::size_t left_;
    bool ok_ = true;
};

}  // namespace

std::string ArtCache::keyFor(const ArtCatalogue& catalogue, const std::string& build) {
    if (build.empty()) return {};
    std::string key = "build " + build;
    for (const SpriteArt& a : catalogue.all())
        if (a.paint) key += "\n" + a.name;
    return key;
}

std::optional<ArtCache::Pictures> ArtCache::read(const ArtCatalogue& catalogue) const {
    if (path_.empty() || key_.empty()) return std::nullopt;
    // Through the data files' one reader: a pipe, a device or a folder in its place is a miss,
    // not a hang.
    DataFile::Contents contents = DataFile::read(path_, kMaxFile);
    if (contents.state != DataFile::Contents::State::Read) return std::nullopt;
    auto file = std::make_shared<const std::string>(std::move(contents.bytes));
    if (file->size() < sizeof kMagic + 4 + 8) return std::nullopt;
    const std::size_t body = file->size() - 8;
    Reader in(file->data(), body);
    const char* front = in.take(sizeof kMagic + 4);
    if (std::memcmp(front, kMagic, sizeof kMagic) != 0) return std::nullopt;
    std::uint32_t headerSize;
    std::memcpy(&headerSize, front + sizeof kMagic, 4);
    const char* headerAt = headerSize <= kMaxHeader ? in.take(headerSize) : nullptr;
    if (!headerAt) return std::nullopt;
    std::uint64_t sum = mix(checksum(front, sizeof kMagic + 4), checksum(headerAt, headerSize));

    Reader header(headerAt, headerSize);
    if (header.text() != key_) return std::nullopt;
    std::unordered_set<std::string> wanted;
    for (const SpriteArt& a : catalogue.all())
        if (a.paint) wanted.insert(a.name);
    const std::uint32_t count = header.u32();
    if (!header.ok() || count != wanted.size()) return std::nullopt;
    Pictures out;
    out.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string name = header.text();
        const std::uint32_t w = header.u32(), h = header.u32();
        // Each painted picture once, and nothing else.
        if (!header.ok() || wanted.erase(name) == 0 || w == 0 || h == 0 || w > kMaxSide || h > kMaxSide)
            return std::nullopt;
        ArtPixels px{static_cast<int>(w), static_cast<int>(h), {}};
        in.take(padding(in.offset()));
        const char* at = in.take(px.size());
        if (!at) return std::nullopt;
        sum = mix(sum, checksum(at, px.size()));
        px.rgba = std::shared_ptr<const std::uint8_t>(file, reinterpret_cast<const std::uint8_t*>(at));
        out.emplace_back(std::move(name), std::move(px));
    }
    std::uint64_t stored;
    std::memcpy(&stored, file->data() + body, 8);
    if (!header.done() || !in.done() || stored != sum) return std::nullopt;
    return out;
}

std::string ArtCache::write(const Pictures& pictures) const {
    if (path_.empty() || key_.empty()) return "no file to keep the pictures in";
    std::string header;
    putText(header, key_);
    put32(header, static_cast<std::uint32_t>(pictures.size()));
    for (const auto& [name, px] : pictures) {
        if (px.width <= 0 || px.height <= 0 || !px.rgba) return "the picture " + name + " has no pixels";
        putText(header, name);
        put32(header, static_cast<std::uint32_t>(px.width));
        put32(header, static_cast<std::uint32_t>(px.height));
    }
    std::string out(kMagic, sizeof kMagic);
    put32(out, static_cast<std::uint32_t>(header.size()));
    std::uint64_t sum = mix(checksum(out.data(), out.size()), checksum(header.data(), header.size()));
    out += header;
    for (const auto& [name, px] : pictures) {
        out.append(padding(out.size()), '\0');
        out.append(reinterpret_cast<const char*>(px.rgba.get()), px.size());
        sum = mix(sum, checksum(px.rgba.get(), px.size()));
    }
    out.append(reinterpret_cast<const char*>(&sum), 8);
    return DataFile::writeAtomically(path_, out);
}

}  // namespace eng
