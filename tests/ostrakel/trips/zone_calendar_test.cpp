// Days, minutes and midnights of a time zone, over its clock changes.
#include "ostrakel/trips/zone_calendar.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace ostrakel_tests::zone_calendar_test_cpp {

namespace {

using ostrakel::Date;
using ostrakel::ZoneCalendar;

Date utc(double secondsSince1970) {
    return Date::fromSecondsSince1970(secondsSince1970);
}

constexpr double march1 = 1'709'251'200; // 2024-03-01T00:00:00Z

TEST(ZoneCalendar, DaysOfTheZone) {
    const ZoneCalendar london("Europe/London");
    EXPECT_TRUE(london.sameDay(utc(march1 + 600), utc(march1 + 80'000)));
    EXPECT_FALSE(london.sameDay(utc(march1 - 600), utc(march1 + 600)));
    const ZoneCalendar dubai("Asia/Dubai");
    EXPECT_TRUE(dubai.sameDay(utc(march1 - 600), utc(march1 + 600)));
    EXPECT_FALSE(dubai.sameDay(utc(march1 + 20 * 3600 + 60), utc(march1 + 600)));
    EXPECT_FALSE(london.sameDay(Date{std::nan("")}, utc(march1)));
    // An unknown zone falls back to the computer's, which is some zone.
    EXPECT_FALSE(ZoneCalendar("Not/AZone").zone().id.empty());
}

TEST(ZoneCalendar, MinuteStarts) {
    const ZoneCalendar zone("UTC");
    EXPECT_EQ(zone.minuteStart(utc(march1 + 90)), utc(march1 + 60));
    EXPECT_EQ(zone.minuteStart(utc(march1 + 60.25)), utc(march1 + 60.25)); // second already 0
    EXPECT_EQ(zone.minuteStart(utc(march1 + 119.9)), utc(march1 + 60));
    EXPECT_FALSE(zone.minuteStart(Date{INFINITY}));
}

TEST(ZoneCalendar, MidnightsOverClockChanges) {
    const ZoneCalendar utcZone("UTC");
    EXPECT_EQ(utcZone.nextMidnight(utc(march1)), utc(march1 + 86'400));
    EXPECT_EQ(utcZone.nextMidnight(utc(march1 - 1)), utc(march1));
    // São Paulo, 2018-11-04: the clock jumped from 00:00 to 01:00; the day began at 01:00 −02.
    const ZoneCalendar saoPaulo("America/Sao_Paulo");
    EXPECT_EQ(saoPaulo.nextMidnight(utc(1'541'257'200)), utc(1'541'300'400));
    // Havana, 2023-11-05: the clock went from 01:00 back to 00:00; the first midnight counts.
    const ZoneCalendar havana("America/Havana");
    EXPECT_EQ(havana.nextMidnight(utc(1'699'120'800)), utc(1'699'156'800));
}

} // namespace

} // namespace ostrakel_tests::zone_calendar_test_cpp
