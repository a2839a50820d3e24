// Building blocks shared by the scene builders: the palette, the sprites, and small makers
// for user-interface rectangles, images, labels and buttons.
#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace tess {
class GameManager_master;
}

namespace tess::scenes {

// Tiles a side of the game scene's board; the base scene's keeper checks kept games against it.
inline constexpr int kBoardSize = 8;

// The look in one place: colours the scenes use (the sprites are in GameArt). These are the
// Light look's; the other looks (Themes.h) recolour a frame by them, so no two roles share a
// colour and none is plain white (a test holds them to that).
namespace palette {
inline constexpr eng::Color background = eng::Color::bytes(24, 22, 58);
inline constexpr eng::Color panel = eng::Color::bytes(38, 36, 88, 245);
inline constexpr eng::Color panelEdge = eng::Color::bytes(92, 84, 180);
inline constexpr eng::Color gold = eng::Color::bytes(255, 199, 51);
inline constexpr eng::Color text = eng::Color::bytes(244, 240, 255);
inline constexpr eng::Color dimText = eng::Color::bytes(178, 170, 225);
inline constexpr eng::Color primary = eng::Color::bytes(255, 176, 46);
// Labels and icons on the gold buttons: white there is unreadable.
inline constexpr eng::Color onPrimary = eng::Color::bytes(58, 30, 0);
inline constexpr eng::Color secondary = eng::Color::bytes(96, 88, 200);
// Labels and icons on every other button, the drop-downs included. Not plain white: that is
// the colour of a picture drawn as painted, which no look recolours.
inline constexpr eng::Color onSecondary = eng::Color::bytes(252, 252, 255);
inline constexpr eng::Color danger = eng::Color::bytes(230, 96, 110);
inline constexpr eng::Color shade = eng::Color::bytes(8, 6, 28, 200);
inline constexpr eng::Color listBack = eng::Color::bytes(24, 22, 60, 255);
inline constexpr eng::Color listItem = eng::Color::bytes(66, 60, 150);
inline constexpr eng::Color listChosen = eng::Color::bytes(106, 96, 240);
inline constexpr eng::Color amazing = eng::Color::bytes(120, 230, 255);
inline constexpr eng::Color awesome = eng::Color::bytes(255, 140, 190);
inline constexpr eng::Color highlight = eng::Color::bytes(255, 214, 110, 150);
inline constexpr eng::Color disabled = eng::Color::bytes(150, 150, 190, 110);
// The least hit area of a control, in canvas units: 48 dp, the canvas's 1080 units across a
// 360 dp phone being 3 a dp (72 pixels in the 540 x 960 window).
inline constexpr float kMinHitSize = 144;
// The text of a label on a button of `color`.
constexpr eng::Color labelOn(eng::Color color) {
    return color.r == primary.r && color.g == primary.g && color.b == primary.b ? onPrimary : onSecondary;
}
}  // namespace palette

// Defines every sprite of the game in the engine's registry (idempotent).
void defineSprites();
// The sprite of a catalogue name; a name the catalogue does not hold stops the start with one
// line naming it (and answers nullptr).
const eng::Sprite* sprite(const std::string& name);

// A user-interface rectangle under `parent`, anchored in it.
eng::GameObject& rect(eng::GameObject& parent, const std::string& name, eng::Vec2 anchorMin, eng::Vec2 anchorMax,
                      eng::Vec2 pivot, eng::Vec2 position, eng::Vec2 size);
// A rectangle centred on an anchor point.
eng::GameObject& at(eng::GameObject& parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 position,
                    eng::Vec2 size);
// A rectangle that fills its parent, less a margin.
eng::GameObject& fill(eng::GameObject& parent, const std::string& name, float margin = 0);

eng::Image& image(eng::GameObject& go, const std::string& spriteName, eng::Color color = eng::Color::white(),
                  bool raycast = false);
// A label; a text beginning with "^" is a translation key and gets a LocalizedText.
eng::Text& label(eng::GameObject& go, const std::string& text, float size, eng::Color color = palette::text,
                 eng::TextAlign align = eng::TextAlign::Center);

// A pill button named `name` with a label (translation key or plain text) and an optional icon.
eng::Button& button(eng::GameObject& parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 position,
                    eng::Vec2 size, const std::string& text, eng::Color color, const std::string& icon = "");
// A round icon button.
eng::Button& iconButton(eng::GameObject& parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 position,
                        float diameter, const std::string& icon, eng::Color color);

// Binds a button to an operation of the hub; the hub is looked up at click time.
void bind(eng::Button& b, std::function<void(GameManager_master&)> fn);

// A panel over a shade that covers the screen, with a title at its top.
eng::GameObject& modalPanel(eng::GameObject& canvasRoot, const std::string& name, float height,
                            const std::string& title);

// A canvas root for a scene.
eng::GameObject& canvas(eng::GameObject& go, int sortingOrder);

}  // namespace tess::scenes
