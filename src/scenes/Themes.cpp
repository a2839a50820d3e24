// The looks' palettes: each role of the Light palette and the colour it takes in Dark and in High
// contrast, and the pictures each look paints in its own colours.
#include "scenes/Themes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/Engine.h"
#include "game/context/GameContext.h"
#include "game/prefs/Preferences.h"
#include "scenes/SceneKit.h"

namespace tess::scenes {
namespace {

using eng::Color;
namespace p = palette;

constexpr Color rgb(int r, int g, int b, int a = 255) { return Color::bytes(r, g, b, a); }

const std::array<Recolour, 19> kDarkColours{{
    {p::background, rgb(16, 16, 20)},
    {p::panel, rgb(34, 35, 42, 248)},
    {p::panelEdge, rgb(88, 90, 108)},
    {p::gold, rgb(255, 204, 77)},
    {p::text, rgb(238, 238, 244)},
    {p::dimText, rgb(176, 178, 192)},
    {p::primary, rgb(240, 170, 50)},
    {p::onPrimary, rgb(40, 22, 0)},
    {p::secondary, rgb(72, 74, 92)},
    {p::onSecondary, rgb(255, 255, 255)},
    {p::danger, rgb(196, 64, 76)},
    {p::shade, rgb(0, 0, 0, 200)},
    {p::listBack, rgb(22, 22, 28)},
    {p::listItem, rgb(58, 60, 76)},
    {p::listChosen, rgb(92, 96, 130)},
    {p::amazing, rgb(130, 220, 255)},
    {p::awesome, rgb(255, 150, 196)},
    {p::highlight, rgb(255, 214, 110, 150)},
    {p::disabled, rgb(120, 122, 136, 110)},
}};

const std::array<Repicture, 3> kDarkPictures{{
    {"background", "background_dark"},
    {"board_back", "board_back_dark"},
    {"slot", "slot_dark"},
}};

const std::array<Recolour, 19> kContrastColours{{
    {p::background, rgb(0, 0, 0)},
    {p::panel, rgb(255, 255, 255)},  // the panel's own picture is black, rimmed in white
    {p::panelEdge, rgb(255, 255, 255)},
    {p::gold, rgb(255, 230, 0)},
    {p::text, rgb(255, 255, 255)},
    {p::dimText, rgb(255, 255, 255)},
    {p::primary, rgb(255, 230, 0)},
    {p::onPrimary, rgb(0, 0, 0)},
    {p::secondary, rgb(255, 255, 255)},
    {p::onSecondary, rgb(0, 0, 0)},
    {p::danger, rgb(255, 150, 150)},
    {p::shade, rgb(0, 0, 0, 235)},
    {p::listBack, rgb(255, 255, 255)},
    {p::listItem, rgb(255, 255, 255)},
    {p::listChosen, rgb(255, 230, 0)},
    {p::amazing, rgb(120, 240, 255)},
    {p::awesome, rgb(255, 170, 220)},
    {p::highlight, rgb(255, 255, 255)},
    {p::disabled, rgb(110, 110, 110, 255)},
}};

const std::array<Repicture, 9> kContrastPictures{{
    {"background", "background_contrast"},
    {"board_back", "board_back_contrast"},
    // The landing preview: a ringed cell, not only a lighter one.
    {"slot", "slot_preview_contrast", true, p::highlight, true, rgb(255, 255, 255)},
    {"slot", "slot_contrast"},
    {"square", "square_contrast"},
    {"square_shine", "square_shine_contrast"},
    {"panel", "panel_contrast", true, p::panel},
    {"panel", "panel_contrast", true, p::listBack},
    // The drop-down's list is a panel too; its entries stay pills.
    {"panel", "panel_contrast", true, p::shade},
}};

const ThemeLook kLight{};
const ThemeLook kDark{kDarkColours, kDarkPictures};
const ThemeLook kContrast{kContrastColours, kContrastPictures};

int byte(float v) { return static_cast<int>(std::lround(v * 255)); }

bool sameRgb(Color a, Color b) { return byte(a.r) == byte(b.r) && byte(a.g) == byte(b.g) && byte(a.b) == byte(b.b); }

// The colour `c` takes when its role's Light colour is `light` and its look's is `look`.
Color recoloured(Color c, Color light, Color look) {
    float a = light.a > 0 ? c.a * look.a / light.a : look.a;
    return {look.r, look.g, look.b, std::min(1.0f, a)};
}

bool repicture(eng::DrawItem& item, const ThemeLook& look) {
    if (!item.sprite) return false;
    for (const Repicture& r : look.pictures) {
        if (item.sprite->name != r.light || (r.matchTint && !sameRgb(item.color, r.lightTint))) continue;
        if (const eng::Sprite* s = eng::engine().sprites().find(std::string(r.look))) item.sprite = s;
        if (r.setTint) {
            item.color = {r.tint.r, r.tint.g, r.tint.b, item.color.a > 0.02f ? r.tint.a : item.color.a};
            return true;
        }
        return false;
    }
    return false;
}

void recolour(Color& c, const ThemeLook& look) {
    for (const Recolour& r : look.colours)
        if (sameRgb(c, r.light)) {
            c = recoloured(c, r.light, r.look);
            return;
        }
}

}  // namespace

Theme themeOf(int stored, bool systemDark, bool systemContrast) {
    switch (stored) {
        case 1: return Theme::Light;
        case 2: return Theme::Dark;
        case 3: return Theme::Contrast;
        default: return systemContrast ? Theme::Contrast : systemDark ? Theme::Dark : Theme::Light;
    }
}

const ThemeLook& lookOf(Theme theme) {
    switch (theme) {
        case Theme::Dark: return kDark;
        case Theme::Contrast: return kContrast;
        case Theme::Light: break;
    }
    return kLight;
}

Theme chosenTheme() {
    GameContext* app = GameContext::instance.get();
    const Preferences* prefs = app ? app->preferences.get() : nullptr;
    if (!prefs || !eng::Engine::exists()) return Theme::Light;
    const eng::PlatformService::LookWishes wish = eng::engine().backend().lookWishes();
    return themeOf(prefs->setting("theme"), wish.known && wish.dark, wish.known && wish.moreContrast);
}

void restyleFrames(eng::Engine& engine) {
    engine.addOverlay([](eng::DrawList& list) { restyle(list, chosenTheme()); });
}

void restyle(eng::DrawList& list, Theme theme) {
    if (theme == Theme::Light) return;
    const ThemeLook& look = lookOf(theme);
    recolour(list.camera.background, look);
    for (eng::DrawItem& item : list.items) {
        if (item.kind == eng::DrawKind::Particle) continue;
        if (!repicture(item, look)) recolour(item.color, look);
    }
}

}  // namespace tess::scenes
