// Local dates: days and dates agree, and only real days parse.
#include <gtest/gtest.h>

#include "engine/core/LocalDate.h"

TEST(LocalDate, DaysAndDatesAgreeAcrossLeapYearsAndTextIsChecked) {
    for (const char* text : {"1970-01-01", "2000-02-29", "2026-12-31", "2027-01-01", "2100-03-01"}) {
        auto d = eng::LocalDate::parse(text);
        ASSERT_TRUE(d) << text;
        EXPECT_EQ(d->text(), text);
        EXPECT_EQ(eng::LocalDate::ofDayNumber(d->dayNumber()), *d);
        EXPECT_EQ(eng::LocalDate::ofDayNumber(d->dayNumber() + 1).dayNumber(), d->dayNumber() + 1);
    }
    EXPECT_EQ(eng::LocalDate::parse("2026-01-01")->weekday(), 3);  // a Thursday
    EXPECT_EQ(eng::LocalDate::ofClock(1767262542).text(), "2026-01-01");
    for (const char* bad : {"2026-02-29", "2026-13-01", "2026-1-01", "26-01-01", "2026-01-0x", "1969-12-31", ""})
        EXPECT_FALSE(eng::LocalDate::parse(bad)) << bad;
    EXPECT_EQ(eng::LocalDate::daysInMonth(2024, 2), 29);
    EXPECT_EQ(eng::LocalDate::daysInMonth(2100, 2), 28);
}
