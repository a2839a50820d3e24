// The game's font, cut down to the characters the game draws, still has every one of them.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "engine/core/GameObject.h"
#include "engine/services/TempDir.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "scenarios/StartedGame.h"

namespace {

// The code points of a UTF-8 string (the game's texts are valid UTF-8).
std::set<char32_t> codePoints(const std::string& s) {
    std::set<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        // Where char is signed, a byte from 0x80 up would be negative and pass for ASCII below
        // without this cast.
        auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        // The mask keeps the lead byte's payload bits: 5, 4 or 3 of them for 1, 2 or 3 further
        // bytes. For C3 A4, C3 gives 3, and 3 << 6 | 0x24 is U+00E4.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        // The size check keeps a sequence cut off at the end from reading past the string.
        for (std::size_t k = 1; k <= static_cast<std::size_t>(extra) && i + k < s.size(); ++k)
            cp = cp << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.insert(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

TEST(GameFont, HasEveryCharacterOfTheTranslationsAndTheScenes) {
    svctest::TempDir data;
    tess::AppOptions o;
    o.backend = "headless";
    o.dataDir = data.path();
    o.quietLog = true;
    tess::testing::StartedGame game(o);
    ASSERT_TRUE(game.atHome()) << game.why();
    tess::GameApp& app = game.app;

    // Every string of every language, every label and drop-down entry of the loaded scenes, and
    // what the score pop-ups and counters write.
    std::map<char32_t, std::string> wanted;
    auto want = [&](const std::string& text) {
        for (char32_t c : codePoints(text)) wanted.emplace(c, text);
    };
    want("+0123456789");
    auto translations = nlohmann::json::parse(*app.backend().readAsset("i18n/translations.json"));
    for (const auto& [key, texts] : translations["texts"].items())
        for (const auto& t : texts) want(t.get<std::string>());
    std::function<void(eng::GameObject&)> walk = [&](eng::GameObject& g) {
        if (auto* t = g.getComponent<eng::Text>()) want(t->text);
        if (auto* d = g.getComponent<eng::Dropdown>())
            for (const std::string& option : d->options) want(option);
        for (auto& child : g.children()) walk(*child);
    };
    for (eng::Scene* s : app.engine().scenes().loadedScenes())
        for (eng::GameObject* root : s->rootObjects()) walk(*root);

    std::optional<std::string> font = app.backend().readAsset("fonts/DejaVuSans-Bold.ttf");
    ASSERT_TRUE(font.has_value());
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    TTF_Font* f = TTF_OpenFontRW(SDL_RWFromConstMem(font->data(), static_cast<int>(font->size())), 1, 40);
    ASSERT_NE(f, nullptr) << TTF_GetError();
    EXPECT_GT(wanted.size(), 100u);
    for (const auto& [c, text] : wanted) {
        if (c < 0x20) continue;
        EXPECT_TRUE(TTF_GlyphIsProvided32(f, static_cast<Uint32>(c)))
            << "U+" << std::hex << static_cast<std::uint32_t>(c) << " of \"" << text
            << "\" is not in the font; run tools/fonts/subset_font.sh";
    }
    TTF_CloseFont(f);
    TTF_Quit();
}

}  // namespace
