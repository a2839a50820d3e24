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
        // What the screens say to a screen reader.
        "^say_hand", "^say_all_fit", "^say_some_fit", "^say_none_fit", "^say_single", "^say_line", "^say_square",
        "^say_corner", "^say_tee", "^say_zigzag", "^say_block", "^say_at", "^say_fits", "^say_clears",
        "^say_blocked", "^say_row", "^say_column", "^say_nowhere", "^say_points", "^say_points_lines",
        "^say_scores", "^say_row_empty", "^say_row_filled", "^say_button", "^say_pause", "^say_hint", "^rate", "^menu",
        "^close",
        "^statistics", "^stats_games", "^stats_average", "^stats_lines", "^stats_most", "^stats_blocks",
        "^stats_time", "^stats_daily_best", "^stats_streak", "^stats_longest_streak", "^stats_last_games",
        "^vibrate", "^howto_drag", "^howto_clear", "^howto_end", "^daily",
    };
    return keys;
}

}  // namespace tess::scenes
