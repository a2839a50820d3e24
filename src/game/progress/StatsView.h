// The Statistics screen's live part: fills its numbers, the chart of the last games and the
// calendar of the month from the statistics each time the screen is shown.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Math.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace tess {

struct Statistics;

class StatsView : public eng::Cloneable<StatsView> {
public:
    // Set in the scene. The value labels, in the order of Statistics::named.
    std::vector<eng::Ref<eng::Text>> values;
    // The chart: one bar per game of the last ones (oldest at the left), drawn from the bottom of
    // a box `chartHeight` tall, and the best score's line across it.
    std::vector<eng::Ref<eng::GameObject>> bars;
    eng::Ref<eng::GameObject> bestLine;
    float chartHeight = 300;
    // The calendar: the month's name, and six weeks of seven days from Monday, each a cell with
    // its day's number and the daily score of a day played.
    eng::Ref<eng::Text> monthLabel;
    struct Day {
        eng::Ref<eng::GameObject> cell;
        eng::Ref<eng::Image> back;
        eng::Ref<eng::Text> number, score;
    };
    std::vector<Day> days;
    // Colours of the calendar's cells (from the palette): a day played, today, another day.
    eng::Color playedColor, todayColor, dayColor;
    // Their numbers' colours: on a played day's cell, and on the others.
    eng::Color playedText, dayText;

    // Runs each time the screen is shown: reads the statistics as they are now.
    void onShow() override;
    void refresh(const Statistics& stats, const std::string& today);

    // Seconds as h:mm:ss (m:ss under an hour).
    static std::string clockText(double seconds);
    // 1234567 as "1,234,567".
    static std::string grouped(long long n);
};

}  // namespace tess
