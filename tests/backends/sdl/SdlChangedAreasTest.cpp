// Which parts of the screen a frame changes, and from which item each part is drawn again:
// worked out over two draw lists, with no window (plain rectangles stand in for the pictures).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "backends/sdl/SdlChangedAreas.h"

namespace {

// 400 x 400 pixels of game area. The stand-in painter: an item's pixels are its rectangle (in
// the game area's pixels, from the top-left), and a "solid" picture hides what is under it.
constexpr int kSide = 400;
const eng::Sprite solid{"solid", {0, 0, 64, 64}}, glass{"glass", {0, 0, 64, 64}};

class Boxes : public eng::SdlFootprint {
public:
    SDL_Rect reach(const eng::DrawItem& item, const eng::SdlView&) override {
        return {static_cast<int>(item.rect.x), static_cast<int>(item.rect.y), static_cast<int>(item.rect.w),
                static_cast<int>(item.rect.h)};
    }
    bool hides(const eng::DrawItem& item, const eng::SdlView& v, const SDL_Rect& r) override {
        SDL_Rect in = reach(item, v), both;
        return item.sprite == &solid && SDL_IntersectRect(&in, &r, &both) && SDL_RectEquals(&both, &r);
    }
    bool body(const eng::DrawItem& item, const eng::SdlView&, SDL_FRect& out) override {
        out = {item.rect.x, item.rect.y, item.rect.w, item.rect.h};
        return item.sprite == &solid;
    }
};

eng::DrawItem box(const eng::Sprite& s, float x, float y, float w, float h) {
    eng::DrawItem i;
    i.space = eng::DrawSpace::Screen;
    i.sprite = &s;
    i.rect = {x, y, w, h};
    i.color = eng::Color::white();
    return i;
}

std::string str(const std::vector<SDL_Rect>& rects) {
    std::string s;
    for (const SDL_Rect& r : rects)
        s += "{" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," +
             std::to_string(r.h) + "} ";
    return s;
}

// One screen: what it shows, and the answers for the next list.
struct Screen {
    eng::SdlChangedAreas areas;
    Boxes boxes;
    std::vector<SDL_Rect> changed;
    bool onlyAmbient = false;

    static eng::SdlView view(const eng::DrawList& list) { return eng::SdlView::of(list, {0, 0, kSide, kSide}); }
    // The list drawn (or left as it was, as the window does), `frames` times.
    void show(const eng::DrawList& list, int frames = 1) {
        for (int k = 0; k < frames; ++k) {
            areas.countAges(list);
            areas.keepShown(list);
        }
    }
    // Whether `list` is drawn only where it changed (then `changed` says where).
    bool next(const eng::DrawList& list, bool idle = false) {
        return areas.changedAreas(list, view(list), boxes, idle, changed, onlyAmbient);
    }
};

// The background, then eight small items in a row, 40 pixels apart, and one nearly invisible.
eng::DrawList row() {
    eng::DrawList list;
    list.items.push_back(box(solid, 0, 0, kSide, kSide));
    for (int i = 0; i < 8; ++i) list.items.push_back(box(glass, 10 + 50.0f * static_cast<float>(i), 10, 10, 10));
    eng::DrawItem faint = box(glass, 150, 150, 10, 10);
    faint.color.a = 0.01f;
    list.items.push_back(faint);
    return list;
}

TEST(SdlChangedAreas, MarksWhereChangedItemsWereAndAreAndNothingElse) {
    using Change = std::function<void(eng::DrawList&)>;
    const struct {
        const char* what;
        Change change;
        bool partial;
        std::vector<SDL_Rect> areas;
    } cases[] = {
        {"nothing changes", [](eng::DrawList&) {}, true, {}},
        {"an item is tinted", [](eng::DrawList& l) { l.items[2].color.g = 0.5f; }, true, {{60, 10, 10, 10}}},
        {"an item moves 20 pixels: where it was and where it is are one area",
         [](eng::DrawList& l) { l.items[1].rect.x += 20; },
         true,
         {{10, 10, 30, 10}}},
        {"two items far apart change: two areas",
         [](eng::DrawList& l) {
             l.items[1].color.r = 0.5f;
             l.items[8].color.r = 0.5f;
         },
         true,
         {{10, 10, 10, 10}, {360, 10, 10, 10}}},
        {"an item put in between marks only itself",
         [](eng::DrawList& l) { l.items.insert(l.items.begin() + 4, box(glass, 200, 200, 10, 10)); },
         true,
         {{200, 200, 10, 10}}},
        {"an item taken out marks only where it was",
         [](eng::DrawList& l) { l.items.erase(l.items.begin() + 3); },
         true,
         {{110, 10, 10, 10}}},
        {"a nearly invisible item moves", [](eng::DrawList& l) { l.items[9].rect.x = 250; }, true, {}},
        {"an item leaves the screen", [](eng::DrawList& l) { l.items[1].rect.y = -50; }, true, {{10, 10, 10, 10}}},
        {"an item half off the screen: its part on it",
         [](eng::DrawList& l) { l.items[8].rect.y = 395; },
         true,
         {{360, 10, 10, 10}, {360, 395, 10, 5}}},
        {"seven scattered changes are drawn as one area",
         [](eng::DrawList& l) {
             for (int i = 1; i <= 7; ++i) l.items[static_cast<std::size_t>(i)].color.b = 0.5f;
         },
         true,
         {{10, 10, 310, 10}}},
        {"the background changes: drawn whole", [](eng::DrawList& l) { l.items[0].color.r = 0.9f; }, false, {}},
    };
    for (const auto& c : cases) {
        Screen screen;
        screen.show(row());
        eng::DrawList list = row();
        c.change(list);
        EXPECT_EQ(screen.next(list), c.partial) << c.what;
        if (c.partial) {
            EXPECT_EQ(str(screen.changed), str(c.areas)) << c.what;
        }
        EXPECT_FALSE(screen.onlyAmbient && !screen.changed.empty()) << c.what;
    }
}

TEST(SdlChangedAreas, ADriftingDecorationStaysWhereItWasDrawnUntilItHasMovedAWholePixel) {
    Screen screen;
    eng::DrawList list = row();
    list.items[1].ambient = list.items[5].ambient = true;
    screen.show(list);
    const struct {
        const char* what;
        float first, second;  // pixels each decoration moves
        bool idle;
        std::vector<SDL_Rect> areas;
        float firstShownAt;  // where the screen shows the first one afterwards
    } steps[] = {
        {"0.4 pixels", 0.4f, 0, false, {}, 10},
        {"0.8 pixels", 0.4f, 0, false, {}, 10},
        {"1.2 pixels", 0.4f, 0, false, {{10, 10, 11, 10}}, 11.2f},
        {"idle, 1.6 pixels from where it was drawn", 1.6f, 0, true, {}, 11.2f},
        {"idle, 2.4 pixels", 0.8f, 0, true, {{11, 10, 12, 10}}, 13.6f},
        {"0.5 pixels, while the other one is due: both move",
         0.5f,
         1.5f,
         false,
         {{13, 10, 11, 10}, {210, 10, 11, 10}},
         14.1f},
    };
    for (const auto& step : steps) {
        list.items[1].rect.x += step.first;
        list.items[5].rect.x += step.second;
        ASSERT_TRUE(screen.next(list, step.idle)) << step.what;
        EXPECT_EQ(str(screen.changed), str(step.areas)) << step.what;
        EXPECT_TRUE(screen.onlyAmbient) << step.what;
        const eng::DrawList& drawn = screen.areas.withHeld(list);
        EXPECT_NEAR(drawn.items[1].rect.x, step.firstShownAt, 1e-4) << step.what;
        screen.show(drawn);
    }
    list.items[3].rect.y += 30;
    ASSERT_TRUE(screen.next(list));
    EXPECT_FALSE(screen.onlyAmbient) << "a change of an item that is no decoration";
}

// The background, a panel whose body hides what is under it, and two tiles on the panel.
eng::DrawList board() {
    eng::DrawList list;
    list.items.push_back(box(solid, 0, 0, kSide, kSide));
    list.items.push_back(box(solid, 100, 100, 200, 200));
    list.items.push_back(box(glass, 120, 120, 20, 20));
    list.items.push_back(box(glass, 160, 120, 20, 20));
    eng::DrawItem bubble = box(glass, 20, 300, 40, 40);
    bubble.ambient = true;
    list.items.push_back(bubble);
    return list;
}

TEST(SdlChangedAreas, EachPartOfAnAreaIsDrawnFromTheTopmostCoverOverIt) {
    Screen screen;
    const eng::DrawList list = board();
    screen.areas.findCovers(list, Screen::view(list), screen.boxes);
    // A pixel in from every edge.
    ASSERT_EQ(screen.areas.covers().size(), 2u);
    EXPECT_EQ(str({screen.areas.covers()[1].rect}), str({{101, 101, 198, 198}}));
    eng::DrawList veiled = list;
    veiled.items.push_back(box(solid, 0, 0, kSide, kSide));
    EXPECT_EQ(eng::SdlChangedAreas::wholeCover(veiled, Screen::view(veiled), screen.boxes), 5u)
        << "the topmost item that hides the whole screen";

    using Piece = eng::SdlChangedAreas::Piece;
    const struct {
        const char* what;
        SDL_Rect area;
        std::vector<Piece> pieces;
    } cases[] = {
        {"inside the panel: from the panel up", {150, 150, 20, 20}, {{{150, 150, 20, 20}, 1, false}}},
        {"across the panel's left edge: the part off it from the background up",
         {90, 150, 20, 20},
         {{{101, 150, 9, 20}, 1, false}, {{90, 150, 11, 20}, 0, false}}},
        {"in the corner the background's body leaves: from the bottom",
         {0, 0, 5, 5},
         {{{1, 1, 4, 4}, 0, false}, {{0, 0, 5, 1}, 0, false}, {{0, 1, 1, 4}, 0, false}}},
    };
    for (const auto& c : cases) {
        const std::vector<Piece> pieces = screen.areas.pieces(c.area);
        ASSERT_EQ(pieces.size(), c.pieces.size()) << c.what;
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            EXPECT_EQ(str({pieces[k].rect}), str({c.pieces[k].rect})) << c.what << ", piece " << k;
            EXPECT_EQ(pieces[k].from, c.pieces[k].from) << c.what << ", piece " << k;
            EXPECT_EQ(pieces[k].onBase, c.pieces[k].onBase) << c.what << ", piece " << k;
        }
    }
}

TEST(SdlChangedAreas, TheBaseHoldsSettledItemsOnACoverAndFollowsThemUntilOneChanges) {
    Screen screen;
    eng::DrawList list = board();
    auto cover = [&](const eng::DrawList& l) { screen.areas.findCovers(l, Screen::view(l), screen.boxes); };
    // An item counts as settled once it has been drawn the same in that many frames after its first.
    screen.show(list, eng::SdlChangedAreas::kSettledFrames);
    cover(list);
    EXPECT_FALSE(screen.areas.newBase(list)) << "nothing has settled yet";

    screen.show(list);
    cover(list);
    const std::optional<eng::SdlChangedAreas::Base> base = screen.areas.newBase(list);
    ASSERT_TRUE(base);
    // The topmost cover, the panel, and the tiles on it; the drifting bubble is left out.
    EXPECT_EQ(base->from, 1u);
    EXPECT_EQ(base->to, 4u);
    EXPECT_EQ(str({base->rect}), str({{101, 101, 198, 198}}));
    screen.areas.keepBase(list, *base);
    const std::vector<eng::SdlChangedAreas::Piece> onPanel = screen.areas.pieces({150, 150, 20, 20});
    ASSERT_EQ(onPanel.size(), 1u);
    EXPECT_TRUE(onPanel[0].onBase);
    EXPECT_EQ(onPanel[0].from, 4u) << "what lies above the base";

    // An item put in under the panel moves the base along with its items.
    list.items.insert(list.items.begin() + 1, box(glass, 10, 10, 5, 5));
    cover(list);
    ASSERT_TRUE(screen.areas.followBase(list));
    EXPECT_EQ(screen.areas.base()->from, 2u);
    EXPECT_EQ(screen.areas.base()->to, 5u);

    // A tile of the base changes: there is no base until it has settled again.
    list.items[3].color.a = 0.5f;
    cover(list);
    EXPECT_FALSE(screen.areas.followBase(list));
    EXPECT_FALSE(screen.areas.base());
    EXPECT_FALSE(screen.areas.pieces({150, 150, 20, 20})[0].onBase);
}

}  // namespace
