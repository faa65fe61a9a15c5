// The guided planner's calendar: local days and minutes of a zone as its zone file has them,
// and days added over clock changes.
#include "ostrakel/guided/guided_calendar.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::guided_calendar_test_cpp {

using ostrakel::Date;
using ostrakel::GuidedCalendar;

namespace {

Date utc(double secondsSince1970) {
    return Date::fromSecondsSince1970(secondsSince1970);
}

} // namespace

TEST(GuidedCalendar, CairoSummerTime) {
    const GuidedCalendar cairo("Africa/Cairo");
    EXPECT_EQ(cairo.minuteText(utc(1'721'044'800)), "2024-07-15 15:00"); // 12:00Z, UTC+3
    EXPECT_EQ(cairo.minuteText(utc(1'705'320'000)), "2024-01-15 14:00"); // winter, UTC+2
    EXPECT_EQ(cairo.startOfDay(utc(1'721'044'800)), utc(1'721'044'800 - 15 * 3600));
}

TEST(GuidedCalendar, DaysWhoseMidnightIsSkipped) {
    // Cairo's clock went from 00:00 to 01:00 on 2024-04-26, Santiago's on 2024-09-08: each day
    // is still a day, beginning at 01:00.
    struct Case {
        const char* zone;
        const char* day;
        double startUtc;
        const char* shown;
    };
    const Case cases[] = {
        {"Africa/Cairo", "2024-04-26", 1'714'082'400, "2024-04-26 01:00"},
        {"America/Santiago", "2024-09-08", 1'725'768'000, "2024-09-08 01:00"},
        {"Europe/Amsterdam", "2024-03-31", 1'711'839'600, "2024-03-31 00:00"},
    };
    for (const auto& c : cases) {
        const GuidedCalendar calendar(c.zone);
        const auto start = calendar.day(c.day);
        ASSERT_TRUE(start) << c.zone;
        EXPECT_EQ(*start, utc(c.startUtc)) << c.zone;
        EXPECT_EQ(calendar.minuteText(*start), c.shown) << c.zone;
        EXPECT_EQ(calendar.startOfDay(utc(c.startUtc + 3600)), *start) << c.zone;
    }
    const GuidedCalendar cairo("Africa/Cairo");
    for (const char* bad : {"2024-02-30", "2025-02-29", "2024-13-01", "0000-01-01", "2024-4-26"}) {
        EXPECT_FALSE(cairo.day(bad)) << bad;
    }
}

TEST(GuidedCalendar, DaysAddedOverClockChanges) {
    const GuidedCalendar amsterdam("Europe/Amsterdam");
    struct Case {
        const char* name;
        double fromUtc;
        int days;
        double expectedUtc;
    };
    const Case cases[] = {
        // 2024-03-30 02:30 + 1 day: 02:30 does not exist, 03:30 CEST stands.
        {"into the gap", 1'711'762'200, 1, 1'711'848'600},
        // 2024-10-26 02:30 CEST + 1 day: the first of the two 02:30s.
        {"into the repeated hour from before", 1'729'902'600, 1, 1'729'989'000},
        // 2024-10-28 02:30 CET − 1 day: the second.
        {"into the repeated hour from after", 1'730'079'000, -1, 1'729'992'600},
        // 2024-03-30 12:00 CET + 1 day: 12:00 CEST, 23 hours later.
        {"over the gap", 1'711'796'400, 1, 1'711'796'400 + 23 * 3600},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(amsterdam.addingDays(utc(c.fromUtc), c.days), utc(c.expectedUtc)) << c.name;
    }
    EXPECT_EQ(amsterdam.addingHours(utc(1'711'796'400), 24), utc(1'711'796'400 + 24 * 3600));
    EXPECT_FALSE(amsterdam.addingDays(Date{1e300}, 1));
    EXPECT_EQ(amsterdam.minuteText(Date{1e300}), "");
}

} // namespace ostrakel_tests::guided_calendar_test_cpp
