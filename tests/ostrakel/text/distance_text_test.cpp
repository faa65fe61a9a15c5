// Distances over land in the diver's units, and the Russian word for miles agreeing with the
// figure before it.
#include "ostrakel/text/distance_text.hpp"

#include "ostrakel/text/plural.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace ostrakel_tests::distance_text_test_cpp {

namespace {

using namespace ostrakel;
using ostrakel::tests::ScopedLanguage;

// Feeds DistanceText distances in kilometres under a chosen language and compares the texts
// exactly, decimal mark and thousands space included. Two tests pass the unit system with each
// call; the last leaves it out and sets the current one through a scoped guard. Each guard has to
// be created before the texts it governs and acts for the rest of its block.
constexpr double kmPerMile = 1.609344;
// A narrow no-break space, expected between thousands: in 1112 but not in 101.
const std::string thin = "\u202F";

// Whole figures follow their last digits: 21 and 101 take "миля", 22 takes "мили", 25 takes
// "миль". Endings in 11 and 12 are exceptions, so 11 and 1112 also take "миль".
TEST(DistanceText, RussianMilesAgreeWithTheFigure) {
    struct Case {
        double miles;
        std::string label;
        std::string away;
        std::string nearby;
    };
    // Below ten miles the figure has a decimal, which Russian reads as a fraction: "мили".
    const Case cases[] = {
        {0, "0,0 мили", "0,0 мили отсюда", "Рядом (0,0 мили): Грот"},
        {0.2, "0,2 мили", "0,2 мили отсюда", "Рядом (0,2 мили): Грот"},
        {1, "1,0 мили", "1,0 мили отсюда", "Рядом (1,0 мили): Грот"},
        {1.5, "1,5 мили", "1,5 мили отсюда", "Рядом (1,5 мили): Грот"},
        {2, "2,0 мили", "2,0 мили отсюда", "Рядом (2,0 мили): Грот"},
        {5, "5,0 мили", "5,0 мили отсюда", "Рядом (5,0 мили): Грот"},
        {11, "11 миль", "11 миль отсюда", "Рядом (11 миль): Грот"},
        {21, "21 миля", "21 миля отсюда", "Рядом (21 миля): Грот"},
        {22, "22 мили", "22 мили отсюда", "Рядом (22 мили): Грот"},
        {25, "25 миль", "25 миль отсюда", "Рядом (25 миль): Грот"},
        {101, "101 миля", "101 миля отсюда", "Рядом (101 миля): Грот"},
        {1112, "1" + thin + "112 миль", "1" + thin + "112 миль отсюда",
         "Рядом (1" + thin + "112 миль): Грот"},
    };
    const ScopedLanguage ru("ru");
    for (const auto& c : cases) {
        // The functions take kilometres: 21 miles go in as 33.796224 km and must come back as "21
        // миля".
        const double km = c.miles * kmPerMile;
        EXPECT_EQ(DistanceText::label(km, UnitSystem::imperial), c.label) << c.miles;
        EXPECT_EQ(DistanceText::awayLabel(km, UnitSystem::imperial), c.away) << c.miles;
        EXPECT_EQ(DistanceText::nearbyLabel(km, "Грот", UnitSystem::imperial), c.nearby) << c.miles;
    }
}

TEST(DistanceText, EachUnitSystemAndLanguage) {
    struct Case {
        const char* name;
        const char* language;
        UnitSystem units;
        double km;
        std::string label;
        // Only the short label changes to a smaller unit: 0.34 km is "340 m" here but "0.3 km" in
        // the others. It also never falls to zero in these cases: 0.001 km is about 3 ft and reads
        // "10 ft", and in metric "10 m".
        std::string shortLabel;
        std::string away;
    };
    const auto metric = UnitSystem::metric;
    const auto imperial = UnitSystem::imperial;
    // From ten miles on the decimal goes: 25 km is 15.53 miles and reads "16 mi". A value that is
    // not finite shows a dash but keeps its unit.
    const Case cases[] = {
        {"metric near", "en", metric, 0.34, "0.3 km", "340 m", "0.3 km away"},
        {"metric a few", "en", metric, 2.5, "2.5 km", "2.5 km", "2.5 km away"},
        {"metric far", "en", metric, 1700.4, "1" + thin + "700 km", "1" + thin + "700 km",
         "1" + thin + "700 km away"},
        {"metric ru", "ru", metric, 2.5, "2,5 км", "2,5 км", "2,5 км отсюда"},
        {"metric a step away", "en", metric, 0.001, "0.0 km", "10 m", "0.0 km away"},
        // Under a tenth of a mile the distance reads in feet, to ten feet.
        {"imperial a few steps", "en", imperial, 0.05, "0.0 mi", "160 ft", "0.0 mi away"},
        {"imperial a step away", "en", imperial, 0.001, "0.0 mi", "10 ft", "0.0 mi away"},
        {"imperial near", "en", imperial, 0.34, "0.2 mi", "0.2 mi", "0.2 mi away"},
        {"imperial far", "en", imperial, 25, "16 mi", "16 mi", "16 mi away"},
        {"imperial ru feet", "ru", imperial, 0.05, "0,0 мили", "160 фт", "0,0 мили отсюда"},
        {"imperial de", "de", imperial, 2.5, "1,6 mi", "1,6 mi", "1,6 mi entfernt"},
        {"imperial zh", "zh", imperial, 25, "16 英里", "16 英里", "距离 16 英里"},
        {"not finite", "en", imperial, std::nan(""), "— mi", "— mi", "— mi away"},
    };
    for (const auto& c : cases) {
        // Created inside the loop, so each language lasts for one case only.
        const ScopedLanguage language(c.language);
        EXPECT_EQ(DistanceText::label(c.km, c.units), c.label) << c.name;
        EXPECT_EQ(DistanceText::shortLabel(c.km, c.units), c.shortLabel) << c.name;
        EXPECT_EQ(DistanceText::awayLabel(c.km, c.units), c.away) << c.name;
    }
}

TEST(DistanceText, FollowsTheCurrentUnitSystem) {
    const ScopedLanguage en("en");
    {
        // The inner block ends this guard before the metric one below is created, so the two never
        // overlap.
        const ostrakel::tests::ScopedUnits units(UnitSystem::imperial);
        // Exactly ten miles, the point where the decimal is dropped; one mile in the next check
        // still keeps it.
        EXPECT_EQ(DistanceText::label(16.09344), "10 mi");
        EXPECT_EQ(DistanceText::nearbyLabel(1.609344, "Blue Hole"), "Nearby (1.0 mi): Blue Hole");
    }
    const ostrakel::tests::ScopedUnits units(UnitSystem::metric);
    // The same distance as in the imperial block, so only the current unit system can account for
    // the different text.
    EXPECT_EQ(DistanceText::label(16.09344), "16 km");
    EXPECT_EQ(DistanceText::nearbyLabel(1.2, "Blue Hole"), "Nearby (1.2 km): Blue Hole");
}

} // namespace

} // namespace ostrakel_tests::distance_text_test_cpp
