// The translation keys of the screens, in one list.
#include "scenes/ScreenTexts.h"

namespace tess::scenes {

const std::vector<std::string>& screenTextKeys() {
    static const std::vector<std::string> keys = {
        "^title",          "^tagline",    "^play",    "^continue", "^settings",  "^music",
        "^sound",          "^language",   "^paused",  "^resume",   "^restart",   "^home",
        "^menu_title",     "^play_again", "^score",   "^best",     "^total",     "^game_over",
        "^new_high_score", "^fantastic",  "^amazing", "^awesome",  "^not_saved", "^not_saved_other_copy",
        "^confirm_restart", "^yes", "^no", "^hints_taken",
        // The settings of the game's own additions.
        "^theme", "^theme_system", "^theme_light", "^theme_dark", "^theme_contrast", "^reduce_motion",
    };
    return keys;
}

}  // namespace tess::scenes
