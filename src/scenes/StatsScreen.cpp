// The Statistics screen's layout; StatsView fills it each time it is shown.
#include "scenes/StatsScreen.h"

#include <string>

#include "game/progress/StatsView.h"
#include "scenes/SceneKit.h"

namespace tess::scenes {
namespace {

// Canvas units from the panel's top edge.
constexpr float kPanelHeight = 1660;
constexpr float kRowsTop = -190;
constexpr float kRowStep = 54;
constexpr float kChartTop = -830;
constexpr float kChartWidth = 800, kChartHeight = 240;
constexpr float kCalendarTop = -1180;
constexpr float kCellWidth = 112, kCellHeight = 66, kCellStep = 118, kWeekStep = 72;

// The statistics' names as the screen shows them, in the order of Statistics::named.
constexpr const char* kNames[] = {"^stats_games",  "^best",          "^stats_average",    "^total",
                                  "^stats_lines",  "^stats_most",    "^stats_blocks",     "^stats_time",
                                  "^stats_daily_best", "^stats_streak", "^stats_longest_streak"};

void addRows(eng::GameObject& panel, StatsView& view) {
    float y = kRowsTop;
    int i = 0;
    for (const char* key : kNames) {
        const std::string n = std::to_string(i++);
        label(at(panel, "StatName" + n, {0.5f, 1}, {-120, y}, {420, 50}), key, 38, palette::dimText,
              eng::TextAlign::Left);
        view.values.emplace_back(
            &label(at(panel, "StatValue" + n, {0.5f, 1}, {330, y}, {200, 50}), "0", 40, palette::text,
                   eng::TextAlign::Right));
        y -= kRowStep;
    }
}

void addChart(eng::GameObject& panel, StatsView& view) {
    label(at(panel, "ChartTitle", {0.5f, 1}, {0, kChartTop + 10}, {800, 46}), "^stats_last_games", 36,
          palette::dimText);
    eng::GameObject& chart = at(panel, "Chart", {0.5f, 1}, {0, kChartTop - 30 - kChartHeight / 2},
                                {kChartWidth, kChartHeight});
    image(chart, "white", palette::shade);
    const float step = kChartWidth / 50.0f;
    for (int i = 0; i < 50; ++i) {
        eng::GameObject& bar = rect(chart, "Bar" + std::to_string(i), {0, 0}, {0, 0}, {0.5f, 0},
                                    {step * (static_cast<float>(i) + 0.5f), 0}, {step - 4, 4});
        image(bar, "white", palette::primary);
        bar.setActive(false);
        view.bars.emplace_back(&bar);
    }
    eng::GameObject& best = rect(chart, "BestLine", {0, 0}, {1, 0}, {0.5f, 0.5f}, {0, kChartHeight}, {0, 5});
    image(best, "white", palette::gold);
    best.setActive(false);
    view.bestLine = eng::Ref<eng::GameObject>(&best);
    view.chartHeight = kChartHeight;
}

void addCalendar(eng::GameObject& panel, StatsView& view) {
    view.monthLabel = eng::Ref<eng::Text>(
        &label(at(panel, "Month", {0.5f, 1}, {0, kCalendarTop}, {800, 50}), "", 40, palette::gold));
    view.playedColor = palette::primary;
    view.todayColor = palette::panelEdge;
    view.dayColor = palette::secondary;
    view.playedText = palette::onPrimary;
    view.dayText = palette::onSecondary;
    for (int i = 0; i < 42; ++i) {
        const float x = (static_cast<float>(i % 7) - 3) * kCellStep;
        const float y = kCalendarTop - 40 - kCellHeight / 2 - static_cast<float>(i / 7) * kWeekStep;
        eng::GameObject& cell = at(panel, "Day" + std::to_string(i), {0.5f, 1}, {x, y}, {kCellWidth, kCellHeight});
        StatsView::Day day;
        day.cell = eng::Ref<eng::GameObject>(&cell);
        day.back = eng::Ref<eng::Image>(&image(cell, "button", palette::secondary));
        day.number = eng::Ref<eng::Text>(
            &label(rect(cell, "Number", {0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10, 0}), "", 28, palette::onSecondary));
        day.score = eng::Ref<eng::Text>(
            &label(rect(cell, "Score", {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 2}, {-14, 0}), "", 22, palette::onSecondary));
        view.days.push_back(day);
    }
}

}  // namespace

eng::GameObject& buildStatsScreen(eng::Scene& scene) {
    eng::GameObject& root = scene.createRoot("StatsCanvas");
    canvas(root, 70);
    eng::GameObject& stats = rect(root, "StatsPanel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    eng::GameObject& panel = modalPanel(stats, "Panel", kPanelHeight, "^statistics");
    auto& view = stats.addComponent<StatsView>();
    addRows(panel, view);
    addChart(panel, view);
    addCalendar(panel, view);
    eng::Ref<eng::GameObject> self(&stats);
    iconButton(panel, "StatsCloseButton", {1, 1}, {-70, -70}, 110, "icon_close", palette::danger).onClick.add([self] {
        if (eng::GameObject* s = self.get()) s->setActive(false);
    });
    stats.setActive(false);
    return stats;
}

void opensStats(eng::Button& button, eng::GameObject& statsPanel) {
    eng::Ref<eng::GameObject> panel(&statsPanel);
    button.onClick.add([panel] {
        if (eng::GameObject* s = panel.get()) s->setActive(true);
    });
}

}  // namespace tess::scenes
