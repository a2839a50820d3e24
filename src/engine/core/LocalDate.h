// A calendar day of the device's local date, and the arithmetic on days that streaks and the
// calendar need (proleptic Gregorian, no time zones: the clock it comes from is already local).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

struct LocalDate {
    int year = 1970, month = 1, day = 1;

    // The day a local clock reading (seconds since 1970-01-01 00:00 local time) falls on.
    static LocalDate ofClock(std::int64_t localSeconds);
    // The day with this number (0 is 1970-01-01).
    static LocalDate ofDayNumber(std::int64_t days);
    // "YYYY-MM-DD", a real day of the years 1970 to 9999; nothing for anything else.
    static std::optional<LocalDate> parse(std::string_view text);
    static int daysInMonth(int year, int month);

    std::int64_t dayNumber() const;
    // 0 Monday ... 6 Sunday.
    int weekday() const;
    std::string text() const;  // "YYYY-MM-DD"
    bool operator==(const LocalDate&) const = default;
};

}  // namespace eng
