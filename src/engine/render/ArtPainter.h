// Paints a catalogue's pictures into RGBA bytes, ahead on worker threads or when first asked for.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/ArtCache.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/ArtPixels.h"

namespace eng {

class ArtPainter {
public:
    // The catalogue must outlive the painter.
    explicit ArtPainter(const ArtCatalogue* catalogue) : catalogue_(catalogue) {}
    ~ArtPainter();
    ArtPainter(const ArtPainter&) = delete;
    ArtPainter& operator=(const ArtPainter&) = delete;

    // Starts painting every picture on `workers` threads, the ones marked to go first ahead of
    // the rest. Without workers (a platform without threads) each is painted when taken.
    // With a cache, one worker first reads the pictures kept there and nothing is painted when
    // it holds them all; otherwise the workers paint, and once they have painted every picture
    // the last of them writes them there for the next run, as soon as allowWrites says so.
    // holdRest: the workers paint only the first screens' pictures (SpriteArt::firstScreen)
    // until paintTheRest(); one taken meanwhile is painted when taken, as ever.
    void paintAhead(unsigned workers, std::optional<ArtCache> cache = std::nullopt, bool holdRest = false);
    // Lets the workers go on to the pictures held back by paintAhead.
    void paintTheRest();
    // Whether the painted pictures may be written to the cache: only a run that owns the data
    // folder writes in it (a second copy on the same folder reads, but must not write). Until
    // this is called the pictures are held, not written; with false they are never written.
    void allowWrites(bool allowed);
    // Workers that leave a core for the game: one less than the cores, one to three.
    static unsigned defaultWorkers();
    // The pixels of a name: the finished picture from the workers, waited for while one of
    // them paints it, or painted here and now when none has started it. Nothing for a name
    // with no painted picture.
    std::optional<ArtPixels> take(const std::string& name);
    // Paints a picture now, on the calling thread.
    std::optional<ArtPixels> paintNow(const std::string& name) const;

private:
    const ArtCatalogue* catalogue_;
    struct Ahead {
        std::mutex mutex;
        std::condition_variable ready;
        std::deque<std::string> queue;                                      // not started
        std::unordered_set<std::string> painting;                           // on a worker now
        std::unordered_map<std::string, std::optional<ArtPixels>> painted;  // done, not yet taken
        bool stop = false;
        bool allPainted = false;  // the queue ran dry and the last worker finished
        bool reading = false;     // a worker is reading the cache; nothing is painted meanwhile
        bool holding = false;     // only the first screens' pictures are painted for now
        std::unordered_set<std::string> firstScreen;
        // While the pictures are to be kept: a copy of each one painted, and how many are left.
        bool keeping = false;
        ArtCache::Pictures kept;
        std::size_t unpainted = 0;
        std::shared_ptr<const ArtCache> cache;  // set before the workers start, then only read
        enum class Writes { Waiting, Allowed, Refused } writes = Writes::Waiting;
        std::optional<ArtCache::Pictures> held;  // all of them, painted while writes waited
    };
    // Reads `ahead`'s cache into it, or sets it up to keep what the workers paint.
    static void readCache(Ahead& ahead, const ArtCatalogue& catalogue);
    // Keeps a copy of a picture just painted while the pictures are being kept, under the lock;
    // with the last of them, answers them all, to be written (outside the lock), or holds them
    // while writes wait.
    static std::optional<ArtCache::Pictures> keep(Ahead& ahead, const std::string& name,
                                                  const std::optional<ArtPixels>& img);
    // Writes the file; a failure costs one line and a painting at the next start.
    static void write(const ArtCache& cache, const ArtCache::Pictures& all);
    std::shared_ptr<Ahead> ahead_;
    std::vector<std::thread> workers_;
};

}  // namespace eng
