// Which parts of the screen a new frame changes, and from which item each part must be drawn
// again: bookkeeping over draw lists alone, with no window.
#include "backends/sdl/SdlChangedAreas.h"

#include <cmath>
#include <cstdint>
#include <iterator>

namespace eng {
namespace {

// `now` draws the same pixels as `was` did, whose sprite was named `wasSprite` when it was drawn.
bool sameAs(const DrawItem& was, const std::string& wasSprite, const DrawItem& now) {
    return SdlChangedAreas::sameItem(was, now) && (!now.sprite || now.sprite->name == wasSprite);
}

// Into the names kept before, whose room is used again (every frame keeps a list's names).
void keepSpriteNames(const std::vector<DrawItem>& items, std::vector<std::string>& names) {
    names.resize(items.size());
    for (std::size_t k = 0; k < items.size(); ++k) names[k] = items[k].sprite ? items[k].sprite->name : std::string{};
}

// Areas that touch or nearly touch are drawn as one.
void mergeNear(std::vector<SDL_Rect>& areas) {
    auto near = [](const SDL_Rect& a, const SDL_Rect& b) {
        SDL_Rect grown{a.x - 16, a.y - 16, a.w + 32, a.h + 32};
        return SDL_HasIntersection(&grown, &b) == SDL_TRUE;
    };
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t a = 0; a < areas.size() && !merged; ++a)
            for (std::size_t b = a + 1; b < areas.size() && !merged; ++b)
                if (near(areas[a], areas[b])) {
                    SDL_UnionRect(&areas[a], &areas[b], &areas[a]);
                    areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(b));
                    merged = true;
                }
    }
}

}  // namespace

bool SdlChangedAreas::sameItem(const DrawItem& a, const DrawItem& b) {
    return a.kind == b.kind && a.space == b.space && a.sprite == b.sprite && a.rect == b.rect && a.color == b.color &&
           a.fill == b.fill && a.additive == b.additive && a.fontSize == b.fontSize && a.align == b.align &&
           a.text == b.text;
}

bool SdlChangedAreas::sameCamera(const DrawList& a, const DrawList& b) {
    if (a.hasCamera != b.hasCamera) return false;
    if (!a.hasCamera) return true;
    const CameraView &x = a.camera, &y = b.camera;
    return x.center == y.center && x.halfHeight == y.halfHeight && x.aspect == y.aspect && x.background == y.background;
}

bool SdlChangedAreas::sameAsShownItem(std::size_t shownIndex, const DrawItem& item) const {
    return sameAs(last_.items[shownIndex], lastSprites_[shownIndex], item);
}

bool SdlChangedAreas::sameAsShown(const DrawList& list) const {
    if (list.items.size() != last_.items.size() || !sameCamera(list, last_)) return false;
    for (std::size_t i = 0; i < list.items.size(); ++i)
        if (!sameAsShownItem(i, list.items[i])) return false;
    return true;
}

void SdlChangedAreas::keepShown(const DrawList& list) {
    last_ = list;
    keepSpriteNames(list.items, lastSprites_);
}

void SdlChangedAreas::countAges(const DrawList& list) {
    // How many frames in a row each item has been drawn the same, by its place in the list.
    std::vector<int> ages(list.items.size(), 0);
    for (std::size_t k = 0; k < list.items.size() && k < last_.items.size(); ++k)
        if (sameAsShownItem(k, list.items[k])) ages[k] = (k < ages_.size() ? ages_[k] : 0) + 1;
    ages_.swap(ages);
}

// One pass over the shown list and the new one, in step: an item with an equal at its place in
// the order draws the same pixels; every other one, gone or new or changed, marks where it was
// or is. An item put in or taken out is found by looking a few items ahead for the one that
// comes back into step.
struct SdlChangedAreas::Walk {
    static constexpr std::size_t kLookAhead = 8;

    SdlChangedAreas& self;
    const std::vector<DrawItem>& was;
    const std::vector<DrawItem>& now;
    const SdlView& v;
    SdlFootprint& footprint;
    std::vector<SDL_Rect>& out;
    bool& onlyAmbient;
    // A drifting decoration that has moved less than a pixel since it was drawn shows no change
    // yet: it stays where it is on the screen until it, or another one, has moved a whole pixel
    // (then all of them are drawn where they are, so they keep moving together). On a screen
    // left alone it moves at the idle rate, in steps of two pixels.
    float step = 1;
    bool hold = true;
    bool ambientDue = false;

    bool same(std::size_t i, std::size_t j) const { return self.sameAsShownItem(i, now[j]); }

    bool nearly(std::size_t i, std::size_t j) const {
        const DrawItem &a = was[i], &b = now[j];
        if (!a.ambient || !b.ambient) return false;
        DrawItem moved = a;
        moved.rect.x = b.rect.x;
        moved.rect.y = b.rect.y;
        if (!same(i, j) && !sameAs(moved, self.lastSprites_[i], b)) return false;
        const float kx = b.space == DrawSpace::World ? v.sx : 1, ky = b.space == DrawSpace::World ? v.sy : 1;
        return std::abs((b.rect.x - a.rect.x) * kx) < step && std::abs((b.rect.y - a.rect.y) * ky) < step;
    }

    void add(const DrawItem& item) {
        if (item.color.a < SdlFootprint::kInvisibleAlpha) return;
        const SDL_Rect whole{0, 0, v.vp.w, v.vp.h};
        SDL_Rect r = footprint.reach(item, v);
        if (!SDL_IntersectRect(&r, &whole, &r)) return;  // off the screen: nothing to draw
        onlyAmbient = onlyAmbient && item.ambient;
        ambientDue = ambientDue || item.ambient;
        out.push_back(r);
    }

    bool match(std::size_t i, std::size_t j) {
        if (same(i, j)) return true;
        if (!hold || !nearly(i, j)) return false;
        self.held_.push_back({j, i});
        return true;
    }

    // Back in step a few items on: what was put in or taken out on the way is marked.
    bool skipAhead(std::size_t& i, std::size_t& j) {
        for (std::size_t k = 1; k <= kLookAhead; ++k) {
            if (i < was.size() && j + k < now.size() && same(i, j + k)) {
                for (std::size_t m = j; m < j + k; ++m) add(now[m]);
                j += k;
                return true;
            }
            if (j < now.size() && i + k < was.size() && same(i + k, j)) {
                for (std::size_t m = i; m < i + k; ++m) add(was[m]);
                i += k;
                return true;
            }
        }
        return false;
    }

    void run() {
        out.clear();
        self.held_.clear();
        onlyAmbient = true;
        ambientDue = false;
        std::size_t i = 0, j = 0;
        while (i < was.size() || j < now.size()) {
            if (i < was.size() && j < now.size() && match(i, j)) {
                ++i;
                ++j;
                continue;
            }
            if (skipAhead(i, j)) continue;
            if (i < was.size()) add(was[i++]);
            if (j < now.size()) add(now[j++]);
        }
    }
};

bool SdlChangedAreas::changedAreas(const DrawList& list, const SdlView& v, SdlFootprint& footprint, bool idle,
                                   std::vector<SDL_Rect>& out, bool& onlyAmbient) {
    Walk walk{*this, last_.items, list.items, v, footprint, out, onlyAmbient};
    walk.step = idle ? 2.0f : 1.0f;
    walk.run();
    // A decoration due to move takes the ones held back with it.
    if (walk.ambientDue && !held_.empty()) {
        walk.hold = false;
        walk.run();
    }
    // Past a handful of areas, or past half the screen, drawing everything costs less than
    // drawing its parts.
    mergeNear(out);
    constexpr std::size_t kMostAreas = 6;
    if (out.size() > kMostAreas) {
        for (std::size_t a = 1; a < out.size(); ++a) SDL_UnionRect(&out[0], &out[a], &out[0]);
        out.resize(1);
    }
    long long pixels = 0;
    for (const SDL_Rect& r : out) pixels += static_cast<long long>(r.w) * r.h;
    return pixels * 2 <= static_cast<long long>(v.vp.w) * v.vp.h;
}

const DrawList& SdlChangedAreas::withHeld(const DrawList& list) {
    if (held_.empty()) return list;
    withHeld_ = list;
    for (const auto& [now, was] : held_) withHeld_.items[now] = last_.items[was];
    return withHeld_;
}

void SdlChangedAreas::findCovers(const DrawList& list, const SdlView& v, SdlFootprint& footprint) {
    covers_.clear();
    for (std::size_t k = 0; k < list.items.size(); ++k) {
        SDL_FRect body;
        if (!footprint.body(list.items[k], v, body)) continue;
        // A pixel in from every edge: the renderers round and filter the edges.
        int x0 = static_cast<int>(std::ceil(body.x)) + 1, y0 = static_cast<int>(std::ceil(body.y)) + 1;
        int x1 = static_cast<int>(std::floor(body.x + body.w)) - 1,
            y1 = static_cast<int>(std::floor(body.y + body.h)) - 1;
        if (x1 - x0 >= 8 && y1 - y0 >= 8) covers_.push_back({k, {x0, y0, x1 - x0, y1 - y0}});
    }
}

std::size_t SdlChangedAreas::wholeCover(const DrawList& list, const SdlView& v, SdlFootprint& footprint) {
    const SDL_Rect all{0, 0, v.vp.w, v.vp.h};
    for (std::size_t k = list.items.size(); k-- > 0;)
        if (footprint.hides(list.items[k], v, all)) return k;
    return 0;
}

bool SdlChangedAreas::followBase(const DrawList& list) {
    if (!base_) return false;
    const std::size_t n = baseItems_.size(), at = base_->from;
    auto holds = [&](std::size_t from) {
        if (from + n > list.items.size()) return false;
        bool covered = false;
        for (const Cover& c : covers_)
            if (c.index == from) covered = SDL_RectEquals(&c.rect, &base_->rect) == SDL_TRUE;
        if (!covered) return false;
        for (std::size_t k = 0; k < n; ++k)
            if (!sameAs(baseItems_[k], baseSprites_[k], list.items[from + k])) return false;
        return true;
    };
    for (std::size_t from = at > 8 ? at - 8 : 0; from <= at + 8; ++from)
        if (holds(from)) {
            base_->from = from;
            base_->to = from + n;
            return true;
        }
    base_.reset();
    return false;
}

std::optional<SdlChangedAreas::Base> SdlChangedAreas::newBase(const DrawList& list) const {
    auto settled = [&](std::size_t k) {
        return k < list.items.size() && k < ages_.size() && k < last_.items.size() && ages_[k] >= kSettledFrames &&
               !list.items[k].ambient && sameItem(list.items[k], last_.items[k]);
    };
    for (std::size_t n = covers_.size(); n-- > 0;) {
        const Cover& c = covers_[n];
        std::size_t end = c.index;
        while (settled(end)) ++end;
        if (end >= c.index + 2) return Base{c.index, end, c.rect};
    }
    return std::nullopt;
}

void SdlChangedAreas::keepBase(const DrawList& list, const Base& base) {
    base_ = base;
    baseItems_.assign(list.items.begin() + static_cast<std::ptrdiff_t>(base.from),
                      list.items.begin() + static_cast<std::ptrdiff_t>(base.to));
    keepSpriteNames(baseItems_, baseSprites_);
}

std::vector<SdlChangedAreas::Piece> SdlChangedAreas::pieces(const SDL_Rect& area) const {
    std::vector<Piece> out;
    addPieces(area, covers_.size(), out);
    return out;
}

void SdlChangedAreas::addPieces(const SDL_Rect& a, std::size_t covers, std::vector<Piece>& out) const {
    // The topmost item that hides what is under it, over some of the area: the part it covers
    // is drawn from it up, the bands around that part as the covers below them allow.
    for (std::size_t n = covers; n-- > 0;) {
        const Cover& top = covers_[n];
        SDL_Rect in;
        if (!SDL_IntersectRect(&top.rect, &a, &in)) continue;
        if (base_ && top.index == base_->from)
            out.push_back({in, base_->to, true});
        else
            out.push_back({in, top.index, false});
        if (SDL_RectEquals(&in, &a)) return;
        const SDL_Rect bands[4] = {
            {a.x, a.y, a.w, in.y - a.y},
            {a.x, in.y + in.h, a.w, a.y + a.h - (in.y + in.h)},
            {a.x, in.y, in.x - a.x, in.h},
            {in.x + in.w, in.y, a.x + a.w - (in.x + in.w), in.h},
        };
        for (const SDL_Rect& b : bands)
            if (b.w > 0 && b.h > 0) addPieces(b, n, out);
        return;
    }
    out.push_back({a, 0, false});
}

}  // namespace eng
