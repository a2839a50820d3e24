// The game's looks: Light (the art and palette as painted), Dark and High contrast. A look other
// than Light recolours each frame's draw list by the Light colours of the palette's roles and
// swaps pictures for ones painted in its own colours; shapes and layout never change.
#pragma once

#include <span>
#include <string_view>

#include "engine/render/DrawList.h"

namespace eng {
class Engine;
}

namespace tess::scenes {

enum class Theme { Light, Dark, Contrast };

// What the stored "theme" setting means: 0 follows the system's scheme (dark: Dark, else
// Light; a system that asks for more contrast: High contrast), 1 Light, 2 Dark, 3 High contrast.
Theme themeOf(int stored, bool systemDark, bool systemContrast);

// One role's colour in a look, found by its Light colour (alpha is kept as drawn, scaled by
// the role's own).
struct Recolour {
    eng::Color light, look;
};
// A picture swapped in a look; `lightTint` (alpha ignored) narrows it to items drawn in that
// colour, and `tint`, when set, is the colour the swapped picture is drawn in.
struct Repicture {
    std::string_view light, look;
    bool matchTint = false;
    eng::Color lightTint{};
    bool setTint = false;
    eng::Color tint{};
};
struct ThemeLook {
    std::span<const Recolour> colours;
    std::span<const Repicture> pictures;
};
const ThemeLook& lookOf(Theme theme);

// Recolours and repictures `list` for `theme`; Light leaves it as drawn.
void restyle(eng::DrawList& list, Theme theme);

// The look the player chose (the "theme" setting, and the system's wishes where it follows
// them); Light before the preferences are loaded.
Theme chosenTheme();
// Draws every frame in the chosen look, from now on (once per engine).
void restyleFrames(eng::Engine& engine);

}  // namespace tess::scenes
