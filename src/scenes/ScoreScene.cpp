// The score scene: the score of the last game counting up, the total and the high score.
#include "engine/core/Scene.h"
#include "game/flow/HintsTakenLine.h"
#include "game/score/ScoreScript.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"

namespace tess::scenes {

void buildScoreScene(eng::Scene& scene) {
    defineSprites();
    // Shown by the event hub when the score screen opens; hidden again when another scene
    // becomes active.
    eng::GameObject& root = scene.createRoot("ScoreScreen");
    root.setActive(false);
    canvas(root, 32);
    auto& script = root.addComponent<ScoreScript>();

    const eng::Vec2 a{0.5f, 0.58f};
    label(at(root, "ScoreTitle", a, {0, 400}, {860, 110}), "^score", 72, palette::dimText);
    eng::Text& score = label(at(root, "ScoreValue", a, {0, 250}, {860, 220}), "0", 190, palette::gold);
    image(at(root, "Divider", a, {0, 110}, {700, 6}), "white", palette::panelEdge);
    label(at(root, "BestTitle", a, {-210, 20}, {400, 80}), "^best", 54, palette::dimText);
    eng::Text& high = label(at(root, "HighValue", a, {-210, -70}, {400, 110}), "0", 88, palette::text);
    label(at(root, "TotalTitle", a, {210, 20}, {400, 80}), "^total", 54, palette::dimText);
    eng::Text& total = label(at(root, "TotalValue", a, {210, -70}, {400, 110}), "0", 88, palette::text);
    image(at(root, "Crown", a, {-210, -200}, {90, 90}), "crown", palette::gold);
    eng::GameObject& hints = at(root, "HintsTaken", a, {0, -370}, {860, 80});
    label(hints, "^hints_taken", 50, palette::dimText);
    hints.setActive(false);
    root.addComponent<HintsTakenLine>().line = eng::Ref<eng::GameObject>(&hints);

    script.score = eng::Ref<eng::Text>(&score);
    script.highScore = eng::Ref<eng::Text>(&high);
    script.totalScore = eng::Ref<eng::Text>(&total);
}

}  // namespace tess::scenes
