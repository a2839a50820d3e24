// User-interface graphics, canvases, drop-downs and the pointer-over-control test.
#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Pointer.h"
#include "engine/render/DrawBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/UISystem.h"

namespace eng {

// Turns shown interface objects into screen-space draw items, and pointer presses into clicks.
// Drawing and hit testing share one order: canvases by sortingOrder, then parents before children,
// so whatever comes later lies on top. Canvas::scopeDraw sets the order that Image and Text copy
// into their items. UISystem::update lays the canvases out first, since hit tests read world
// rectangles, then climbs from the graphic hit to the control that owns it. An open Dropdown list
// is an ordinary child subtree, raised above its canvas both when drawn and when hit.
Rect Graphic::screenRect() const { return gameObject().transform().worldRect(); }

Rect Graphic::hitRect() const {
    Rect r = screenRect();
    if (minHitSize <= 0) return r;
    const Vec3 scale = gameObject().transform().lossyScale();
    const float w = std::max(r.w, minHitSize * std::fabs(scale.x)), h = std::max(r.h, minHitSize * std::fabs(scale.y));
    return {r.x + r.w / 2 - w / 2, r.y + r.h / 2 - h / 2, w, h};
}

void Image::collectDraw(DrawBuilder& out) {
    // Skipping the draw does not affect clicks: graphicAt looks only at raycastTarget and the
    // rectangle, so a fully transparent image still takes them.
    if (color.a <= 0 || fillAmount <= 0) return;
    Rect r = screenRect();
    if (r.w == 0 || r.h == 0) return;
    DrawItem item;
    item.kind = DrawKind::Sprite;
    item.space = DrawSpace::Screen;
    item.sprite = sprite;
    item.rect = r;
    item.color = color;
    item.order = out.canvasOrder;
    item.fill = std::clamp(fillAmount, 0.0f, 1.0f);
    item.object = gameObject().name();
    out.list.items.push_back(std::move(item));
}

void Text::collectDraw(DrawBuilder& out) {
    if (color.a <= 0 || text.empty()) return;
    Rect r = screenRect();
    // The world scale includes the canvas's scale factor, which turns canvas units into pixels:
    // size 60 under a scale of 0.5 is 30 pixels. The absolute value keeps a mirrored object's size
    // positive.
    float px = fontSize * std::fabs(gameObject().transform().lossyScale().y);
    if (px < 0.5f) return;
    // A text never runs out of its box, nor off the screen, at whatever scale a tween has it:
    // it is drawn at the largest size at which it fits.
    const float screenW = static_cast<float>(out.list.screen.x);
    float room = r.w;
    // Centred text grows both ways, so the nearer screen edge limits it: a box at x 900, 300 wide,
    // on a 1080 screen has its centre at 1050, which leaves 2 * 30 = 60 pixels. A centre off the
    // screen keeps the full box width.
    if (align == TextAlign::Center) {
        const float cx = r.x + r.w / 2;
        if (cx > 0 && cx < screenW) room = std::min(r.w, 2 * std::min(cx, screenW - cx));
    } else if (align == TextAlign::Left) {
        if (r.x >= 0 && r.x < screenW) room = std::min(r.w, screenW - r.x);
    } else if (r.x + r.w > 0 && r.x + r.w <= screenW) {
        room = std::min(r.w, r.x + r.w);
    }
    px = engine().textMetrics().fit(text, px, {room, r.h});
    DrawItem item;
    item.kind = DrawKind::Text;
    item.space = DrawSpace::Screen;
    item.rect = r;
    item.color = color;
    item.order = out.canvasOrder;
    item.text = text;
    item.fontSize = px;
    item.align = align;
    item.object = gameObject().name();
    out.list.items.push_back(std::move(item));
}

float Canvas::scaleFactor() const {
    Vec2i s = engine().screenSize();
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    // The smaller ratio makes the whole reference area fit: 1080x1920 on a 1080x1080 screen gives
    // min(1, 0.5625) = 0.5625.
    return std::min(static_cast<float>(s.x) / referenceResolution.x, static_cast<float>(s.y) / referenceResolution.y);
}

void Canvas::layout() {
    Transform& t = gameObject().transform();
    Vec2i s = engine().screenSize();
    float k = scaleFactor();
    t.isRect = true;
    t.pivot = {0, 0};
    t.anchorMin = t.anchorMax = {0, 0};
    t.localPosition = {0, 0, 0};
    t.localScale = {k, k, 1};
    // The size is in canvas units, so that size times scale covers the screen: 1080 pixels at
    // 0.5625 is 1920 units. A zero scale gives size 0 instead of a division by zero.
    t.sizeDelta = {k > 0 ? static_cast<float>(s.x) / k : 0, k > 0 ? static_cast<float>(s.y) / k : 0};
}

void Canvas::scopeDraw(DrawBuilder& out) const {
    out.inCanvas = true;
    out.canvasOrder = sortingOrder;
}

void Dropdown::scopeChildDraw(const GameObject& child, DrawBuilder& out) const {
    // Added to the canvas's own order rather than replacing it, so a canvas at order 5 draws its
    // open list at 30005.
    if (openList() == &child) out.canvasOrder += kListOrder;
}

void Canvas::onShow() {
    layout();
    engine().ui().registerCanvas(this);
}

void Canvas::onHide() { engine().ui().unregisterCanvas(this); }

// With three options, 7 becomes 2; with none, the value is 0 and the caption keeps its old text.
// Value and caption are both updated before the event, so listeners see the new state.
void Dropdown::setValue(int v) {
    int clamped = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    bool changed = clamped != value_;
    value_ = clamped;
    refreshCaption();
    if (changed) onValueChanged.raise(value_);
}

void Dropdown::setValueWithoutNotify(int v) {
    value_ = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    refreshCaption();
}

void Dropdown::refreshCaption() {
    // The range is checked again because options is public and may have been shortened since the
    // value was set.
    if (captionText && value_ >= 0 && value_ < static_cast<int>(options.size()))
        captionText->text = options[static_cast<std::size_t>(value_)];
}

void Dropdown::click() {
    if (!interactable) return;
    if (isOpen())
        hide();
    else
        show();
}

void Dropdown::show() {
    if (isOpen() || !gameObject().activeInHierarchy()) return;
    GameObject& list = gameObject().addChild("Dropdown List");
    Transform& lt = list.transform();
    lt.isRect = true;
    lt.anchorMin = {0, 0};
    lt.anchorMax = {1, 0};
    lt.pivot = {0.5f, 1};
    float h = itemHeight * static_cast<float>(options.size());
    lt.sizeDelta = {0, h};
    lt.localPosition = {0, 0, 0};
    list.addComponent<Image>(listSprite ? listSprite : itemSprite, listColor);
    for (std::size_t i = 0; i < options.size(); ++i) {
        GameObject& item = list.addChild("Item " + std::to_string(i));
        Transform& it = item.transform();
        it.isRect = true;
        it.anchorMin = {0, 1};
        it.anchorMax = {1, 1};
        it.pivot = {0.5f, 1};
        it.sizeDelta = {-8, itemHeight - 8};
        it.localPosition = {0, -itemHeight * static_cast<float>(i) - 4, 0};
        const Color lighter{itemColor.r * 1.6f, itemColor.g * 1.6f, itemColor.b * 1.6f, itemColor.a};
        Color c = static_cast<int>(i) == value_ ? chosenItemColor.value_or(lighter) : itemColor;
        item.addComponent<Image>(itemSprite, c);
        auto& b = item.addComponent<Button>();
        Ref<Dropdown> self(this);
        int index = static_cast<int>(i);
        b.onClick.add([self, index] {
            if (Dropdown* d = self.get()) {
                d->hide();
                d->setValue(index);
            }
        });
        GameObject& label = item.addChild("Text");
        label.transform().isRect = true;
        label.transform().anchorMin = {0, 0};
        label.transform().anchorMax = {1, 1};
        label.transform().sizeDelta = {0, 0};
        label.addComponent<Text>(options[i], itemFontSize, itemTextColor);
    }
    list_ = Ref<GameObject>(&list);
    openMark_.set(true);
    Rect r = lt.worldRect();
    float screenPerUnit = h > 0 ? r.h / h : 0;
    if (r.y < clearBelow * screenPerUnit) {
        lt.anchorMin = {0, 1};
        lt.anchorMax = {1, 1};
        lt.pivot = {0.5f, 0};
    }
}

// Safe to call when already closed. Deactivating the list takes it out of the shown walks at once,
// and resetting list_ makes isOpen() false straight away.
void Dropdown::hide() {
    if (GameObject* l = list_.get()) {
        l->setActive(false);
        l->destroy();
    }
    openMark_.set(false);
    list_.reset();
}

void UISystem::registerCanvas(Canvas* c) {
    // Removing it first keeps a canvas from being listed twice. It also moves a canvas shown again
    // to the end, hence on top of others with the same sortingOrder, as the sort is stable.
    unregisterCanvas(c);
    canvases_.push_back(Ref<Canvas>(c));
}

void UISystem::unregisterCanvas(Canvas* c) {
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                   [c](const Ref<Canvas>& r) { return !r || r.get() == c; }),
                    canvases_.end());
}

std::vector<Canvas*> UISystem::canvases() const {
    std::vector<Canvas*> out;
    for (auto& r : canvases_)
        if (Canvas* c = r.get(); c && c->gameObject().activeInHierarchy() && !c->gameObject().destroyed())
            out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void UISystem::layout() {
    for (Canvas* c : canvases()) c->layout();
}

namespace {
// Below a shown, living top, an object is shown and living when it is so itself.
template <class F>
void walkShownGraphics(GameObject& go, F& fn) {
    if (!go.activeSelf() || go.destroyRequestedSelf()) return;
    for (auto& c : go.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get())) fn(*g);
    for (std::size_t i = 0; i < go.children().size(); ++i) walkShownGraphics(*go.children()[i], fn);
}

template <class F>
void walkGraphics(GameObject& go, F&& fn) {
    // The ancestors are checked once here, so the recursion needs to look only at each object's
    // own flags.
    if (!go.activeInHierarchy() || go.destroyed()) return;
    walkShownGraphics(go, fn);
}

// Takes the nearest control upwards, so a hit on a button's picture or label counts for the
// button. A list item finds its own Button first, while the list's backing leads up to the
// Dropdown, whose click closes the list.
Selectable* selectableOf(GameObject* go) {
    for (; go; go = go->parent())
        if (auto* s = go->getComponent<Selectable>()) return s;
    return nullptr;
}
}  // namespace

Graphic* UISystem::graphicAt(Vec2 screen) const {
    Graphic* hit = nullptr;
    auto test = [&](Graphic& g) {
        if (g.raycastTarget && g.hitRect().contains(screen)) hit = &g;
    };
    for (Canvas* c : canvases()) walkGraphics(c->gameObject(), test);
    // Open drop-down lists lie above everything else of their canvas.
    if (Dropdown::openListCount() <= 0) return hit;
    Graphic* below = hit;
    hit = nullptr;
    for (Canvas* c : canvases()) {
        std::vector<Dropdown*> ds;
        c->gameObject().getComponentsInChildren<Dropdown>(ds);
        for (Dropdown* d : ds)
            if (GameObject* list = d->openList()) walkGraphics(*list, test);
    }
    return hit ? hit : below;
}

Selectable* UISystem::findShownControl(const std::string& name) const {
    Selectable* found = nullptr;
    for (Canvas* c : canvases()) {
        std::function<void(GameObject&)> walk = [&](GameObject& go) {
            if (found || !go.activeInHierarchy() || go.destroyed()) return;
            // A matching name without a Selectable does not end the search; its children are still
            // walked. A control that is not interactable is found too.
            if (go.name() == name)
                if (auto* s = go.getComponent<Selectable>()) {
                    found = s;
                    return;
                }
            for (std::size_t i = 0; i < go.children().size(); ++i) walk(*go.children()[i]);
        };
        walk(c->gameObject());
    }
    return found;
}

std::vector<GameObject*> UISystem::shownGraphics() const {
    std::vector<GameObject*> out;
    for (Canvas* c : canvases())
        walkGraphics(c->gameObject(), [&](Graphic& g) {
            // Comparing with the last entry is enough to avoid duplicates, because all graphics of
            // one object are visited in succession.
            if (out.empty() || out.back() != &g.gameObject()) out.push_back(&g.gameObject());
        });
    return out;
}

bool UISystem::isPointerOverControl() const {
    if (!overKnown_) {
        overControl_ = graphicAt(pointerAt_) != nullptr;
        overKnown_ = true;
    }
    return overControl_;
}

void UISystem::update(const Pointer& pointer) {
    layout();
    pointerAt_ = pointer.position();
    overKnown_ = false;
    // A pointer let go without a release clicks nothing.
    if (pointer.cancelled()) pressed_.reset();
    // Only a press or a release needs what lies under the pointer at once.
    if (!pointer.wentDown() && !pointer.wentUp()) return;
    // A finger or the mouse takes over from the keys: the focus ring goes.
    if (pointer.wentDown()) focus_.hide();
    Graphic* hit = graphicAt(pointer.position());
    overControl_ = hit != nullptr;
    overKnown_ = true;
    Selectable* target = hit ? selectableOf(&hit->gameObject()) : nullptr;
    // An open drop-down list closes on any press outside it.
    if (pointer.wentDown() && Dropdown::openListCount() > 0) {
        for (Canvas* c : canvases()) {
            std::vector<Dropdown*> ds;
            c->gameObject().getComponentsInChildren<Dropdown>(ds);
            for (Dropdown* d : ds) {
                if (!d->isOpen()) continue;
                bool inside = false;
                for (GameObject* g = hit ? &hit->gameObject() : nullptr; g; g = g->parent())
                    if (g == &d->gameObject()) inside = true;
                if (!inside) d->hide();
            }
        }
    }
    if (pointer.wentDown()) pressed_ = Ref<Selectable>(target);
    if (pointer.wentUp()) {
        Selectable* p = pressed_.get();
        pressed_.reset();
        if (p && p == target && p->interactable) p->click();
    }
}

}  // namespace eng
