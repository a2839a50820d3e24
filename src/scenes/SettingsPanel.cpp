// The settings panel's layout: switches stacked under the title, then each choice with its label
// over its drop-down.
#include "scenes/SettingsPanel.h"

#include <string>

#include "engine/ui/Dropdown.h"
#include "game/flow/ChoiceSetting.h"
#include "game/flow/GameManager_master.h"
#include "game/flow/StoredSwitch.h"
#include "scenes/SceneKit.h"

namespace tess::scenes {
namespace {

// Canvas units from the panel's top edge.
constexpr float kFirstRowTop = -200;  // under the title
constexpr float kSwitchStep = 170;    // a 140 tall button and the gap under it
constexpr float kChoiceStep = 220;    // the gap over the label, the label, the drop-down
constexpr float kBottomMargin = 100;

float stepOf(const SettingRow& row) { return row.kind == SettingKind::Switch ? kSwitchStep : kChoiceStep; }

bool shown(const SettingRow& row) { return !row.label.empty() && row.kind != SettingKind::Number; }

void raiseToggle(GameManager_master& hub, GameContext::GameState flag) {
    if (flag == GameContext::GameState::MUSIC) hub.CallToggleMusic();
    if (flag == GameContext::GameState::SOUND) hub.CallToggleSound();
}

eng::GameObject& addSwitch(eng::GameObject& panel, const SettingRow& row, float top) {
    eng::Button& b = button(panel, std::string(row.name) + "Toggle", {0.5f, 1}, {0, top - 70}, {640, 140},
                            std::string(row.label), palette::secondary, std::string(row.iconOn));
    if (row.stored || row.addition) {
        auto& sw = b.gameObject().addComponent<StoredSwitch>();
        sw.key = std::string(row.key);
        sw.icon = eng::Ref<eng::GameObject>(b.gameObject().findChild("Icon"));
        sw.onSprite = sprite(std::string(row.iconOn));
        sw.offSprite = sprite(std::string(row.iconOff));
    } else {
        bind(b, [flag = row.flag](GameManager_master& h) { raiseToggle(h, flag); });
    }
    return b.gameObject();
}

eng::GameObject& addChoice(eng::GameObject& panel, const SettingRow& row, float top) {
    const std::string name(row.name);
    label(rect(panel, name + "Label", {0, 1}, {1, 1}, {0.5f, 1}, {0, top - 20}, {0, 80}), std::string(row.label), 50,
          palette::dimText);
    eng::GameObject& dd = at(panel, name + "Dropdown", {0.5f, 1}, {0, top - 160}, {640, 120});
    image(dd, "button", palette::panelEdge, true).minHitSize = palette::kMinHitSize;
    auto& dropdown = dd.addComponent<eng::Dropdown>();
    // An addition's entries are translation keys; its ChoiceSetting shows them translated.
    if (row.entries && !row.addition) dropdown.options = row.entries();
    if (row.addition) dd.addComponent<ChoiceSetting>().key = std::string(row.key);
    dropdown.itemSprite = sprite("button");
    dropdown.itemColor = palette::listItem;
    dropdown.chosenItemColor = palette::listChosen;
    dropdown.itemTextColor = palette::onSecondary;
    dropdown.listSprite = sprite("panel");
    dropdown.listColor = palette::listBack;
    // Entries as tall as a control's least hit area (the 8 between them included).
    dropdown.itemHeight = palette::kMinHitSize + 8;
    dropdown.clearBelow = 120;  // the banner
    dropdown.itemFontSize = 46;
    eng::GameObject& caption = fill(dd, "Label");
    const std::string first = dropdown.options.empty() ? std::string() : dropdown.options.front();
    dropdown.captionText = eng::Ref<eng::Text>(&label(caption, first, 52, palette::onSecondary));
    return dd;
}

}  // namespace

SettingsPanel SettingsPanel::build(eng::Scene& scene, std::span<const SettingRow> rows) {
    SettingsPanel out;
    eng::GameObject& canvasRoot = scene.createRoot("SettingsCanvas");
    canvas(canvasRoot, 60);
    eng::GameObject& settings = rect(canvasRoot, "SettingsPanel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    float height = -kFirstRowTop + kBottomMargin;
    for (const SettingRow& row : rows)
        if (shown(row)) height += stepOf(row);
    eng::GameObject& panel = modalPanel(settings, "Panel", height, "^settings");
    float top = kFirstRowTop;
    for (const SettingRow& row : rows) {
        if (!shown(row)) continue;
        eng::GameObject& made = row.kind == SettingKind::Switch ? addSwitch(panel, row, top) : addChoice(panel, row, top);
        out.controls_.emplace_back(row.key, &made);
        top -= stepOf(row);
    }
    bind(iconButton(panel, "SettingsCloseButton", {1, 1}, {-70, -70}, 110, "icon_close", palette::danger),
         [](GameManager_master& h) { h.CallEventSettingsMenuOff(); });
    settings.setActive(false);
    out.root = &settings;
    return out;
}

eng::GameObject* SettingsPanel::control(std::string_view key) const {
    for (const auto& [k, go] : controls_)
        if (k == key) return go;
    return nullptr;
}

}  // namespace tess::scenes
