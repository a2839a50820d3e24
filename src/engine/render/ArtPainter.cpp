// Painting ahead: one queue, a few workers, pictures handed over once.
#include "engine/render/ArtPainter.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "engine/core/StartupTrace.h"

namespace eng {

ArtPainter::~ArtPainter() {
    if (ahead_) {
        std::lock_guard<std::mutex> lock(ahead_->mutex);
        ahead_->stop = true;
        ahead_->ready.notify_all();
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
    return ArtPixels::own(img->width(), img->height(), img->rgba());
}

std::optional<ArtPixels> ArtPainter::take(const std::string& name) {
    if (ahead_) {
        std::unique_lock<std::mutex> lock(ahead_->mutex);
        // Reading the cache takes a few milliseconds; painting here meanwhile would be wasted.
        ahead_->ready.wait(lock, [&] { return !ahead_->reading; });
        auto queued = std::find(ahead_->queue.begin(), ahead_->queue.end(), name);
        if (queued != ahead_->queue.end()) {
            // Not started: painted below, here and now, rather than after the queue before it.
            ahead_->queue.erase(queued);
            lock.unlock();
            std::optional<ArtPixels> img = paintNow(name);
            lock.lock();
            if (std::optional<ArtCache::Pictures> all = keep(*ahead_, name, img)) {
                // The last picture was painted here: the file is written on a thread of its
                // own rather than on the one that draws.
                lock.unlock();
                try {
                    workers_.emplace_back([all = std::move(*all), cache = ahead_->cache] { write(*cache, all); });
                } catch (const std::system_error&) {
                    // No thread to be had: kept at a later start.
                }
            }
            return img;
        }
        if (ahead_->painting.count(name) || ahead_->painted.count(name)) {
            if (!ahead_->painted.count(name)) traceStartup("waiting for the picture " + name);
            ahead_->ready.wait(lock, [&] { return ahead_->painted.count(name) != 0; });
            return std::move(ahead_->painted.extract(name).mapped());
        }
    }
    return paintNow(name);
}

void ArtPainter::readCache(Ahead& ahead, const ArtCatalogue& catalogue) {
    std::optional<ArtCache::Pictures> pictures = ahead.cache->read(catalogue);
    std::lock_guard<std::mutex> lock(ahead.mutex);
    ahead.reading = false;
    if (pictures) {
        for (auto& [name, px] : *pictures) ahead.painted[name] = std::move(px);
        ahead.queue.clear();
        traceStartup("art read from the cache");
    } else {
        ahead.keeping = true;
        ahead.unpainted = ahead.queue.size();
    }
    ahead.ready.notify_all();
}

std::optional<ArtCache::Pictures> ArtPainter::keep(Ahead& ahead, const std::string& name,
                                                   const std::optional<ArtPixels>& img) {
    if (!ahead.keeping) return std::nullopt;
    if (!img) {
        // A file without it would be refused at every start.
        ahead.keeping = false;
        ahead.kept.clear();
        return std::nullopt;
    }
    ahead.kept.emplace_back(name, *img);
    if (--ahead.unpainted > 0) return std::nullopt;
    ahead.keeping = false;
    std::optional<ArtCache::Pictures> all = std::move(ahead.kept);
    ahead.kept.clear();
    if (ahead.writes == Ahead::Writes::Allowed) return all;
    if (ahead.writes == Ahead::Writes::Waiting) ahead.held = std::move(all);
    return std::nullopt;
}

void ArtPainter::allowWrites(bool allowed) {
    if (!ahead_) return;
    std::optional<ArtCache::Pictures> all;
    {
        std::lock_guard<std::mutex> lock(ahead_->mutex);
        if (ahead_->writes != Ahead::Writes::Waiting) return;
        ahead_->writes = allowed ? Ahead::Writes::Allowed : Ahead::Writes::Refused;
        all.swap(ahead_->held);
    }
    if (!allowed || !all) return;
    // Painted before the answer came: written on a thread of its own, not the one that draws.
    try {
        workers_.emplace_back([all = std::move(*all), cache = ahead_->cache] { write(*cache, all); });
    } catch (const std::system_error&) {
        // No thread to be had: kept at a later start.
    }
}

void ArtPainter::write(const ArtCache& cache, const ArtCache::Pictures& all) {
    std::string why = cache.write(all);
    if (!why.empty())
        std::fprintf(stderr, "pictures: not kept for the next start (%s); they are painted again then\n", why.c_str());
}

void ArtPainter::paintTheRest() {
    if (!ahead_) return;
    std::lock_guard<std::mutex> lock(ahead_->mutex);
    ahead_->holding = false;
    ahead_->ready.notify_all();
}

void ArtPainter::paintAhead(unsigned workers, std::optional<ArtCache> cache, bool holdRest) {
    if (ahead_ || !catalogue_ || workers == 0) return;
    ahead_ = std::make_shared<Ahead>();
    // The first screens' pictures ahead of the rest, the biggest of all first.
    std::deque<std::string> rest;
    for (const SpriteArt& a : catalogue_->all())
        if (a.paint) {
            if (a.paintFirst)
                ahead_->queue.push_front(a.name);
            else if (a.firstScreen)
                ahead_->queue.push_back(a.name);
            else
                rest.push_back(a.name);
            if (a.firstScreen || a.paintFirst) ahead_->firstScreen.insert(a.name);
        }
    ahead_->queue.insert(ahead_->queue.end(), rest.begin(), rest.end());
    ahead_->holding = holdRest;
    ahead_->reading = cache.has_value();
    if (cache) ahead_->cache = std::make_shared<const ArtCache>(std::move(*cache));
    // A worker takes names off the queue and hands pictures over; the catalogue's painters
    // touch nothing but their own picture.
    auto job = [ahead = ahead_, catalogue = catalogue_, this](bool reads) {
        if (reads) readCache(*ahead, *catalogue);
        for (;;) {
            std::string n;
            {
                std::unique_lock<std::mutex> lock(ahead->mutex);
                // Held back: a picture of a later screen waits until the first ones are up.
                ahead->ready.wait(lock, [&] {
                    const bool held = ahead->holding && !ahead->queue.empty() &&
                                      !ahead->firstScreen.count(ahead->queue.front());
                    return (!ahead->reading && !held) || ahead->stop;
                });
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
            std::optional<ArtCache::Pictures> all;
            {
                std::lock_guard<std::mutex> lock(ahead->mutex);
                all = keep(*ahead, n, img);
                ahead->painting.erase(n);
                ahead->painted[n] = std::move(img);
                ahead->ready.notify_all();
            }
            if (all) write(*ahead->cache, *all);
        }
    };
    try {
        for (unsigned i = 0; i < workers; ++i) workers_.emplace_back(job, i == 0 && ahead_->reading);
    } catch (const std::system_error&) {
        // No threads here (a browser page without shared memory): what no worker took is
        // painted at first use.
    }
    if (workers_.empty()) ahead_.reset();
}

}  // namespace eng
