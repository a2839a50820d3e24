// Every language the game knows, in one table: the drop-down, the store, the first run's choice
// from the device's language, the translation file's columns and the tests all read it.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace eng {

struct Language {
    int code;                     // the localisation library's code (never reused)
    std::string_view storeValue;  // kept under "language", and the column's name in the translations
    std::string_view shown;       // its drop-down entry, in the language itself; empty: no entry
    std::string_view locale;      // the device language ("de" of de_DE) that picks it on a first run
    std::string_view font;        // the font asset its texts need
};

class Languages {
public:
    static std::span<const Language> all();
    static const Language* byCode(int code);
    // Exact match only: "pl" or "Polski" is not a stored value, so it is no language at all.
    static const Language* byStoreValue(std::string_view value);
    // The drop-down's entries, in order: every language with a shown name. An entry's index is
    // its place here, not its code.
    static std::vector<const Language*> entries();
    static const Language& fallback();
    // The first run's language for a device locale such as "de_DE" or "pt-BR"; the fallback for
    // a language the game does not choose by itself.
    static const Language& forLocale(std::string_view locale);
};

}  // namespace eng
