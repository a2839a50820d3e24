// The picture file: the key, each picture's name and size, then their bytes, and a checksum of
// it all. Read straight into the pictures' own buffers: it is read at every start.
#include "engine/render/ArtCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <unordered_set>

#include "engine/services/DataFile.h"

namespace eng {
namespace {

// "TessArt" and the layout's version. The numbers are the machine's own: the key names the
// build, so a file is only ever read by the build that wrote it.
constexpr char kMagic[8] = {'T', 'e', 's', 's', 'A', 'r', 't', '2'};
// No picture of ours comes near this; a larger size is damage.
constexpr std::uint32_t kMaxSide = 4096;
// The names and sizes of a few dozen pictures.
constexpr std::uint32_t kMaxHeader = 64 * 1024;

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
    explicit Reader(const std::string& bytes) : p_(bytes.data()), left_(bytes.size()) {}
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

private:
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

    const char* p_;
    std::size_t left_;
    bool ok_ = true;
};

// Exactly n bytes from the file, or false.
bool readExact(int fd, void* into, std::size_t n) {
    auto* p = static_cast<char*>(into);
    while (n > 0) {
        ssize_t got = ::read(fd, p, n);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        p += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

class OpenFile {
public:
    explicit OpenFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~OpenFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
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
    OpenFile file(path_);
    struct stat st {};
    if (file.fd() < 0 || ::fstat(file.fd(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;

    char front[sizeof kMagic + 4];
    if (!readExact(file.fd(), front, sizeof front) || std::memcmp(front, kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    std::uint32_t headerSize;
    std::memcpy(&headerSize, front + sizeof kMagic, 4);
    if (headerSize > kMaxHeader) return std::nullopt;
    std::string header(headerSize, '\0');
    if (!readExact(file.fd(), header.data(), header.size())) return std::nullopt;
    std::uint64_t sum = mix(checksum(front, sizeof front), checksum(header.data(), header.size()));

    Reader in(header);
    if (in.text() != key_) return std::nullopt;
    std::unordered_set<std::string> wanted;
    for (const SpriteArt& a : catalogue.all())
        if (a.paint) wanted.insert(a.name);
    const std::uint32_t count = in.u32();
    if (!in.ok() || count != wanted.size()) return std::nullopt;
    Pictures out;
    out.reserve(count);
    std::uint64_t total = sizeof front + std::uint64_t{headerSize} + 8;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string name = in.text();
        const std::uint32_t w = in.u32(), h = in.u32();
        // Each painted picture once, and nothing else.
        if (!in.ok() || wanted.erase(name) == 0 || w == 0 || h == 0 || w > kMaxSide || h > kMaxSide)
            return std::nullopt;
        total += std::uint64_t{w} * h * 4;
        out.emplace_back(std::move(name), ArtPixels{static_cast<int>(w), static_cast<int>(h), {}});
    }
    // A file cut short or grown is refused before a picture's worth of memory is taken for it.
    if (!in.done() || total != static_cast<std::uint64_t>(st.st_size)) return std::nullopt;
    for (auto& [name, px] : out) {
        px.rgba.resize(static_cast<std::size_t>(px.width) * static_cast<std::size_t>(px.height) * 4);
        if (!readExact(file.fd(), px.rgba.data(), px.rgba.size())) return std::nullopt;
        sum = mix(sum, checksum(px.rgba.data(), px.rgba.size()));
    }
    std::uint64_t stored;
    if (!readExact(file.fd(), &stored, 8) || stored != sum) return std::nullopt;
    return out;
}

std::string ArtCache::write(const Pictures& pictures) const {
    if (path_.empty() || key_.empty()) return "no file to keep the pictures in";
    std::string header;
    putText(header, key_);
    put32(header, static_cast<std::uint32_t>(pictures.size()));
    for (const auto& [name, px] : pictures) {
        if (px.width <= 0 || px.height <= 0 ||
            px.rgba.size() != static_cast<std::size_t>(px.width) * static_cast<std::size_t>(px.height) * 4)
            return "the picture " + name + " has not the bytes of its size";
        putText(header, name);
        put32(header, static_cast<std::uint32_t>(px.width));
        put32(header, static_cast<std::uint32_t>(px.height));
    }
    std::string out(kMagic, sizeof kMagic);
    put32(out, static_cast<std::uint32_t>(header.size()));
    std::uint64_t sum = mix(checksum(out.data(), out.size()), checksum(header.data(), header.size()));
    out += header;
    for (const auto& [name, px] : pictures) {
        out.append(reinterpret_cast<const char*>(px.rgba.data()), px.rgba.size());
        sum = mix(sum, checksum(px.rgba.data(), px.rgba.size()));
    }
    out.append(reinterpret_cast<const char*>(&sum), 8);
    return DataFile::writeAtomically(path_, out);
}

}  // namespace eng
