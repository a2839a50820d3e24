// Filling the Statistics screen: numbers, the chart's bars and the calendar's days.
#include "game/progress/StatsView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/LocalDate.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/context/GameContext.h"
#include "game/progress/ProgressKeeper.h"
#include "game/progress/Statistics.h"

namespace tess {

namespace {

void show(const eng::Ref<eng::GameObject>& go, bool on) {
    if (eng::GameObject* g = go.get()) g->setActive(on);
}

void setText(const eng::Ref<eng::Text>& t, std::string s) {
    if (eng::Text* text = t.get()) text->text = std::move(s);
}

// The value of a named statistic as the screen shows it.
std::string shownValue(const std::string& name, const std::string& value) {
    if (name == "seconds_played") return StatsView::clockText(std::stod(value));
    if (name == "daily_streak" || name == "longest_daily_streak" || name == "most_lines_in_move") return value;
    return StatsView::grouped(std::stoll(value));
}

}  // namespace

std::string StatsView::clockText(double seconds) {
    const auto s = static_cast<long long>(std::max(0.0, std::floor(seconds)));
    const long long h = s / 3600, m = s / 60 % 60, sec = s % 60;
    auto two = [](long long v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return h > 0 ? std::to_string(h) + ":" + two(m) + ":" + two(sec) : std::to_string(m) + ":" + two(sec);
}

std::string StatsView::grouped(long long n) {
    std::string digits = std::to_string(n < 0 ? -n : n), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return n < 0 ? "-" + out : out;
}

void StatsView::onShow() {
    GameContext* app = GameContext::instance.get();
    ProgressKeeper* progress = app ? app->progress.get() : nullptr;
    if (progress) refresh(progress->statistics(), ProgressKeeper::today());
}

void StatsView::refresh(const Statistics& stats, const std::string& today) {
    const auto named = stats.named(today);
    for (std::size_t i = 0; i < values.size() && i < named.size(); ++i)
        setText(values[i], shownValue(named[i].first, named[i].second));

    // The chart: each bar's height is its score over the best of the games shown.
    const auto& scores = stats.recentScores;
    std::int64_t top = std::max<std::int64_t>(1, stats.bestScore);
    for (std::int64_t s : scores) top = std::max(top, s);
    const std::size_t first = scores.size() > bars.size() ? scores.size() - bars.size() : 0;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        eng::GameObject* bar = bars[i].get();
        if (!bar) continue;
        const std::size_t game = first + i;
        bar->setActive(game < scores.size());
        if (game >= scores.size()) continue;
        const float h = chartHeight * static_cast<float>(scores[game]) / static_cast<float>(top);
        // A game of 0 still shows as a sliver, so the count of games reads off the chart.
        bar->transform().sizeDelta.y = std::max(4.0f, h);
    }
    show(bestLine, !scores.empty());
    if (eng::GameObject* line = bestLine.get())
        line->transform().localPosition.y = chartHeight * static_cast<float>(stats.bestScore) / static_cast<float>(top);

    // The calendar of today's month, weeks from Monday.
    const eng::LocalDate now = eng::LocalDate::parse(today).value_or(eng::LocalDate{});
    static const char* const kMonths[] = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"};
    setText(monthLabel, std::to_string(now.year) + "-" + kMonths[now.month - 1]);
    const eng::LocalDate firstDay{now.year, now.month, 1};
    const int lead = firstDay.weekday();
    const int inMonth = eng::LocalDate::daysInMonth(now.year, now.month);
    for (std::size_t i = 0; i < days.size(); ++i) {
        const int d = static_cast<int>(i) - lead + 1;
        const bool real = d >= 1 && d <= inMonth;
        show(days[i].cell, real);
        if (!real) continue;
        const std::string text = eng::LocalDate{now.year, now.month, d}.text();
        auto played = stats.dailyBest.find(text);
        setText(days[i].number, std::to_string(d));
        setText(days[i].score, played != stats.dailyBest.end() ? grouped(played->second) : "");
        const bool wasPlayed = played != stats.dailyBest.end();
        if (eng::Image* back = days[i].back.get())
            back->color = wasPlayed ? playedColor : d == now.day ? todayColor : dayColor;
        for (eng::Text* t : {days[i].number.get(), days[i].score.get()})
            if (t) t->color = wasPlayed ? playedText : dayText;
    }
}

}  // namespace tess
