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

#include "engine/render/ArtCatalogue.h"

namespace eng {

// A painted picture as straight-alpha RGBA bytes, row by row from the top.
struct ArtPixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

class ArtPainter {
public:
    // The catalogue must outlive the painter.
    explicit ArtPainter(const ArtCatalogue* catalogue) : catalogue_(catalogue) {}
    ~ArtPainter();
    ArtPainter(const ArtPainter&) = delete;
    ArtPainter& operator=(const ArtPainter&) = delete;

    // Starts painting every picture on `workers` threads, the ones marked to go first ahead of
    // the rest. Without workers (a platform without threads) each is painted when taken.
    void paintAhead(unsigned workers);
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
    };
    std::shared_ptr<Ahead> ahead_;
    std::vector<std::thread> workers_;
};

}  // namespace eng
