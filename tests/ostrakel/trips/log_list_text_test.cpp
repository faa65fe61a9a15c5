// The plain list of logged dives: order, numbering and the dates in a time zone.
#include "ostrakel/trips/log_list_text.hpp"

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace ostrakel_tests::log_list_text_test_cpp {

using namespace ostrakel;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

} // namespace

// An empty log gives an empty string, not a heading. The zero depth and duration of the later dive
// must come out as dashes, and 30.26 m is rounded to 30.3 m.
TEST(LogFix181LogText, SortedNumberedLines) {
    const ScopedLanguage english("en");
    const ScopedUnits metric(UnitSystem::metric);
    EXPECT_EQ(LogFix181::logText({}, "plan", "UTC"), "");
    DiveLogEntry later;
    later.date = Date::fromSecondsSince1970(1'700'000'000 + 3600);
    later.site = "B";
    later.maxDepthM = 0;
    later.durationMin = 0;
    DiveLogEntry first;
    first.date = Date::fromSecondsSince1970(1'700'000'000);
    first.site = "A";
    first.maxDepthM = 30.26;
    first.durationMin = 45;
    first.gases = {"Air", "EAN50"};
    first.planId = Uuid::random();
    DiveLogEntry same = first;
    same.site = "A2";
    same.gases.clear();
    same.planId.reset();
    // Given latest first, so the dates have to be sorted. The two dives with equal dates keep
    // their order from here, A before A2, which needs a stable sort.
    const std::vector entries{later, first, same};
    EXPECT_EQ(LogFix181::logText(entries, "plan", "UTC"),
              "#1  2023-11-14 22:13  30.3 m / 45.0 min  A  Air \u00b7 EAN50  [plan]\n"
              "#2  2023-11-14 22:13  30.3 m / 45.0 min  A2\n"
              "#3  2023-11-14 23:13  \u2014 / \u2014  B");
    // Berlin is one hour ahead of UTC in November, so 22:13 becomes 23:13. Twenty characters cover
    // the number and the date.
    EXPECT_EQ(LogFix181::logText(std::vector{first}, "plan", "Europe/Berlin").substr(0, 20),
              "#1  2023-11-14 23:13");
}

TEST(LogFix181LogText, UndatedEntriesGoLast) {
    DiveLogEntry undated;
    // NaN compares false with everything, so a plain less-than on the dates would not be a valid
    // sort order.
    undated.date = Date{notANumber};
    undated.site = "X";
    DiveLogEntry dated;
    // Zero is a real date here, the start of 2001 in UTC, and must not be taken for a missing one.
    dated.date = Date{0};
    dated.site = "Y";
    const std::string text = LogFix181::logText(std::vector{undated, dated, undated}, "p", "UTC");
    EXPECT_EQ(text.substr(0, 22), "#1  2001-01-01 00:00  ");
    EXPECT_NE(text.find("#3  \u2014  "), std::string::npos);
}

} // namespace ostrakel_tests::log_list_text_test_cpp
