// Every translated text of every screen, in every language, at every scale its tweens reach and
// on small and large screens, is drawn inside its box and on the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/GameApp.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/core/Scene.h"
#include "engine/render/DrawBuilder.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"
#include "game/flow/LocalizedText.h"
#include "scenarios/ScenarioWorld.h"
#include "scenarios/StartedGame.h"

using namespace tess;

namespace {
// Visits the parent before its children, depth first, so a canvas is laid out before the walk goes
// on to the objects below it.
void eachObject(eng::GameObject& go, const std::function<void(eng::GameObject&)>& fn) {
    fn(go);
    for (auto& c : go.children()) eachObject(*c, fn);
}
}  // namespace

TEST(TextFit, EveryTranslatedTextFitsItsBoxInEveryLanguageAtEveryScale) {
    tess::testing::TempDataDir dir;
    tess::testing::StartedGame game(tess::testing::quietOptions(dir.str()));
    ASSERT_TRUE(game.atHome()) << game.why();
    GameApp& app = game.app;
    eng::TextMetrics& metrics = app.engine().textMetrics();
    ASSERT_TRUE(metrics.measuresGlyphs()) << "the font is measured, not guessed";
    eng::Localization& texts = *app.engine().services()->localization;
    eng::HeadlessBackend& backend = game.backend();

    int checked = 0;
    for (eng::Vec2i screen : {eng::Vec2i{1080, 1920}, eng::Vec2i{540, 960}, eng::Vec2i{360, 780}}) {
        backend.setScreenSize(screen);
        std::vector<eng::Text*> labels;
        for (eng::Scene* scene : app.engine().scenes().loadedScenes())
            for (eng::GameObject* root : scene->rootObjects())
                eachObject(*root, [&](eng::GameObject& go) {
                    if (auto* c = go.getComponent<eng::Canvas>()) c->layout();
                    if (auto* t = go.getComponent<eng::Text>(); t && go.getComponent<LocalizedText>())
                        labels.push_back(t);
                });
        ASSERT_GT(labels.size(), 20u);
        for (int language = 0; language < 8; ++language) {
            texts.setCurrent(language);
            for (eng::Text* t : labels) {
                auto* lt = t->gameObject().getComponent<LocalizedText>();
                const std::string key = lt->keyValid() ? lt->key() : t->text;
                if (key.empty() || key[0] != '^') continue;
                const std::string shown = texts.translate(key, {"30"});
                const std::string before = t->text;
                const eng::Vec3 scale = t->gameObject().transform().localScale;
                for (float s : {1.0f, 1.3f, 2.0f}) {
                    t->text = shown;
                    t->gameObject().transform().localScale = {s, s, 1};
                    eng::DrawList list;
                    list.screen = screen;
                    eng::DrawBuilder out{list};
                    t->collectDraw(out);
                    ASSERT_EQ(list.items.size(), 1u) << key;
                    const eng::DrawItem& item = list.items[0];
                    const float w = metrics.width(item.text, static_cast<int>(std::lround(item.fontSize)));
                    const float cx = item.rect.x + item.rect.w / 2;
                    const float left = cx - w / 2, right = cx + w / 2;
                    const std::string where = key + " in language " + std::to_string(language) + " at scale " +
                                              std::to_string(s) + " on " + std::to_string(screen.x) + "x" +
                                              std::to_string(screen.y) + ": \"" + shown + "\"";
                    EXPECT_GE(left, std::max(item.rect.x, 0.0f) - 0.5f) << where;
                    EXPECT_LE(right, std::min(item.rect.x + item.rect.w, static_cast<float>(screen.x)) + 0.5f) << where;
                    EXPECT_LE(item.fontSize * eng::TextMetrics::lineHeight, item.rect.h + 0.5f) << where;
                    ++checked;
                }
                t->text = before;
                t->gameObject().transform().localScale = scale;
            }
        }
    }
    EXPECT_GT(checked, 1000);
}
