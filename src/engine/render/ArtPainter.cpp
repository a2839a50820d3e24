// Painting ahead: one queue, a few workers, pictures handed over once.
#include "engine/render/ArtPainter.h"

#include <algorithm>
#include <system_error>

#include "engine/core/StartupTrace.h"

namespace eng {

ArtPainter::~ArtPainter() {
    if (ahead_) {
        std::lock_guard<std::mutex> lock(ahead_->mutex);
        ahead_->stop = true;
    }
    for (std::thread& t : workers_) t.join();
}

unsigned ArtPainter::defaultWorkers() {
    unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 3u);
}

std::optional<ArtPixels> ArtPainter::paintNow(const std::string& name) const {
    if (!catalogue_) return std::nullopt;
    std::optional<ArtImage> img = catalogue_->paint(name);
    if (!img) return std::nullopt;
    return ArtPixels{img->width(), img->height(), img->rgba()};
}

std::optional<ArtPixels> ArtPainter::take(const std::string& name) {
    if (ahead_) {
        std::unique_lock<std::mutex> lock(ahead_->mutex);
        auto queued = std::find(ahead_->queue.begin(), ahead_->queue.end(), name);
        if (queued != ahead_->queue.end()) {
            // Not started: painted below, here and now, rather than after the queue before it.
            ahead_->queue.erase(queued);
        } else if (ahead_->painting.count(name) || ahead_->painted.count(name)) {
            if (!ahead_->painted.count(name)) traceStartup("waiting for the picture " + name);
            ahead_->ready.wait(lock, [&] { return ahead_->painted.count(name) != 0; });
            return std::move(ahead_->painted.extract(name).mapped());
        }
    }
    return paintNow(name);
}

void ArtPainter::paintAhead(unsigned workers) {
    if (ahead_ || !catalogue_ || workers == 0) return;
    ahead_ = std::make_shared<Ahead>();
    for (const SpriteArt& a : catalogue_->all())
        if (a.paint) {
            if (a.paintFirst)
                ahead_->queue.push_front(a.name);
            else
                ahead_->queue.push_back(a.name);
        }
    // A worker takes names off the queue and hands pictures over; the catalogue's painters
    // touch nothing but their own picture.
    auto job = [ahead = ahead_, this] {
        for (;;) {
            std::string n;
            {
                std::lock_guard<std::mutex> lock(ahead->mutex);
                if (ahead->stop) return;
                if (ahead->queue.empty()) {
                    if (ahead->painting.empty() && !ahead->allPainted) {
                        ahead->allPainted = true;
                        traceStartup("art painted ahead");
                    }
                    return;
                }
                n = std::move(ahead->queue.front());
                ahead->queue.pop_front();
                ahead->painting.insert(n);
            }
            std::optional<ArtPixels> img = paintNow(n);
            std::lock_guard<std::mutex> lock(ahead->mutex);
            ahead->painting.erase(n);
            ahead->painted[n] = std::move(img);
            ahead->ready.notify_all();
        }
    };
    try {
        for (unsigned i = 0; i < workers; ++i) workers_.emplace_back(job);
    } catch (const std::system_error&) {
        // No threads here (a browser page without shared memory): what no worker took is
        // painted at first use.
    }
    if (workers_.empty()) ahead_.reset();
}

}  // namespace eng
