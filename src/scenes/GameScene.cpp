// The game scene: the board with its tile maps, the tray, the block pool and templates, the
// effects, and the score display of the game screen.
#include <memory>

#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tilemap/Tilemap.h"
#include "game/blocks/BlockShapes.h"
#include "game/blocks/ObjectPooler.h"
#include "game/board/GameController.h"
#include "game/board/HighlightBlock.h"
#include "game/board/TileGridEvent.h"
#include "game/coach/CoachHint.h"
#include "game/effects/BackgroundScaler.h"
#include "game/effects/Destruction.h"
#include "game/effects/FunObject.h"
#include "game/flow/GameManagerSingleton.h"
#include "game/flow/GameManager_master.h"
#include "game/score/LocalScore.h"
#include "game/score/UIManager.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "scenes/StartupErrors.h"

namespace tess::scenes {
namespace {

// Board cells run from kLeft to kLeft + 7 and kBottom to kBottom + 7; the tray lies below.
constexpr int kLeft = -4;
constexpr int kBottom = -2;
constexpr int kTrayBottom = -7;
// The tray covers rows -7 to -4, which leaves row -3 empty between it and the board's lowest row
// at -2.
constexpr int kTrayRows = 4;

// Adds a child with its own tile map and fills the w by h block of cells whose lower-left cell is
// (x0, y0), all in one colour. The upper bounds are exclusive: x0 = -4 with w = 8 fills columns -4
// to 3.
eng::Tilemap& tilemap(eng::GameObject& parent, const std::string& name, int x0, int y0, int w, int h,
                      const std::string& spriteName, eng::Color c, int order) {
    eng::GameObject& go = parent.addChild(name);
    auto& map = go.addComponent<eng::Tilemap>();
    // An empty name gives a null sprite without asking the registry. The cells below are set all
    // the same, so the map still records which cells belong to it.
    map.tileSprite = spriteName.empty() ? nullptr : sprite(spriteName);
    map.sortingOrder = order;
    for (int x = x0; x < x0 + w; ++x)
        for (int y = y0; y < y0 + h; ++y) map.setTile({x, y, 0}, c);
    return map;
}

// A continuous glow: 16 particles a second that live 0.6 seconds keep about 10 alive, well under
// the cap of 24. The end colour has zero alpha, so particles fade out instead of vanishing at
// once.
eng::ParticleSystem& glowParticles(eng::GameObject& go) {
    auto& ps = go.addComponent<eng::ParticleSystem>();
    ps.sprite = sprite("glow");
    ps.additive = true;
    ps.looping = true;
    ps.duration = 1;
    ps.rateOverTime = 16;
    ps.startLifetime = 0.6f;
    ps.startSpeedMin = 0.1f;
    ps.startSpeedMax = 0.5f;
    ps.startSizeMin = 0.35f;
    ps.startSizeMax = 0.7f;
    ps.startColor = eng::Color::bytes(255, 220, 120, 200);
    ps.endColor = eng::Color::bytes(255, 160, 60, 0);
    ps.shapeRadius = 0.3f;
    ps.maxParticles = 24;
    ps.sortingOrder = 6;
    return ps;
}

eng::ParticleSystem& burstParticles(eng::GameObject& go) {
    auto& ps = go.addComponent<eng::ParticleSystem>();
    ps.sprite = sprite("spark");
    ps.additive = true;
    ps.looping = false;
    ps.playOnShow = false;
    ps.duration = 0.9f;
    ps.rateOverTime = 0;
    ps.bursts = {{0, 12}};
    ps.startLifetime = 0.7f;
    ps.startSpeedMin = 1.5f;
    ps.startSpeedMax = 4.0f;
    ps.startSizeMin = 0.18f;
    ps.startSizeMax = 0.42f;
    ps.startColor = eng::Color::bytes(255, 236, 150, 255);
    ps.endColor = eng::Color::bytes(255, 140, 40, 0);
    ps.sizeOverLifeEnd = 0.3f;
    ps.gravity = -5;
    ps.shapeRadius = 0.25f;
    ps.maxParticles = 16;
    ps.sortingOrder = 20;
    return ps;
}

// A looping star shower whose particles vary from half of `size` up to `size`. The cap of 80 has
// to cover rate times lifetime: the larger caller asks for 40 a second, and 40 * 1.2 gives about
// 48 alive. Callers may adjust the returned system further, as the fun star does with its radius.
eng::ParticleSystem& starParticles(eng::GameObject& go, float rate, float size, int order) {
    auto& ps = go.addComponent<eng::ParticleSystem>();
    ps.sprite = sprite("star");
    ps.additive = true;
    ps.looping = true;
    ps.playOnShow = true;
    ps.rateOverTime = rate;
    ps.startLifetime = 1.2f;
    ps.startSpeedMin = 0.3f;
    ps.startSpeedMax = 1.6f;
    ps.startSizeMin = size * 0.5f;
    ps.startSizeMax = size;
    ps.startColor = eng::Color::bytes(255, 214, 90, 255);
    ps.endColor = eng::Color::bytes(255, 255, 255, 0);
    ps.shapeRadius = 0.4f;
    ps.maxParticles = 80;
    ps.sortingOrder = order;
    return ps;
}

// Builds the prototypes under an inactive root of their own, outside the game root. buildGameScene
// finds them again by child name ("Tile", "Glow", "Particles" and the block names), so a rename
// here must be repeated there.
void buildTemplates(eng::Scene& scene) {
    eng::GameObject& templates = scene.createRoot("Templates");
    templates.setActive(false);

    // A tile object sits at its cell's lower-left corner; its square is drawn over the cell.
    eng::GameObject& tile = templates.addChild("Tile");
    tile.addChild("Square").addComponent<eng::SpriteRenderer>(sprite("square"), eng::Color::white(), 5);
    tile.findChild("Square")->transform().localPosition = {0.5f, 0.5f, 0};

    eng::GameObject& glow = templates.addChild("Glow");
    auto& hb = glow.addComponent<HighlightBlock>();
    eng::GameObject& glowPs = glow.addChild("GlowParticles");
    hb.ps = eng::Ref<eng::ParticleSystem>(&glowParticles(glowPs));

    burstParticles(templates.addChild("Particles"));

    BlockShapes shapes;
    // Loading comes last on purpose of order: if it fails, the error is reported and no block
    // templates exist, but the tile, glow and burst templates are already in place. The pool setup
    // then finds no blocks and registers just the burst.
    if (!shapes.load()) {
        reportStartupError(shapes.lastError());
        return;
    }
    for (const BlockShape& s : shapes.shapes()) BlockShapes::buildTemplate(templates, s, sprite("square"));
}

void buildHud(eng::GameObject& game) {
    eng::GameObject& hud = game.addChild("HUD");
    canvas(hud, 5);
    auto& ui = hud.addComponent<UIManager>();

    image(at(hud, "BestIcon", {0, 1}, {100, -120}, {76, 76}), "crown", palette::gold);
    eng::Text& high = label(rect(hud, "HighLabel", {0, 1}, {0, 1}, {0, 0.5f}, {160, -120}, {380, 90}), "0", 62,
                            palette::dimText, eng::TextAlign::Left);
    eng::Text& score = label(at(hud, "ScoreLabel", {0.5f, 1}, {0, -250}, {700, 170}), "0", 140, palette::text);
    eng::Button& pause = iconButton(hud, "PauseButton", {1, 1}, {-100, -120}, 130, "icon_pause", palette::secondary);
    pause.onClick.add([] {
        if (GameManagerSingleton* gm = GameManagerSingleton::instance.get())
            if (GameManager_master* hub = gm->master.get()) hub->CallPauseLevelEvent();
    });

    eng::GameObject& popup = at(hud, "ScorePopup", {0, 0}, {0, 0}, {420, 120});
    eng::Text& popupText = label(popup, "+0", 80, palette::gold);
    popup.setActive(false);

    auto praise = [&](const std::string& name, const std::string& key, eng::Color c) -> eng::Text& {
        eng::GameObject& go = at(hud, name, {0.5f, 0.66f}, {0, 0}, {1000, 200});
        eng::Text& t = label(go, key, 120, c);
        go.setActive(false);
        return t;
    };
    eng::Text& fantastic = praise("Fantastic", "^fantastic", palette::gold);
    eng::Text& amazing = praise("Amazing", "^amazing", palette::amazing);
    eng::Text& awesome = praise("Awesome", "^awesome", palette::awesome);

    eng::GameObject& overBack = fill(hud, "GameOverBackdrop");
    eng::Image& overImage = image(overBack, "white", eng::Color{palette::shade.r, palette::shade.g, palette::shade.b, 170 / 255.0f}, true);
    overBack.setActive(false);
    eng::GameObject& overText = at(hud, "GameOverText", {0.5f, 0.56f}, {0, 0}, {1040, 200});
    eng::Text& overLabel = label(overText, "^game_over", 96, palette::text);
    overText.setActive(false);

    eng::GameObject& hiBack = fill(hud, "HighScoreOverlay");
    eng::Image& hiOverlay = image(hiBack, "white", eng::Color{palette::shade.r, palette::shade.g, palette::shade.b, 215 / 255.0f}, true);
    hiBack.setActive(false);
    eng::GameObject& hiNumber = at(hud, "HighScoreNumber", {0.5f, 0.5f}, {0, 0}, {900, 220});
    eng::Text& hiText = label(hiNumber, "0", 170, palette::gold);
    hiNumber.setActive(false);
    eng::GameObject& hiCrown = at(hud, "HighScoreCrown", {0.5f, 0.5f}, {0, 280}, {280, 280});
    eng::Image& crown = image(hiCrown, "crown", palette::gold);
    hiCrown.setActive(false);
    eng::GameObject& hiMessage = at(hud, "HighScoreMessage", {0.5f, 0.5f}, {0, -190}, {1040, 130});
    eng::Text& hiMsg = label(hiMessage, "^new_high_score", 84, palette::text);
    hiMessage.setActive(false);

    ui.scoreLabel = eng::Ref<eng::Text>(&score);
    ui.highLabel = eng::Ref<eng::Text>(&high);
    ui.gameOver = eng::Ref<eng::Image>(&overImage);
    ui.fantastic = eng::Ref<eng::Text>(&fantastic);
    ui.amazing = eng::Ref<eng::Text>(&amazing);
    ui.awesome = eng::Ref<eng::Text>(&awesome);
    ui.scoreText = eng::Ref<eng::Text>(&popupText);
    ui.gameOverText = eng::Ref<eng::Text>(&overLabel);
    ui.gameOverHi = eng::Ref<eng::Text>(&hiText);
    ui.gameOverHiImage = eng::Ref<eng::Image>(&crown);
    ui.gameOverHiOverlay = eng::Ref<eng::Image>(&hiOverlay);
    ui.gameOverMessageHi = eng::Ref<eng::Text>(&hiMsg);
}

// The coach's hint: its ghost over the board and the button under Pause that asks for it.
void buildHint(eng::GameObject& game, GameController& gc) {
    eng::GameObject& coach = game.addChild("CoachHint");
    auto& hint = coach.addComponent<CoachHint>();
    hint.board = eng::Ref<GameController>(&gc);
    hint.square = sprite("square");
    hint.ghostColor = eng::Color::bytes(255, 236, 170, 130);
    eng::GameObject* hud = game.findChild("HUD");
    if (!hud) return;
    eng::Button& button = iconButton(*hud, "HintButton", {1, 1}, {-100, -280}, 130, "icon_hint", palette::secondary);
    button.onClick.add([ref = eng::Ref<CoachHint>(&hint)] {
        if (CoachHint* h = ref.get()) h->show();
    });
}

// The board's start animation: the grid settles into place and then lets play begin.
std::shared_ptr<eng::AnimationClip> boardIntro() {
    auto clip = std::make_shared<eng::AnimationClip>();
    clip->duration = 0.55f;
    // OutBack overshoots its target before settling, so the grid swells slightly past full size on
    // its way from 0.82 to 1. The fade-in finishes earlier, at 0.3 seconds, so the settling is
    // seen at full opacity.
    clip->scale.add(0, {0.82f, 0.82f, 1}, eng::Ease::OutBack);
    clip->scale.add(0.5f, {1, 1, 1});
    clip->color.add(0, {1, 1, 1, 0});
    clip->color.add(0.3f, {1, 1, 1, 1});
    // The event time equals the clip's duration and lies after the last key of both tracks. It
    // looks for TileGridEvent on the animated object itself, so the Animator and that component
    // must share one object; otherwise EndStartAnimation is not called from here.
    clip->addEvent(0.55f, [](eng::GameObject& go) {
        if (auto* e = go.getComponent<TileGridEvent>()) e->EndStartAnimation();
    });
    return clip;
}

}  // namespace

void buildGameScene(eng::Scene& scene) {
    defineSprites();
    // The first root holds the whole game screen and stays hidden until a game starts.
    eng::GameObject& game = scene.createRoot("Game");
    game.setActive(false);
    buildHud(game);

    eng::GameObject& background = game.addChild("Background");
    background.transform().localPosition = {0, 0.75f, 5};
    background.addComponent<eng::SpriteRenderer>(sprite("background"), eng::Color::white(), -100);
    background.addComponent<BackgroundScaler>().backgroundImage = eng::Ref<eng::GameObject>(&background);

    const float cx = kLeft + 4.0f, cy = kBottom + 4.0f;
    eng::GameObject& grid = game.addChild("BoardGrid");
    grid.transform().localPosition = {cx, cy, 0};
    grid.addComponent<TileGridEvent>();
    auto& intro = grid.addComponent<eng::Animator>();
    intro.clip = boardIntro();
    auto& back =
        grid.addChild("BoardBack").addComponent<eng::SpriteRenderer>(sprite("board_back"), eng::Color::white(), -20);
    back.gameObject().transform().localScale = {8.6f, 8.6f, 1};
    eng::Tilemap& slots = tilemap(grid, "Slots", 0, 0, 8, 8, "slot", eng::Color::white(), -10);
    slots.gameObject().transform().localPosition = {-4, -4, 0};

    eng::Tilemap& board = tilemap(game, "BoardTiles", kLeft, kBottom, 8, 8, "slot", eng::Color::white(), -5);
    eng::Tilemap& tray = tilemap(game, "TrayTiles", kLeft, kTrayBottom, 8, kTrayRows, "", eng::Color::white(), 0);
    eng::Tilemap& overlay = tilemap(game, "DestructionOverlay", kLeft, kBottom, 8, 8, "white", eng::Color::white(), 30);

    eng::GameObject& highStar = game.addChild("HighStar");
    highStar.transform().localPosition = {-3.6f, 9.1f, 0};
    // The stars around the crown play as long as the score is above the best: a decoration,
    // drawn in steps like the drifting bubbles, not a reason to draw every frame.
    eng::ParticleSystem& crownStars = starParticles(highStar, 10, 0.35f, 40);
    crownStars.ambient = true;
    crownStars.drawStep = 1.0f / 12;
    eng::GameObject& funStar = game.addChild("FunStar");
    funStar.transform().localPosition = {0, 3.2f, 0};
    starParticles(funStar, 40, 0.6f, 40).shapeRadius = 2.5f;

    eng::GameObject& decorations = game.addChild("Decorations");
    for (int i = 0; i < 4; ++i) {
        eng::GameObject& bubble = decorations.addChild("Bubble" + std::to_string(i));
        bubble.transform().localPosition = {-3.8f + 2.6f * static_cast<float>(i),
                                            -10.0f - 3.5f * static_cast<float>(i % 3), -1};
        float s = 0.6f + 0.25f * static_cast<float>(i % 3);
        bubble.transform().localScale = {s, s, 1};
        bubble.addComponent<eng::SpriteRenderer>(sprite("bubble"), eng::Color{1, 1, 1, 0.22f}, -50).ambient = true;
        bubble.addComponent<FunObject>();
    }

    eng::GameObject& bomb = game.addChild("BombTool");
    bomb.addComponent<Destruction>().pattern = DEST_PATTERN::BOMB;

    eng::GameObject& localScore = game.addChild("LocalScore");
    auto& ls = localScore.addComponent<LocalScore>();
    eng::GameObject& floating = localScore.addChild("FloatingText");
    ls.textOBject = eng::Ref<eng::GameObject>(&floating);
    localScore.setActive(false);

    buildTemplates(scene);
    eng::GameObject* templates = scene.findRoot("Templates");

    eng::GameObject& poolObject = game.addChild("Pool");
    auto& pool = poolObject.addComponent<ObjectPooler>();
    pool.Yellow = sprite("square");
    if (templates) {
        for (int k = 1; k <= 31; ++k)
            if (eng::GameObject* t = templates->findChild(BlockShapes::blockName(k)))
                pool.itemsToPool.push_back({eng::Ref<eng::GameObject>(t), 3, true});
        if (eng::GameObject* p = templates->findChild("Particles"))
            pool.itemsToPool.push_back({eng::Ref<eng::GameObject>(p), 32, true});
    }

    eng::GameObject& controllerObject = game.addChild("Board");
    auto& gc = controllerObject.addComponent<GameController>();
    TileMaps layout;
    layout.totalBoardSize = kBoardSize;
    layout.cameraZoom = 9.5f;
    layout.emptyTiles = eng::Ref<eng::Tilemap>(&board);
    layout.dropSection = eng::Ref<eng::Tilemap>(&tray);
    layout.destructionMap = eng::Ref<eng::Tilemap>(&overlay);
    layout.boardGrid = eng::Ref<eng::GameObject>(&grid);
    gc.TileMapsInfo.push_back(layout);
    gc.Yellow = sprite("square");
    gc.ShineSprite = sprite("square_shine");
    gc.newColor = {1, 1, 1, 0.01f};
    gc.highlightColor = palette::highlight;
    gc.disabledColor = palette::disabled;
    if (templates) {
        gc.blockToInstantiate = eng::Ref<eng::GameObject>(templates->findChild("Tile"));
        gc.shinyParticles = eng::Ref<eng::GameObject>(templates->findChild("Glow"));
    }
    gc.funStar = eng::Ref<eng::GameObject>(&funStar);
    gc.HighStar = eng::Ref<eng::GameObject>(&highStar);

    buildHint(game, gc);
}

}  // namespace tess::scenes
