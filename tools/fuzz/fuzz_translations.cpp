// Fuzz target: the translations file. Any text is read or refused with a warning; once read,
// every key translates in every language with any parameters.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/services/JsonLocalization.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::engine().log().clear();
    const std::string text(reinterpret_cast<const char*>(data), size);
    eng::JsonLocalization l10n;
    if (!l10n.loadText(text, "fuzz.json")) {
        fuzz::require(fuzz::engine().log().lines().size() == 1, "a refused file says why in one line");
        return 0;
    }
    for (int code = -1; code <= 11; ++code) {
        l10n.setCurrent(code);
        fuzz::require(l10n.offers(l10n.currentLanguage()), "the current language is offered");
        for (const char* key : {"^play", "^score", "", "{0}"}) l10n.translate(key, {"1", "{}", text.substr(0, 8)});
    }
    return 0;
}
