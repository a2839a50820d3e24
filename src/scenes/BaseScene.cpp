// The base scene: the managers for the whole run, the camera, and the home, pause, settings,
// menu and score canvases with their controls bound to the event hub.
#include <array>
#include <tuple>

#include "engine/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Dropdown.h"
#include "game/ads/BannerAdd.h"
#include "game/ads/BannerAddMob.h"
#include "game/ads/MyNotificationManager.h"
#include "game/audio/AudioManager.h"
#include "game/blocks/JsonProbs.h"
#include "game/access/Announcer.h"
#include "game/access/KeyPlay.h"
#include "game/flow/BackKeyHandler.h"
#include "game/flow/CanvasPicker.h"
#include "game/flow/ChangeLanguage.h"
#include "game/flow/GameManagerSingleton.h"
#include "game/flow/GameManager_master.h"
#include "game/flow/OptionsMenu.h"
#include "game/flow/PauseMenu.h"
#include "game/flow/PlayButtonLabel.h"
#include "game/flow/SaveNotice.h"
#include "game/flow/SettingsMenu.h"
#include "game/flow/ToggleMenu.h"
#include "game/flow/ToggleSettings.h"
#include "game/prefs/GameKeeper.h"
#include "game/prefs/Preferences.h"
#include "game/prefs/SettingsTable.h"
#include "game/progress/ProgressKeeper.h"
#include "game/score/ScoreScript.h"
#include "scenes/SceneKit.h"
#include "scenes/SettingsPanel.h"
#include "scenes/StatsScreen.h"
#include "scenes/Scenes.h"

namespace tess::scenes {
namespace {

using eng::Vec2;

void buildAudio(eng::GameObject& go) {
    auto& audio = go.addComponent<AudioManager>();
    struct Def {
        const char* name;
        float volume;
    };
    // The name does two jobs: it is the sound's name in the manager and the file's base name, so
    // "drop" loads sounds/drop.ogg. Renaming a row therefore means renaming the file as well.
    for (Def d : {Def{"start", 0.8f}, Def{"initBlocks", 0.45f}, Def{"drop", 0.8f}, Def{"line", 0.9f},
                  Def{"blocks", 0.6f}, Def{"menu", 0.7f}, Def{"over", 0.9f}}) {
        Sound s;
        s.name = d.name;
        s.clip = {std::string("sounds/") + d.name + ".ogg"};
        s.volume = d.volume;
        audio.sounds.push_back(s);
    }
    // The music has its own field instead of a row in sounds, and it is set to loop.
    audio.music.name = "music";
    audio.music.clip = {"sounds/music.ogg"};
    audio.music.volume = 0.45f;
    audio.music.loop = true;
}

eng::GameObject& buildHome(eng::Scene& scene) {
    eng::GameObject& home = scene.createRoot("HomeCanvas");
    canvas(home, 30);
    image(fill(home, "Background"), "background", eng::Color::white(), true);
    image(at(home, "Logo", {0.5f, 0.68f}, {0, 0}, {420, 420}), "logo");
    label(at(home, "Title", {0.5f, 0.68f}, {0, -330}, {1000, 150}), "^title", 128, palette::gold);
    label(at(home, "Tagline", {0.5f, 0.68f}, {0, -450}, {1000, 80}), "^tagline", 50, palette::dimText);
    eng::Button& play = button(home, "PlayButton", {0.5f, 0.32f}, {0, 0}, {620, 170}, "^play", palette::primary,
                               "icon_play");
    bind(play, [](GameManager_master& h) { h.CallPlayLevelToggle(); });
    play.gameObject().findChild("Label")->addComponent<PlayButtonLabel>();
    bind(button(home, "DailyButton", {0.5f, 0.32f}, {0, -200}, {520, 130}, "^daily", palette::secondary, "icon_daily"),
         [](GameManager_master& h) { h.PlayDaily(); });
    bind(iconButton(home, "SettingsButton", {0.5f, 0.32f}, {-140, -400}, 150, "icon_settings", palette::secondary),
         [](GameManager_master& h) { h.CallEventSettingsMenuOn(); });
    bind(iconButton(home, "MenuButton", {0.5f, 0.32f}, {140, -400}, 150, "icon_menu", palette::secondary),
         [](GameManager_master& h) { h.CallEventPauseMenuOn(); });
    home.setActive(false);
    return home;
}

eng::GameObject& buildGameCanvas(eng::Scene& scene, GameManager_master& hub) {
    eng::GameObject& game = scene.createRoot("GameCanvas");
    canvas(game, 40);
    eng::GameObject& pause = rect(game, "PausePanel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    eng::GameObject& panel = modalPanel(pause, "Panel", 860, "^paused");
    bind(button(panel, "ResumeButton", {0.5f, 1}, {0, -270}, {640, 150}, "^resume", palette::primary, "icon_play"),
         [](GameManager_master& h) { h.CallPauseOffLevelEvent(); });
    eng::Button& restart = button(panel, "RestartButton", {0.5f, 1}, {0, -460}, {640, 150}, "^restart",
                                  palette::secondary, "icon_restart");
    bind(button(panel, "HomeButton", {0.5f, 1}, {0, -650}, {640, 150}, "^home", palette::secondary, "icon_home"),
         [](GameManager_master& h) { h.CallQuitToggle(); });
    pause.setActive(false);

    // Restart throws the game away, so it asks first; only yes ends the game.
    eng::GameObject& confirm = rect(game, "ConfirmPanel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    eng::GameObject& box = modalPanel(confirm, "Panel", 600, "^restart");
    label(at(box, "ConfirmText", {0.5f, 1}, {0, -250}, {780, 150}), "^confirm_restart", 58, palette::text);
    eng::Button& yes = button(box, "ConfirmYes", {0.5f, 0}, {-200, 120}, {360, 140}, "^yes", palette::danger);
    eng::Button& no = button(box, "ConfirmNo", {0.5f, 0}, {200, 120}, {360, 140}, "^no", palette::secondary);
    confirm.setActive(false);

    // The panels follow the hub's pause events, whichever control or key raised them.
    eng::Ref<eng::GameObject> panelRef(&pause), confirmRef(&confirm);
    auto show = [panelRef, confirmRef](bool on) {
        if (eng::GameObject* p = panelRef.get()) p->setActive(on);
        if (eng::GameObject* c = confirmRef.get()) c->setActive(false);
    };
    auto ask = [confirmRef](bool on) {
        if (eng::GameObject* c = confirmRef.get()) c->setActive(on);
    };
    restart.onClick.add([ask] { ask(true); });
    no.onClick.add([ask] { ask(false); });
    bind(yes, [](GameManager_master& h) { h.CallReloadEventToggle(); });
    hub.PauseOnEvent.add([show] { show(true); });
    hub.PauseOffEvent.add([show] { show(false); });
    hub.ReloadLevelEvent.add([show] { show(false); });
    hub.QuitEvent.add([show] { show(false); });
    game.setActive(false);
    return game;
}

eng::GameObject& buildScoreCanvas(eng::Scene& scene, eng::GameObject& stats) {
    eng::GameObject& score = scene.createRoot("ScoreCanvas");
    canvas(score, 30);
    image(fill(score, "Background"), "background", eng::Color::white(), true);
    image(at(score, "Panel", {0.5f, 0.58f}, {0, 90}, {900, 800}), "panel", palette::panel, true);
    bind(button(score, "PlayAgainButton", {0.5f, 0.22f}, {0, 0}, {620, 160}, "^play_again", palette::primary,
                "icon_restart"),
         [](GameManager_master& h) { h.CallPlayFromScoreEvent(); });
    bind(iconButton(score, "ScoreHomeButton", {0.5f, 0.22f}, {-200, -210}, 140, "icon_home", palette::secondary),
         [](GameManager_master& h) { h.CallQuitToggle(); });
    opensStats(iconButton(score, "StatsButton", {0.5f, 0.22f}, {0, -210}, 140, "icon_stats", palette::secondary),
               stats);
    eng::Button& rate = iconButton(score, "RateButton", {0.5f, 0.22f}, {200, -210}, 140, "icon_star",
                                   palette::secondary);
    rate.onClick.add([] {
        if (GameManagerSingleton* gm = GameManagerSingleton::instance.get())
            if (ScoreScript* s = gm->scoreManager.get()) s->RateUs();
    });
    score.setActive(false);
    return score;
}

// The object whose Image pictures a settings switch.
eng::GameObject* switchIcon(const SettingsPanel& panel, std::string_view key) {
    eng::GameObject* control = panel.control(key);
    return control ? control->findChild("Icon") : nullptr;
}

// The pictures of the two run switches, in the order the switch component takes them.
std::array<const eng::Sprite*, 4> switchSprites() {
    const SettingRow* music = SettingsTable::find("hasMusic");
    const SettingRow* sound = SettingsTable::find("hasSound");
    return {sprite(std::string(music->iconOn)), sprite(std::string(music->iconOff)), sprite(std::string(sound->iconOn)),
            sprite(std::string(sound->iconOff))};
}

eng::GameObject& buildMenu(eng::Scene& scene, eng::GameObject& stats) {
    eng::GameObject& root = scene.createRoot("MenuCanvas");
    canvas(root, 60);
    eng::GameObject& menu = rect(root, "MenuPanel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    eng::GameObject& panel = modalPanel(menu, "Panel", 1240, "^menu_title");
    // How to play, in three pictures with a line under each.
    const char* const steps[][2] = {
        {"howto_drag", "^howto_drag"}, {"howto_clear", "^howto_clear"}, {"howto_end", "^howto_end"}};
    float y = -270;
    for (const auto& [picture, text] : steps) {
        image(at(panel, std::string("HowTo_") + picture, {0.5f, 1}, {0, y}, {180, 180}), picture);
        label(at(panel, std::string("HowToText_") + picture, {0.5f, 1}, {0, y - 130}, {820, 64}), text, 44,
              palette::text);
        y -= 275;
    }
    opensStats(button(panel, "StatsButton", {0.5f, 0}, {0, 120}, {600, 140}, "^statistics", palette::secondary,
                      "icon_stats"),
               stats);
    bind(iconButton(panel, "MenuCloseButton", {1, 1}, {-70, -70}, 110, "icon_close", palette::danger),
         [](GameManager_master& h) { h.CallEventPauseMenuOff(); });
    menu.setActive(false);
    return menu;
}

}  // namespace

void buildBaseScene(eng::Scene& scene) {
    defineSprites();
    // The managers come first: everything that registers with the application manager
    // starts after it in tree order.
    eng::GameObject& managers = scene.createRoot("GameManager");
    auto& gm = managers.addComponent<GameManagerSingleton>();
    gm.gameId = TESSARINE_VIDEO_GAME_ID;
    managers.addComponent<Preferences>();
    managers.addComponent<GameKeeper>().boardSize = kBoardSize;
    auto& dailyKeeper = managers.addComponent<GameKeeper>();
    dailyKeeper.boardSize = kBoardSize;
    dailyKeeper.daily = true;
    managers.addComponent<ProgressKeeper>();

    buildAudio(scene.createRoot("AudioManager"));
    scene.createRoot("ProbabilityTables").addComponent<JsonProbs>();

    eng::GameObject& cam = scene.createRoot("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().localPosition = {0, 0.75f, -10};
    auto& camera = cam.addComponent<eng::Camera>();
    camera.orthographicSize = 9.5f;
    camera.background = palette::background;

    eng::GameObject& hubObject = scene.createRoot("EventHub");
    auto& hub = hubObject.addComponent<GameManager_master>();

    eng::GameObject& home = buildHome(scene);
    eng::GameObject& gameCanvas = buildGameCanvas(scene, hub);
    eng::GameObject& stats = buildStatsScreen(scene);
    eng::GameObject& scoreCanvas = buildScoreCanvas(scene, stats);
    SettingsPanel settings = SettingsPanel::build(scene, SettingsTable::rows());
    eng::GameObject& menu = buildMenu(scene, stats);
    eng::GameObject& cover = scene.createRoot("BackgroundLayer");
    canvas(cover, 80);
    image(fill(cover, "Cover"), "background", eng::Color::white(), true);
    image(at(cover, "Logo", {0.5f, 0.5f}, {0, 0}, {300, 300}), "logo");
    cover.setActive(false);
    hub.backgroundLayer = eng::Ref<eng::GameObject>(&cover);

    auto& picker = hubObject.addComponent<CanvasPicker>();
    picker.homeCanvas = eng::Ref<eng::GameObject>(&home);
    picker.GameCanvas = eng::Ref<eng::GameObject>(&gameCanvas);
    picker.ScoreCanvas = eng::Ref<eng::GameObject>(&scoreCanvas);
    hubObject.addComponent<PauseMenu>();
    hubObject.addComponent<SettingsMenu>().settingsMenu = eng::Ref<eng::GameObject>(settings.root);
    hubObject.addComponent<ToggleMenu>().menu = eng::Ref<eng::GameObject>(&menu);
    hubObject.addComponent<OptionsMenu>();
    auto& toggles = hubObject.addComponent<ToggleSettings>();
    toggles.musicImage = eng::Ref<eng::GameObject>(switchIcon(settings, "hasMusic"));
    toggles.soundImage = eng::Ref<eng::GameObject>(switchIcon(settings, "hasSound"));
    toggles.spritesToLoad = switchSprites();
    hubObject.addComponent<ChangeLanguage>().m_Dropdown =
        eng::Ref<eng::Dropdown>(settings.control("language")->getComponent<eng::Dropdown>());
    hubObject.addComponent<BackKeyHandler>();
    hubObject.addComponent<KeyPlay>();
    hubObject.addComponent<Announcer>();
    // The settings and menu canvases stay shown; their panels are what the menus switch.
    settings.root->parent()->setActive(true);

    // Over everything, at the top edge, clear of the score and the pause button.
    eng::GameObject& notice = scene.createRoot("SaveNotice");
    canvas(notice, 90);
    auto& saveNotice = notice.addComponent<SaveNotice>();
    for (auto [name, key, ref] : {std::tuple{"OtherCopyNotice", "^not_saved_other_copy", &saveNotice.otherCopyLine},
                                  std::tuple{"NotSavedNotice", "^not_saved", &saveNotice.notSavedLine}}) {
        eng::GameObject& line = rect(notice, name, {0, 1}, {1, 1}, {0.5f, 1}, {0, -8}, {-40, 56});
        image(line, "panel", palette::shade);
        label(line, key, 34, palette::gold);
        line.setActive(false);
        *ref = eng::Ref<eng::GameObject>(&line);
    }

    eng::GameObject& ads = scene.createRoot("Adverts");
    ads.addComponent<BannerAdd>();
    ads.addComponent<BannerAddMob>();
    scene.createRoot("Reminders").addComponent<MyNotificationManager>();
}

}  // namespace tess::scenes
