// Every setting the game keeps or shows, in one typed table: the settings panel's rows, the
// store's integer keys and the switches are all made from it.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/context/GameContext.h"

namespace tess {

enum class SettingKind {
    Switch,  // on (1) or off (0), a toggle button in the panel
    Choice,  // one of a list of entries, a drop-down in the panel
    Number,  // an integer kept in the store and never shown
};

struct SettingRow {
    // The store's key. A switch kept only for the run names the run's flag instead (the store's
    // "music" and "sounds" are numbers of their own, carried unchanged from run to run).
    std::string_view key;
    SettingKind kind;
    int fallback;  // written when the store lacks the key; a choice's is its entry's index
    bool stored;
    std::string_view label;  // translation key of its row in the settings panel; empty: not shown
    // Its objects in the panel: NAME + "Toggle" for a switch, NAME + "Label" and NAME +
    // "Dropdown" for a choice.
    std::string_view name = {};
    std::string_view iconOn = {}, iconOff = {};  // a switch's pictures
    // A switch kept for the run: the application manager's flag it flips (through the hub).
    GameContext::GameState flag = GameContext::GameState::LOADING;
    // A choice's entries as the drop-down shows them (a text beginning with "^" is a
    // translation key).
    std::vector<std::string> (*entries)() = nullptr;
    // Kept in the file of the game's own additions instead of the store (never among the
    // record's keys); its value is Preferences::setting(key) all the same.
    bool addition = false;
};

class SettingsTable {
public:
    // In the order of the panel's rows and, among the stored numbers and switches, the order in
    // which they are read and written back.
    static std::span<const SettingRow> rows();
    static const SettingRow* find(std::string_view key);
    // A row whose value lives under its key in the store as an integer.
    static bool storedAsInt(const SettingRow& row);
    // The values a row can hold: 0 or 1 for a switch, an entry's index for a choice.
    static int highest(const SettingRow& row);
};

}  // namespace tess
