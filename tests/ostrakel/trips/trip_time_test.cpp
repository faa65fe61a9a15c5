// Trip time texts, zones, the gap and overlap rule and the short display texts.
#include "ostrakel/trips/trip_time.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace ostrakel_tests::trip_time_test_cpp {

using namespace ostrakel;

// Checks the text-to-instant conversions behind trip times, then the airport table that supplies
// their zones. Local texts are parsed, turned into epoch milliseconds through a trip zone with a
// device zone as fallback, and formatted back. The Airports tests cover the other input: a code, a
// city name or typed text leads to a code, and the code to a zone that TripTime must be able to
// read. The functions are called statically and the tests set up no shared state, so their order
// does not matter.
TEST(TripTime, ParsesOnlyRealDatesAndTimes) {
    struct Case {
        const char* text;
        bool date;
        bool ok;
    };
    // The leap-year rows cover the century rule: 2000 divides by 400 and has a 29 February, 1900
    // does not. Time texts must match one exact shape, with a capital T, two-digit fields and no
    // seconds.
    const Case cases[] = {
        {"2024-02-29", true, true},
        {"2000-02-29", true, true},
        {"2023-02-29", true, false},
        {"1900-02-29", true, false},
        {"2025-04-31", true, false},
        {"2025-00-10", true, false},
        {"2025-13-01", true, false},
        {"2025-03-05T23:59", false, true},
        {"2025-03-05T24:00", false, false},
        {"2025-03-05T12:60", false, false},
        {"2025-03-05 14:30", false, false},
        {"2025-03-05t14:30", false, false},
        {"2025-03-05T14:30:00", false, false},
        {"2025-3-5T14:30", false, false},
        {"2025-03-05T14:3\xC3\xA9", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        const bool parsed = c.date ? TripTime::parseDate(c.text).has_value()
                                   : TripTime::parseLocal(c.text).has_value();
        EXPECT_EQ(parsed, c.ok) << c.text;
    }
    // The Ok checks accept an empty text although parseLocal refuses it, so a true result does not
    // promise that the text parses.
    EXPECT_TRUE(TripTime::localOk(""));
    EXPECT_TRUE(TripTime::dateOk(""));
}

TEST(TripTime, AcceptsOnlyDatabaseZonesWithSlashOrUtc) {
    for (const char* ok : {"", "Africa/Cairo", "Europe/Berlin", "UTC"}) {
        EXPECT_TRUE(TripTime::zoneOk(ok)) << ok;
    }
    // A slash is not enough, as Mars/Olympus shows, and UTC is the one accepted name here without
    // a slash, in capitals only.
    for (const char* bad : {"CET", "GMT", "+02:00", "Mars/Olympus", "utc"}) {
        EXPECT_FALSE(TripTime::zoneOk(bad)) << bad;
    }
    EXPECT_FALSE(TripTime::zoneOk(std::string(65, 'A')));
}

TEST(TripTime, EpochOfLocalTimesFallsBackThroughDeviceZoneToUtc) {
    // Cairo is two hours ahead of UTC on this date, so 14:30 there is 12:30 UTC.
    EXPECT_EQ(TripTime::epoch("2025-03-05T14:30", "Africa/Cairo", "UTC"), 1'741'177'800'000);
    EXPECT_EQ(TripTime::epoch("2025-03-05T14:30", "", "Africa/Cairo"), 1'741'177'800'000);
    // CET is refused as a zone and the device zone does not exist, so 14:30 is read as UTC. The
    // result is 7,200,000 ms later than the Cairo one.
    EXPECT_EQ(TripTime::epoch("2025-03-05T14:30", "CET", "Nowhere/Else"), 1'741'185'000'000);
    EXPECT_EQ(TripTime::epoch("soon", "UTC", "UTC"), std::nullopt);
    EXPECT_EQ(TripTime::dayStart("2025-03-05", "UTC", ""), 1'741'132'800'000);
}

TEST(TripTime, ClockChangesInBerlin) {
    // The gap maps through the offset before the change and shows one shift later.
    const auto gap = TripTime::epoch("2025-03-30T02:30", "Europe/Berlin", "UTC");
    // At +01:00, the offset before the change, 02:30 becomes 01:30 UTC. The clock has moved to
    // +02:00 by then, so the instant reads back as 03:30 and the round trip does not return the
    // input.
    EXPECT_EQ(gap, 1'743'298'200'000);
    EXPECT_EQ(TripTime::local(*gap, "Europe/Berlin", "UTC"), "2025-03-30T03:30");
    // A time that occurs twice is its first occurrence.
    EXPECT_EQ(TripTime::epoch("2025-10-26T02:30", "Europe/Berlin", "UTC"), 1'761'438'600'000);
    // One hour after the first 02:30, at 01:30 UTC, the offset is back to +01:00 and the clock
    // shows 02:30 again. Two instants share this text, so a local text alone cannot select the
    // second.
    EXPECT_EQ(TripTime::local(1'761'438'600'000 + 3'600'000, "Europe/Berlin", "UTC"),
              "2025-10-26T02:30");
}

TEST(TripTime, LocalOfInstantsFloorsSeconds) {
    EXPECT_EQ(TripTime::local(0, "UTC", ""), "1970-01-01T00:00");
    // Truncating toward zero would put -1 ms at 00:00 of 1970. Flooring keeps it in the last
    // minute of 1969.
    EXPECT_EQ(TripTime::local(-1, "UTC", ""), "1969-12-31T23:59");
    EXPECT_EQ(TripTime::local(59'999, "UTC", ""), "1970-01-01T00:00");
    EXPECT_EQ(TripTime::dateString(59'999, "UTC", ""), "1970-01-01");
}

TEST(TripTime, CeilMinute) {
    // Rounding goes toward later times on both sides of zero: -59,999 rises to 0 and -60,001 to
    // -60,000. Whole minutes stay as they are.
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {0, 0}, {1, 60'000}, {60'000, 60'000}, {60'001, 120'000}, {-59'999, 0}, {-60'001, -60'000}};
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(TripTime::ceilMinute(in), out) << in;
    }
}

TEST(TripTime, ShortTextPerLanguage) {
    const auto at = *TripTime::epoch("2025-03-05T14:30", "UTC", "");
    EXPECT_EQ(TripTime::shortText(at, "UTC", "", "en", false), "14:30");
    // The form with the month name belongs to "en" exactly, as "en-GB" gets the numeric one, while
    // "zh-Hant" shares the form of "zh".
    const std::pair<const char*, const char*> cases[] = {
        {"en", "05 Mar 14:30"},  {"zh", "3月5日 14:30"}, {"zh-Hant", "3月5日 14:30"},
        {"ru", "05.03 14:30"},   {"de", "05.03 14:30"},  {"es", "05.03 14:30"},
        {"en-GB", "05.03 14:30"}};
    for (const auto& [lang, text] : cases) {
        EXPECT_EQ(TripTime::shortText(at, "UTC", "", lang, true), text) << lang;
    }
}

TEST(TripTime, MillisecondsRoundHalvesAwayFromZero) {
    // 1.0625 seconds is exact in binary, so the product is a true half, 1062.5. Rounding halves to
    // even would give 1062 instead.
    EXPECT_EQ(TripTime::ms(1.0625), 1063);
    EXPECT_EQ(TripTime::ms(-1.0625), -1063);
    // A result too large for a 64-bit integer comes back empty, since converting such a double
    // directly would be undefined.
    EXPECT_EQ(TripTime::ms(1e300), std::nullopt);
}

TEST(TripTime, CivilDaysRoundTrip) {
    for (std::int64_t days : {-719'468LL, -1LL, 0LL, 11'016LL, 2'932'896LL}) {
        // The two conversions are checked as inverses of each other, for day numbers on both sides
        // of zero.
        const auto d = TripTime::civilFromDays(days);
        EXPECT_EQ(TripTime::daysFromCivil(d.year, d.month, d.day), days);
    }
}

TEST(Airports, NormalisesCodesAndSkipsShortEntries) {
    // An empty table would let the loops over codes() in the later tests pass without checking a
    // single airport.
    EXPECT_GT(Airports::count(), 0u);
    EXPECT_EQ(Airports::zone(" hrg\n"), Airports::zone("HRG"));
    EXPECT_EQ(Airports::zone("HRG"), "Africa/Cairo");
    EXPECT_EQ(Airports::city("xxx"), std::nullopt);
    const auto codes = Airports::codes();
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
}

TEST(Airports, KnowsTheDiveTravelAirportsWithTheirZones) {
    // Cairo was missing: a diver flying from there was planned on the computer's own clock.
    const struct {
        const char* code;
        const char* zone;
    } cases[] = {
        {"CAI", "Africa/Cairo"},   {"HRG", "Africa/Cairo"},     {"SSH", "Africa/Cairo"},
        {"RMF", "Africa/Cairo"},   {"MLE", "Indian/Maldives"},  {"DPS", "Asia/Makassar"},
        {"CUN", "America/Cancun"}, {"KOA", "Pacific/Honolulu"}, {"SIN", "Asia/Singapore"},
        {"MNL", "Asia/Manila"},    {"CEB", "Asia/Manila"},      {"BKK", "Asia/Bangkok"},
        {"HKT", "Asia/Bangkok"},   {"DXB", "Asia/Dubai"},       {"DOH", "Asia/Qatar"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Airports::zone(c.code), c.zone) << c.code;
        EXPECT_TRUE(Airports::city(c.code).has_value()) << c.code;
    }
    // A zone the clock cannot read would put the flight on the computer's time in silence.
    for (const auto& code : Airports::codes()) {
        EXPECT_TRUE(TripTime::zoneOf(*Airports::zone(code)).has_value()) << code;
    }
}

TEST(Airports, ARussianScreenNamesTheCityInRussian) {
    const struct {
        const char* code;
        const char* language;
        std::optional<std::string> city;
    } cases[] = {
        {"SSH", "ru", "Шарм-эш-Шейх"},    {"ssh", "en", "Sharm el-Sheikh"},
        {"SSH", "de", "Sharm el-Sheikh"}, {"SVO", "ru", "Москва"},
        {"CUN", "ru", "Канкун"},          {"XXX", "ru", std::nullopt},
    };
    for (const auto& c : cases) {
        // Only "ru" selects the Russian name; "de" gets the same text as "en". Codes match in
        // either case, and an unknown code gives no city.
        EXPECT_EQ(Airports::cityIn(c.code, c.language), c.city) << c.code << " " << c.language;
    }
    // The city every other reader takes stays the second text.
    EXPECT_EQ(Airports::city("SSH"), "Sharm el-Sheikh");
    // Every code has its Russian name.
    for (const auto& code : Airports::codes()) {
        // If cityIn fell back to the general name for a code, the two texts would be equal and
        // this would fail.
        EXPECT_NE(Airports::cityIn(code, "ru"), Airports::city(code)) << code;
    }
}

TEST(Airports, FindsTheAirportATypedNameOrCodeNames) {
    const struct {
        const char* typed;
        std::optional<std::string> code;
    } cases[] = {
        {"dps", "DPS"},
        {" Denpasar DPS ", "DPS"},
        {"Denpasar (DPS)", "DPS"},
        {"Denpasar", "DPS"},
        {"денпасар", "DPS"},
        {"Sharm el-Sheikh", "SSH"},
        // Never the first letters of a longer name: no "DEN", no "BKK" out of "BKKX".
        {"Denp", std::nullopt},
        {"bkkx", std::nullopt},
        {"Denver", std::nullopt},
        // Moscow has several airports; two codes typed name no one airport.
        {"Moscow", std::nullopt},
        {"DPS or BKK", std::nullopt},
        {"DPS DPS", "DPS"},
        {"", std::nullopt},
        {"Ωdps", std::nullopt},
    };
    // A code counts only as a whole word, and a non-ASCII letter extends a word, so "Ωdps" holds
    // no DPS. Repeating one code still names one airport, while two different codes cancel each
    // other.
    for (const auto& c : cases) {
        EXPECT_EQ(Airports::find(c.typed), c.code) << c.typed;
    }
}

// This complements find, which gives nothing for "Moscow": serving lists every airport of the
// city, in code order. The whole trimmed text must be the city name in either language, so a code,
// a prefix or a name with a code added gives an empty list.
TEST(Airports, NamesTheAirportsOfACityOfSeveral) {
    const std::vector<std::string> moscow = {"DME", "SVO", "VKO"};
    const struct {
        const char* typed;
        std::vector<std::string> codes;
    } cases[] = {
        {"Moscow", moscow},    {" москва ", moscow}, {"МОСКВА", moscow},
        {"Hurghada", {"HRG"}}, {"Хургада", {"HRG"}}, {"Moscow SVO", {}},
        {"Mosc", {}},          {"SVO", {}},          {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Airports::serving(c.typed), c.codes) << c.typed;
    }
}

} // namespace ostrakel_tests::trip_time_test_cpp
