// Canvas layout, anchored rectangles, the pointer-over-control test and clicks on buttons and
// drop-downs, all through pointer presses on the headless backend.
#include <gtest/gtest.h>

#include "../core/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

using enginetest::TestWorld;

namespace {

// Lays out controls on a canvas in a headless world, sends pointer events and checks rectangles,
// hit tests and the state of the controls. rectChild adds a child with the given anchors, pivot,
// position and size in canvas units, and UiWorld uses it for its buttons, label and drop-down. The
// press, release and tap helpers hand an event to the backend and run a frame so that it is
// handled. Tests aim at the centres that worldRect gives in screen pixels, with y growing upwards.
eng::GameObject& rectChild(eng::GameObject& parent, const std::string& name, eng::Vec2 anchorMin, eng::Vec2 anchorMax,
                           eng::Vec2 pivot, eng::Vec2 pos, eng::Vec2 size) {
    auto& g = parent.addChild(name);
    auto& t = g.transform();
    t.isRect = true;
    t.anchorMin = anchorMin;
    t.anchorMax = anchorMax;
    t.pivot = pivot;
    t.localPosition = {pos.x, pos.y, 0};
    // The size is added to the distance between the anchors. With both anchors at one point it is
    // the whole size; with anchors at 0 and 1, a width of -100 leaves the child 100 units narrower
    // than its parent.
    t.sizeDelta = size;
    return g;
}

// A canvas with two buttons side by side, a label, and a drop-down below them.
struct UiWorld : TestWorld {
    eng::Scene* scene = nullptr;
    explicit UiWorld(eng::Vec2i screen = {1080, 1920}) {
        // Set before the scene is loaded, so the canvas finds this screen size from the start.
        backend.setScreenSize(screen);
        scene = &load("UI", [](eng::Scene& s) {
            auto& canvas = s.createRoot("Canvas");
            canvas.addComponent<eng::Canvas>();
            // The buttons are 300 wide with centres 400 apart, which leaves a gap of 100 units in
            // the middle of the screen.
            for (auto [name, x] : {std::pair{"Left", -200.0f}, std::pair{"Right", 200.0f}}) {
                auto& b = rectChild(canvas, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {300, 150});
                b.addComponent<eng::Image>();
                b.addComponent<eng::Button>();
            }
            rectChild(canvas, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 400}, {600, 100})
                .addComponent<eng::Text>("Score");
            auto& dd = rectChild(canvas, "LanguageDropdown", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -400},
                                 {600, 120});
            dd.addComponent<eng::Image>();
            dd.addComponent<eng::Dropdown>().options = {"English", "Deutsch", "Español", "Français"};
        });
    }
    // The result is not checked for null, so the name must belong to an object in the scene.
    eng::GameObject& find(const std::string& n) { return *scene->find(n); }
    eng::Vec2 centre(eng::GameObject& g) { return g.transform().worldRect().center(); }
    void press(eng::Vec2 p) {
        backend.pointerDown(p);
        frames(1);
    }
    void release(eng::Vec2 p) {
        backend.pointerUp(p);
        frames(1);
    }
    // Press and release fall in separate frames, so a tap takes two frames.
    void tap(eng::Vec2 p) {
        press(p);
        release(p);
    }
};

}  // namespace

TEST(UI, CanvasScaleFitsTheReferenceResolutionToTheScreen) {
    struct Case {
        eng::Vec2i screen;
        float scale;
    };
    // 9:19.5 is taller than the reference: the width decides.
    for (Case c :
         {Case{{1080, 1920}, 1.0f}, Case{{540, 960}, 0.5f}, Case{{1080, 2340}, 1.0f}, Case{{720, 1560}, 2.0f / 3}}) {
        // The smaller of the two ratios wins: for 720 x 1560 the width gives 720 / 1080 = 2/3 and
        // the height 1560 / 1920 = 0.8125, so the scale is 2/3.
        UiWorld w(c.screen);
        w.frames(1);
        auto* canvas = w.find("Canvas").getComponent<eng::Canvas>();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y;
        eng::Rect r = w.find("Canvas").transform().worldRect();
        // The canvas covers the whole screen even where its shape differs from the reference; only
        // the contents follow the scale.
        EXPECT_NEAR(r.w, static_cast<float>(c.screen.x), 1e-2f);
        EXPECT_NEAR(r.h, static_cast<float>(c.screen.y), 1e-2f);
        // A centred control keeps its reference size times the scale, at the screen's centre.
        eng::Rect left = w.find("Left").transform().worldRect();
        EXPECT_NEAR(left.w, 300 * c.scale, 1e-2f);
        EXPECT_NEAR(left.center().x, static_cast<float>(c.screen.x) / 2.0f - 200 * c.scale, 1e-2f);
        EXPECT_NEAR(left.center().y, static_cast<float>(c.screen.y) / 2.0f, 1e-2f);
    }
}

TEST(UI, AnchoredRectanglesAreLaidOutFromTheirAnchorsAndPivot) {
    UiWorld w({540, 960});  // canvas scale 0.5
    eng::GameObject& canvas = w.find("Canvas");
    struct Case {
        const char* name;
        eng::Vec2 aMin, aMax, pivot, pos, size;
        eng::Rect expected;  // screen pixels
    };
    // In canvas units of 1080 x 1920, the top right corner of TopRight is at (1060, 1890), so its
    // lower left is (860, 1790), which halves to (430, 895). Inset shrinks to 980 x 1720 around
    // the centre, which halves to 490 x 860 at (25, 50).
    const Case cases[] = {
        {"TopRight", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100}, {430, 895, 100, 50}},
        {"BottomBar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 160}, {0, 0, 540, 80}},
        {"Inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}, {25, 50, 490, 860}},
        {"LowerLeft", {0, 0}, {0, 0}, {0, 0}, {40, 60}, {100, 100}, {20, 30, 50, 50}},
    };
    for (const Case& c : cases) rectChild(canvas, c.name, c.aMin, c.aMax, c.pivot, c.pos, c.size);
    w.frames(1);
    for (const Case& c : cases) {
        eng::Rect r = w.find(c.name).transform().worldRect();
        EXPECT_NEAR(r.x, c.expected.x, 1e-3f) << c.name;
        EXPECT_NEAR(r.y, c.expected.y, 1e-3f) << c.name;
        EXPECT_NEAR(r.w, c.expected.w, 1e-3f) << c.name;
        EXPECT_NEAR(r.h, c.expected.h, 1e-3f) << c.name;
    }
    // A child of a rectangle is placed inside it; its own scale works about its pivot.
    auto& inner = rectChild(w.find("TopRight"), "Inner", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {20, 20});
    inner.transform().localScale = {2, 2, 1};
    eng::Rect r = inner.transform().worldRect();
    // The offset of 10 units is 5 pixels from the parent's lower left, 430 + 5. The pivot is that
    // same corner, so scaling leaves it in place, and the width is 20 * 2 * 0.5 = 20.
    EXPECT_NEAR(r.x, 435, 1e-3f);
    EXPECT_NEAR(r.y, 900, 1e-3f);
    EXPECT_NEAR(r.w, 20, 1e-3f);
}

TEST(UI, PointerIsOverAControlOnlyAboveARaycastImage) {
    UiWorld w;
    struct Case {
        eng::Vec2 screen;
        bool over;
    };
    // Left button around (340, 960); the label at (540, 1360) is text, not a target.
    for (Case c : {Case{{340, 960}, true}, Case{{195, 890}, true}, Case{{540, 960}, false}, Case{{540, 1360}, false},
                   Case{{20, 20}, false}}) {
        // Left covers x 190..490 and y 885..1035, so (195, 890) is just inside its corner, while
        // (540, 960) falls in the gap between the buttons.
        w.backend.pointerMove(c.screen);
        w.frames(1);
        EXPECT_EQ(w.engine.ui().isPointerOverControl(), c.over) << c.screen.x << "," << c.screen.y;
    }
    w.find("Left").setActive(false);
    w.backend.pointerMove({340, 960});
    // The pointer test is read after a frame has run, here and in the loop above, so that the
    // hiding and the move have been taken in.
    w.frames(1);
    EXPECT_FALSE(w.engine.ui().isPointerOverControl()) << "hidden controls are not there";
}

TEST(UI, AButtonClicksOnceForAPressAndReleaseOnItAndNotAcrossButtons) {
    UiWorld w;
    int left = 0, right = 0;
    w.find("Left").getComponent<eng::Button>()->onClick.add([&] { ++left; });
    w.find("Right").getComponent<eng::Button>()->onClick.add([&] { ++right; });
    w.press(w.centre(w.find("Left")));
    EXPECT_EQ(left, 0) << "a click needs the release";
    w.release(w.centre(w.find("Left")));
    EXPECT_EQ(left, 1);
    // Idle frames after the release must not repeat the click.
    w.frames(3);
    EXPECT_EQ(left, 1);

    w.press(w.centre(w.find("Left")));
    // The pointer goes down on one button and up on the other, so neither has had both halves of a
    // click.
    w.backend.pointerMove(w.centre(w.find("Right")));
    w.release(w.centre(w.find("Right")));
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 0);

    // A complete tap on the button must raise nothing while it is not interactable.
    w.find("Right").getComponent<eng::Button>()->interactable = false;
    w.tap(w.centre(w.find("Right")));
    EXPECT_EQ(right, 0);
}

TEST(UI, ButtonListenersRemovedByKeyNoLongerFire) {
    UiWorld w;
    auto& click = w.find("Left").getComponent<eng::Button>()->onClick;
    std::vector<std::string> heard;
    // add() makes up a key and returns it; it has to be kept if the listener is to be removed
    // later.
    eng::HandlerKey a = click.add([&] { heard.push_back("a"); });
    click.add([&] { heard.push_back("b"); });
    int owner = 0;
    // The caller can also choose the key itself, here an address and a number. The variable owner
    // merely supplies the address.
    eng::HandlerKey c{&owner, 7};
    click.subscribe(c, [&] { heard.push_back("c"); });
    w.tap(w.centre(w.find("Left")));
    // Listeners run in the order they were added, whichever way their key was made.
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "c"}));
    heard.clear();
    click.unsubscribe(a);
    click.unsubscribe(c);
    w.tap(w.centre(w.find("Left")));
    EXPECT_EQ(heard, (std::vector<std::string>{"b"}));
}

TEST(UI, DropdownOpensAndAClickOnAnItemChoosesItOnce) {
    UiWorld w;
    eng::GameObject& ddObject = w.find("LanguageDropdown");
    auto* dd = ddObject.getComponent<eng::Dropdown>();
    std::vector<int> changes;
    dd->onValueChanged.add([&](int v) { changes.push_back(v); });

    w.tap(w.centre(ddObject));
    ASSERT_TRUE(dd->isOpen());
    // The items exist only while the list is open and are numbered from 0, so "Item 2" is the
    // third option and stands for value 2.
    eng::GameObject* item = ddObject.findDescendant("Item 2");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->activeInHierarchy());
    w.tap(w.centre(*item));
    EXPECT_EQ(dd->value(), 2);
    EXPECT_EQ(changes, (std::vector<int>{2}));
    // The drop-down reports itself closed at once, while the list's objects are looked for only
    // after more frames have run.
    EXPECT_FALSE(dd->isOpen());
    w.frames(2);
    EXPECT_EQ(ddObject.findDescendant("Item 2"), nullptr) << "the list goes at the end of the frame";

    // Choosing the current value again raises nothing; a press outside closes the list.
    w.tap(w.centre(ddObject));
    // Opening builds the list anew, so the item is searched for again; the earlier pointer belongs
    // to a list that has gone.
    w.tap(w.centre(*ddObject.findDescendant("Item 2")));
    EXPECT_EQ(changes, (std::vector<int>{2}));
    w.tap(w.centre(ddObject));
    ASSERT_TRUE(dd->isOpen());
    // A point near the top left corner of the screen, away from the controls.
    w.tap({20, 1900});
    EXPECT_FALSE(dd->isOpen());
    EXPECT_EQ(dd->value(), 2);
}

TEST(UI, ADropdownListThatWouldReachTheKeptClearBottomOpensUpwards) {
    // The caption spans y 500..620 of 1920; four items of 110 need 440 below it.
    for (auto [clearBelow, upwards] : {std::pair{0.0f, false}, std::pair{40.0f, false}, std::pair{200.0f, true}}) {
        UiWorld w;
        eng::GameObject& ddObject = w.find("LanguageDropdown");
        auto* dd = ddObject.getComponent<eng::Dropdown>();
        // Set before the tap, because the direction is settled by the time the list is open.
        // Downwards the list ends at 500 - 440 = 60, which clears 0 and 40 but not 200.
        dd->clearBelow = clearBelow;
        w.tap(w.centre(ddObject));
        ASSERT_TRUE(dd->isOpen());
        eng::Rect caption = ddObject.transform().worldRect();
        // openList() is read while the list is open; the tap on an item further down closes it.
        eng::Rect list = dd->openList()->transform().worldRect();
        if (upwards) {
            // Upwards, the list's lower edge rests on the caption's upper edge, so it spans y 620
            // to 1060.
            EXPECT_NEAR(list.y, caption.y + caption.h, 1e-3f) << clearBelow;
        } else {
            EXPECT_NEAR(list.y + list.h, caption.y, 1e-3f) << clearBelow;
        }
        EXPECT_GE(list.y, clearBelow) << clearBelow;
        // The items still answer where they are drawn.
        w.tap(w.centre(*ddObject.findDescendant("Item 3")));
        // The last item must be reachable in both directions, so hit areas have to follow the list
        // to where it was placed.
        EXPECT_EQ(dd->value(), 3) << clearBelow;
    }
}

TEST(UI, AnOpenDropdownListIsAboveControlsThatComeLaterInTheTree) {
    UiWorld w;
    eng::GameObject& ddObject = w.find("LanguageDropdown");
    // A close button under the drop-down, where its list opens, made after it.
    auto& under = rectChild(w.find("Canvas"), "Under", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -700}, {800, 400});
    under.addComponent<eng::Image>();
    int underClicks = 0;
    under.addComponent<eng::Button>().onClick.add([&] { ++underClicks; });
    auto* dd = ddObject.getComponent<eng::Dropdown>();
    w.tap(w.centre(ddObject));
    ASSERT_TRUE(dd->isOpen());
    eng::GameObject& item = *ddObject.findDescendant("Item 1");
    // Guards the setup: unless the button really lies beneath the item, the tap below would prove
    // nothing about which is on top.
    ASSERT_TRUE(under.transform().worldRect().contains(w.centre(item)));
    w.tap(w.centre(item));
    EXPECT_EQ(dd->value(), 1);
    // The list takes the tap for itself, and the button underneath must not hear of it.
    EXPECT_EQ(underClicks, 0);
    // And it is drawn after the control below it.
    w.tap(w.centre(ddObject));
    // A reference to the last frame's items, so no frame may run while it is in use.
    const auto& items = w.backend.lastFrame().items;
    auto at = [&](const std::string& n) {
        return std::find_if(items.begin(), items.end(), [&](const eng::DrawItem& i) { return i.object == n; });
    };
    ASSERT_NE(at("Item 1"), items.end());
    // Items are listed in drawing order, so a later position means drawn on top. If "Under" were
    // absent its iterator would be end(), and the check would fail.
    EXPECT_GT(at("Item 1"), at("Under"));
}
