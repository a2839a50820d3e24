// Scene building blocks: sprites and user-interface makers.
#include "scenes/SceneKit.h"

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "game/flow/GameManagerSingleton.h"
#include "game/flow/GameManager_master.h"
#include "game/flow/LocalizedText.h"
#include "scenes/GameArt.h"
#include "scenes/StartupErrors.h"

namespace tess::scenes {

// The presence of "square" stands for the whole set: once it is registered, later calls return at
// once. Each scene builder can therefore call this first, whichever scene is built first. The art
// must keep a sprite of that name, or the check would never pass.
void defineSprites() {
    eng::Sprites& s = eng::engine().sprites();
    if (s.find("square")) return;
    gameArt().defineSprites(s);
}

const eng::Sprite* sprite(const std::string& name) {
    const eng::Sprite* s = eng::engine().sprites().find(name);
    // A misspelt name would otherwise show as a plain rectangle that nobody notices.
    if (!s)
        reportStartupError("sprite \"" + name + "\" is not in the art catalogue: add it to src/scenes/GameArt.cpp or use "
                           "one of the names there");
    return s;
}

eng::GameObject& rect(eng::GameObject& parent, const std::string& name, eng::Vec2 anchorMin, eng::Vec2 anchorMax,
                      eng::Vec2 pivot, eng::Vec2 position, eng::Vec2 size) {
    eng::GameObject& go = parent.addChild(name);
    eng::Transform& t = go.transform();
    t.isRect = true;
    t.anchorMin = anchorMin;
    t.anchorMax = anchorMax;
    t.pivot = pivot;
    t.localPosition = {position.x, position.y, 0};
    t.sizeDelta = size;
    return go;
}

eng::GameObject& at(eng::GameObject& parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 position,
                    eng::Vec2 size) {
    return rect(parent, name, anchor, anchor, {0.5f, 0.5f}, position, size);
}

// The anchors span the parent, so sizeDelta is added to the parent's size and a margin on both
// sides becomes -2 * margin. A margin of 26 in a 130 wide parent leaves 78.
eng::GameObject& fill(eng::GameObject& parent, const std::string& name, float margin) {
    return rect(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * margin, -2 * margin});
}

eng::Image& image(eng::GameObject& go, const std::string& spriteName, eng::Color color, bool raycast) {
    auto& img = go.addComponent<eng::Image>(sprite(spriteName), color);
    img.raycastTarget = raycast;
    return img;
}

eng::Text& label(eng::GameObject& go, const std::string& text, float size, eng::Color color, eng::TextAlign align) {
    auto& t = go.addComponent<eng::Text>(text, size, color);
    t.align = align;
    // The emptiness test guards the look at the first character. The Text is added first, so
    // LocalizedText joins an object that already has it.
    if (!text.empty() && text[0] == '^') go.addComponent<LocalizedText>();
    return t;
}

eng::Button& button(eng::GameObject& parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 position,
                    eng::Vec2 size, const std::string& text, eng::Color color, const std::string& icon) {
    eng::GameObject& go = at(parent, name, anchor, position, size);
    image(go, "button", color, true).minHitSize = palette::kMinHitSize;
    auto& b = go.addComponent<eng::Button>();
    // The label's box runs from past the icon (or the rounded end) to the other end, so a long
    // translation shrinks to fit beside the icon instead of running under it.
    float left = size.y * 0.3f;
    const float right = size.y * 0.3f;
    if (!icon.empty()) {
        float d = size.y * 0.55f;
        eng::GameObject& ic = rect(go, "Icon", {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {size.y * 0.55f, 0}, {d, d});
        image(ic, icon, palette::labelOn(color));
        left = size.y * (0.55f + 0.275f + 0.08f);
    }
    eng::GameObject& lbl = rect(go, "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {(left - right) / 2, 2},
                                {-(left + right), 0});
    label(lbl, text, size.y * 0.42f, palette::labelOn(color));
    return b;
}

eng::Button& iconButton(eng::GameObject& parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 position,
                        float diameter, const std::string& icon, eng::Color color) {
    eng::GameObject& go = at(parent, name, anchor, position, {diameter, diameter});
    image(go, "button_round", color, true).minHitSize = palette::kMinHitSize;
    auto& b = go.addComponent<eng::Button>();
    eng::GameObject& ic = fill(go, "Icon", diameter * 0.2f);
    image(ic, icon, palette::labelOn(color));
    return b;
}

void bind(eng::Button& b, std::function<void(GameManager_master&)> fn) {
    b.onClick.add([fn = std::move(fn)] {
        if (GameManagerSingleton* gm = GameManagerSingleton::instance.get())
            if (GameManager_master* hub = gm->master.get()) fn(*hub);
    });
}

eng::GameObject& modalPanel(eng::GameObject& canvasRoot, const std::string& name, float height,
                            const std::string& title) {
    image(fill(canvasRoot, "Shade"), "white", palette::shade, true);
    eng::GameObject& panel = at(canvasRoot, name, {0.5f, 0.5f}, {0, 0}, {900, height});
    image(panel, "panel", palette::panel, true);
    label(rect(panel, "Title", {0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-300, 120}), title, 84, palette::gold);
    return panel;
}

// Turns an existing object into a canvas and returns that same object; no child is created.
eng::GameObject& canvas(eng::GameObject& go, int sortingOrder) {
    go.addComponent<eng::Canvas>().sortingOrder = sortingOrder;
    go.transform().isRect = true;
    return go;
}

}  // namespace tess::scenes
