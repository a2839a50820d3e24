// The table of languages and the look-ups over it.
#include "engine/services/Languages.h"

#include <array>
#include <cctype>
#include <string>

#include "engine/ui/TextMetrics.h"

namespace eng {

namespace {

constexpr std::string_view kFont = TextMetrics::fontAsset;

// Codes are the localisation library's and stay as they are; a new language takes the next one.
// Japanese, Chinese and Korean have codes but no texts, no entry and no device match yet.
constexpr std::array<Language, 11> kLanguages{{
    {0, "EN", "English", "en", kFont},
    {1, "FR", "Français", "fr", kFont},
    {2, "ES", "Español", "es", kFont},
    {3, "DE", "Deutsch", "de", kFont},
    {4, "IT", "Italiano", "it", kFont},
    {5, "PT", "Português", "pt", kFont},
    {6, "RU", "Русский", "ru", kFont},
    {7, "PL", "Polski", "pl", kFont},
    {8, "JP", "", "", kFont},
    {9, "CN", "", "", kFont},
    {10, "KR", "", "", kFont},
}};

}  // namespace

std::span<const Language> Languages::all() { return kLanguages; }

const Language* Languages::byCode(int code) {
    for (const Language& l : kLanguages)
        if (l.code == code) return &l;
    return nullptr;
}

const Language* Languages::byStoreValue(std::string_view value) {
    for (const Language& l : kLanguages)
        if (l.storeValue == value) return &l;
    return nullptr;
}

std::vector<const Language*> Languages::entries() {
    std::vector<const Language*> out;
    for (const Language& l : kLanguages)
        if (!l.shown.empty()) out.push_back(&l);
    return out;
}

const Language& Languages::fallback() { return kLanguages[0]; }

const Language& Languages::forLocale(std::string_view locale) {
    std::string lang;
    for (char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@') break;
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const Language& l : kLanguages)
        if (!l.locale.empty() && l.locale == lang) return l;
    return fallback();
}

}  // namespace eng
