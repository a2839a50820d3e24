// The keyboard's focus: which controls can have it, their order, and the ring.
#include "engine/ui/Focus.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"

namespace eng {
namespace {

Rect rectOf(const Selectable& s) { return s.gameObject().transform().worldRect(); }

bool inside(const GameObject* go, const GameObject& top) {
    for (; go; go = go->parent())
        if (go == &top) return true;
    return false;
}

// Rows from the top, each from the left: controls whose centres lie within half the smaller
// height of the row's first are one row.
void readingOrder(std::vector<Selectable*>& cs) {
    std::stable_sort(cs.begin(), cs.end(),
                     [](Selectable* a, Selectable* b) { return rectOf(*a).center().y > rectOf(*b).center().y; });
    for (std::size_t start = 0; start < cs.size();) {
        const Rect first = rectOf(*cs[start]);
        std::size_t end = start + 1;
        while (end < cs.size()) {
            const Rect r = rectOf(*cs[end]);
            if (first.center().y - r.center().y > std::min(first.h, r.h) / 2) break;
            ++end;
        }
        std::stable_sort(cs.begin() + static_cast<long>(start), cs.begin() + static_cast<long>(end),
                         [](Selectable* a, Selectable* b) { return rectOf(*a).center().x < rectOf(*b).center().x; });
        start = end;
    }
}

}  // namespace

std::string Focus::nameOf(const Selectable& control) { return control.gameObject().name(); }

std::vector<Selectable*> Focus::controls() const {
    std::vector<Selectable*> all;
    std::vector<GameObject*> lists;
    for (Canvas* c : ui_.canvases()) {
        std::vector<Selectable*> found;
        c->gameObject().getComponentsInChildren<Selectable>(found);
        for (Selectable* s : found) {
            if (!s->interactable || !s->gameObject().activeInHierarchy() || s->gameObject().destroyed()) continue;
            all.push_back(s);
            if (auto* d = dynamic_cast<Dropdown*>(s); d && d->openList()) lists.push_back(d->openList());
        }
    }
    std::vector<Selectable*> out;
    for (Selectable* s : all) {
        const Rect r = rectOf(*s);
        if (r.w <= 0 || r.h <= 0) continue;
        if (!lists.empty() && std::none_of(lists.begin(), lists.end(), [s](GameObject* l) {
                return inside(&s->gameObject(), *l);
            }))
            continue;
        // Reachable: a press at its centre lands on it, not on something over it.
        Graphic* hit = ui_.graphicAt(r.center());
        if (hit && inside(&hit->gameObject(), s->gameObject())) out.push_back(s);
    }
    readingOrder(out);
    return out;
}

Selectable* Focus::current() const {
    Selectable* s = current_.get();
    if (!s) return nullptr;
    const std::vector<Selectable*> cs = controls();
    return std::find(cs.begin(), cs.end(), s) != cs.end() ? s : nullptr;
}

void Focus::focus(Selectable* control) {
    current_ = Ref<Selectable>(control);
    shown_ = control != nullptr;
}

void Focus::clear() {
    current_.reset();
    openedBy_.reset();
    shown_ = false;
}

Selectable* Focus::next(bool back) {
    const std::vector<Selectable*> cs = controls();
    if (cs.empty()) {
        clear();
        return nullptr;
    }
    const auto at = std::find(cs.begin(), cs.end(), current_.get());
    const long n = static_cast<long>(cs.size());
    long i = 0;
    if (at == cs.end())
        i = back ? n - 1 : 0;
    else
        i = ((at - cs.begin()) + (back ? n - 1 : 1)) % n;
    focus(cs[static_cast<std::size_t>(i)]);
    return current_.get();
}

Selectable* Focus::step(Vec2 direction) {
    Selectable* from = current();
    if (!from) return next(false);
    shown_ = true;
    const Vec2 c = rectOf(*from).center();
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* s : controls()) {
        if (s == from) continue;
        const Vec2 d{rectOf(*s).center().x - c.x, rectOf(*s).center().y - c.y};
        const float along = d.x * direction.x + d.y * direction.y;
        if (along <= 0.5f) continue;
        const float across = std::fabs(d.x * direction.y - d.y * direction.x);
        // Straight ahead beats a little nearer off to the side.
        const float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    if (best) focus(best);
    return current_.get();
}

bool Focus::press() {
    Selectable* s = current();
    if (!s) return false;
    shown_ = true;
    Ref<Selectable> pressed(s);
    auto* d = dynamic_cast<Dropdown*>(s);
    Ref<Dropdown> owner = openedBy_;
    s->click();
    if (d && d->openList()) {
        // The list opened: the focus goes to the entry chosen now.
        openedBy_ = Ref<Dropdown>(d);
        GameObject* entry = d->openList()->findChild("Item " + std::to_string(d->value()));
        focus(entry ? entry->getComponent<Selectable>() : nullptr);
        if (!current_) next(false);
        return true;
    }
    if (Dropdown* o = owner.get(); o && !o->isOpen()) {
        // An entry was chosen: back to its drop-down.
        openedBy_.reset();
        focus(o);
    }
    return true;
}

bool Focus::closeList() {
    Dropdown* d = openedBy_.get();
    if (!d || !d->isOpen()) return false;
    d->hide();
    openedBy_.reset();
    focus(d);
    return true;
}

void Focus::draw(DrawList& list) const {
    if (!shown_) return;
    const Selectable* s = current();
    if (!s) return;
    const Rect r = rectOf(*s);
    const float t = std::max(3.0f, std::round(static_cast<float>(list.screen.y) / 320.0f));
    auto frame = [&](Rect box, float w, Color color, int order) {
        for (Rect side : {Rect{box.x, box.y + box.h - w, box.w, w}, Rect{box.x, box.y, box.w, w},
                          Rect{box.x, box.y, w, box.h}, Rect{box.x + box.w - w, box.y, w, box.h}}) {
            DrawItem item;
            item.kind = DrawKind::Sprite;
            item.space = DrawSpace::Screen;
            item.rect = side;
            item.color = color;
            item.order = order;
            item.object = "FocusRing";
            list.items.push_back(std::move(item));
        }
    };
    frame({r.x - 2 * t, r.y - 2 * t, r.w + 4 * t, r.h + 4 * t}, t, outer, kRingOrder);
    frame({r.x - t, r.y - t, r.w + 2 * t, r.h + 2 * t}, t, inner, kRingOrder + 1);
}

}  // namespace eng
