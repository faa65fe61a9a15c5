// Corrections offered for a trip and certification warnings for its sites.
#include "ostrakel/trips/trip_fix.hpp"

#include "ostrakel/cert/diver_certification.hpp"
#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/places/dive_site.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::trip_fix_test_cpp {

using namespace ostrakel;
using ostrakel::tests::ScopedLanguage;

namespace {

// The departure is optional because the zone tests need only the zone of arrival.
Flight flight(FlightKind kind, std::string arriveZone, std::string depart = {},
              std::string departZone = {}) {
    Flight f;
    f.kind = kind;
    f.arriveZone = std::move(arriveZone);
    f.departLocal = std::move(depart);
    f.departZone = std::move(departZone);
    return f;
}

DiverCertification card(std::string level, CertificationAgency agency = CertificationAgency::padi) {
    DiverCertification c;
    c.level = std::move(level);
    c.agency = agency;
    return c;
}

} // namespace

TEST(TripFixTest, NamesDivesAndStays) {
    // A name counts as missing only if both texts are blank, and white space alone is blank.
    EXPECT_TRUE(TripFix181::nameMissing("  ", "\n"));
    EXPECT_FALSE(TripFix181::nameMissing("", "Dahab"));

    DiveLogEntry a;
    DiveLogEntry b;
    Trip trip;
    // The first dive is listed twice in two spellings, next to an id the log does not contain. It
    // must count once and the unknown id not at all, which gives 1.
    trip.diveIds = {a.id.lowercaseText(), a.id.text(), "not-in-log"};
    trip.excludedDiveIds = {b.id.text()};
    EXPECT_EQ(TripFix181::existingDives(trip, {a, b}), 1u);
    const auto excluded = TripFix181::excludedDives(trip, {a, b});
    ASSERT_EQ(excluded.size(), 1u);
    EXPECT_EQ(excluded[0].id, b.id);

    Trip stays;
    // The earliest start and the latest readable end are taken, here from different stays: 10
    // March from the second and 15 March from the first. The unreadable end is passed over without
    // spoiling the rest.
    stays.stays = {Stay{"1", "", "", "2025-03-12", "2025-03-15", "", "", ""},
                   Stay{"2", "", "", "2025-03-10", "garbage", "", "", ""}};
    EXPECT_EQ(TripFix181::datesFromStays(stays),
              std::pair(std::string("2025-03-10"), std::string("2025-03-15")));
    // Without any end date the start serves as the end too, so the offer is a single day.
    stays.stays = {Stay{"1", "", "", "2025-03-10", "", "", "", ""}};
    EXPECT_EQ(TripFix181::datesFromStays(stays),
              std::pair(std::string("2025-03-10"), std::string("2025-03-10")));
    // A trip that already has a start date gets no offer, so dates the diver entered are not
    // replaced.
    stays.startDate = "2025-03-01";
    EXPECT_FALSE(TripFix181::datesFromStays(stays));

    EXPECT_EQ(TripFix181::plannedOffer(stays, "2025-01-02"), "2025-03-01T09:00");
    EXPECT_EQ(TripFix181::plannedOffer(Trip{}, "2025-01-02"), "2025-01-02T09:00");
}

TEST(TripFixTest, PlannedOfferLiesWithinTheStay) {
    // Trip and flights all use UTC, so the times in the cases can be compared as written.
    const auto trip = [](std::string start, std::string end, std::vector<Flight> flights) {
        Trip t;
        t.startDate = std::move(start);
        t.endDate = std::move(end);
        t.timeZone = "UTC";
        t.flights = std::move(flights);
        return t;
    };
    const auto fly = [](FlightKind kind, std::string depart, std::string arrive) {
        Flight f = flight(kind, "UTC", std::move(depart), "UTC");
        f.arriveLocal = std::move(arrive);
        return f;
    };
    struct Case {
        const char* name;
        Trip trip;
        std::optional<double> runtimeMin;
        std::optional<bool> deco;
        std::optional<std::string> expected;
    };
    // The offer is 09:00 on the first day that fits. Landing at 14:00 on the 28th moves it to the
    // 29th, and landing at 10:00 on the 29th to the 30th. On the way home the dive's length
    // counts: 60 minutes from 09:00 end at 10:00, 22 hours before a flight at 08:00 the next day,
    // which is enough. A flight at 20:00 the same day leaves just 10 hours, so there is no offer.
    const Case cases[] = {
        {"no flights: the first day",
         trip("2026-12-28", "2027-01-03", {}),
         {},
         {},
         "2026-12-28T09:00"},
        {"landing that afternoon: the next morning",
         trip("2026-12-28", "2027-01-03",
              {fly(FlightKind::outbound, "2026-12-28T12:00", "2026-12-28T14:00"),
               fly(FlightKind::back, "2027-01-03T12:00", "2027-01-03T16:00")}),
         50.0, true, "2026-12-29T09:00"},
        {"landing after nine the next day: the day after",
         trip("2026-12-28", "2027-01-03",
              {fly(FlightKind::outbound, "2026-12-28T20:00", "2026-12-29T10:00")}),
         {},
         {},
         "2026-12-30T09:00"},
        {"an early flight the first day: the next morning",
         trip("2026-12-28", "2027-01-03",
              {fly(FlightKind::connecting, "2026-12-28T05:00", "2026-12-28T06:00")}),
         {},
         {},
         "2026-12-29T09:00"},
        {"home the next morning, clear of the no-fly time",
         trip("2026-12-28", "2026-12-29", {fly(FlightKind::back, "2026-12-29T08:00", "")}), 60.0,
         false, "2026-12-28T09:00"},
        {"home that evening: no day fits",
         trip("2026-12-28", "2026-12-28", {fly(FlightKind::back, "2026-12-28T20:00", "")}), 60.0,
         false, std::nullopt},
        {"home while the dive lasts: no day fits",
         trip("2026-12-28", "2026-12-28", {fly(FlightKind::back, "2026-12-28T09:30", "")}), 60.0,
         false, std::nullopt},
        {"no dates: today", trip("", "", {}), {}, {}, "2025-01-02T09:00"},
        {"no end: up to the way home",
         trip("2026-12-28", "",
              {fly(FlightKind::outbound, "2026-12-28T12:00", "2026-12-28T14:00"),
               fly(FlightKind::back, "2027-01-03T12:00", "")}),
         {},
         {},
         "2026-12-29T09:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TripFix181::plannedOfferInStay(c.trip, "2025-01-02", c.runtimeMin, c.deco, "UTC"),
                  c.expected)
            << c.name;
    }
}

TEST(TripFixTest, ZoneProposalPrefersTheLastOutboundFlight) {
    Trip trip;
    // The last outbound flight wins over the earlier one and over the connecting flight between
    // them. The flight is returned with the zone.
    trip.flights = {flight(FlightKind::outbound, "Africa/Cairo"),
                    flight(FlightKind::connecting, "Asia/Dubai"),
                    flight(FlightKind::outbound, "Europe/Istanbul")};
    auto zone = TripFix181::zoneFromFlights(trip);
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->first, "Europe/Istanbul");
    EXPECT_EQ(zone->second.id, trip.flights[2].id);

    // With no outbound flight in the list, the arrival zone of another flight is used instead.
    trip.flights = {flight(FlightKind::back, "Asia/Tokyo")};
    ASSERT_TRUE(TripFix181::zoneFromFlights(trip));
    EXPECT_EQ(TripFix181::zoneFromFlights(trip)->first, "Asia/Tokyo");
    // An abbreviation, a bare offset, an empty text and an unknown region are no usable zones and
    // give no proposal.
    for (const char* bad : {"CET", "+02:00", "", "Mars/Olympus"}) {
        trip.flights = {flight(FlightKind::outbound, bad)};
        EXPECT_FALSE(TripFix181::zoneFromFlights(trip)) << bad;
    }
}

TEST(TripFixTest, PlannedDiveCollidesOnlyWithAnEarlierFlightOfTheSameDate) {
    Trip trip;
    trip.timeZone = "Africa/Cairo";
    trip.flights = {flight(FlightKind::back, "", "2025-03-12T14:05", "Africa/Cairo")};
    struct Case {
        const char* at;
        bool collides;
    };
    // A dive at the very minute of departure already collides, and one before it does not. A dive
    // at 01:00 the next day is later than the flight but on another date, so it is not reported,
    // and neither is an unreadable time.
    for (const Case c : {Case{"2025-03-12T15:00", true}, Case{"2025-03-12T14:05", true},
                         Case{"2025-03-12T13:00", false}, Case{"2025-03-13T01:00", false},
                         Case{"not a time", false}}) {
        PlannedDive dive;
        dive.at = c.at;
        EXPECT_EQ(TripFix181::plannedAfterFlight(trip, dive, "UTC").has_value(), c.collides)
            << c.at;
    }
}

TEST(TripFixTest, CertificationRanksWordsAndWarnings) {
    struct Rank {
        const char* text;
        std::optional<int> rank;
    };
    // Higher numbers mean higher levels. Matching goes by words: "flower" contains the letters
    // "ow" and still has no rank. Nitrox has none either, as it is a speciality and not a step on
    // the ladder.
    for (const Rank r :
         {Rank{"Продвинутый", 2}, Rank{"AOW", 2}, Rank{"Open Water Diver", 1}, Rank{"OWD", 1},
          Rank{"Divemaster", 5}, Rank{"Rescue Diver", 3}, Rank{"Master Scuba Diver", 4},
          Rank{"Nitrox", std::nullopt}, Rank{"flower", std::nullopt}}) {
        EXPECT_EQ(TripFix181::certRank(r.text), r.rank) << r.text;
    }
    // General words such as "Diver" and "Level", and the number, are dropped, so that only the
    // word that names the speciality is compared.
    EXPECT_EQ(TripFix181::certWords("Deep Diver, Level 2"), std::vector<std::string>{"deep"});

    // The text is split at the slash and trimmed. AOW is met through the rank of the Advanced Open
    // Water card, while Nitrox has no rank and needs a card of that name.
    const auto needs = TripFix181::certCheck(" AOW / Nitrox ", {card("Advanced Open Water")});
    EXPECT_EQ(needs, (std::vector<TripFix181::CertNeed>{{"AOW", true}, {"Nitrox", false}}));
    EXPECT_TRUE(TripFix181::certCheck("Open Water", {card("Divemaster")})[0].ok);
    EXPECT_FALSE(TripFix181::certCheck("Rescue Diver", {card("Advanced Open Water")})[0].ok);
    EXPECT_TRUE(
        TripFix181::certCheck("Deep Diver", {card("Deep Diver", CertificationAgency::ssi)})[0].ok);
    // Neither "Level" nor "2" counts as a telling word, so nothing is left to compare and even an
    // identical card does not meet the need.
    EXPECT_FALSE(TripFix181::certCheck("Level 2", {card("Level 2")})[0].ok);
    EXPECT_TRUE(TripFix181::certCheck(" , ;", {}).empty());

    // The warnings are texts in the current language, so it is fixed before any of them is made.
    ScopedLanguage english("en");
    DiveSite site;
    site.name = "Thistlegorm";
    site.certification = "AOW / Nitrox";
    DiveSite unnamed;
    unnamed.certification = "Nitrox";
    DiveSite none;
    // One warning, for Nitrox: the card covers AOW, and the site without a requirement adds
    // nothing.
    const auto withCard = TripFix181::certWarnings({site, none}, {card("Advanced Open Water")});
    ASSERT_EQ(withCard.size(), 1u);
    EXPECT_NE(withCard[0].find("Thistlegorm"), std::string::npos);
    EXPECT_NE(withCard[0].find("Nitrox"), std::string::npos);
    const auto noCards = TripFix181::certWarnings({site, unnamed}, {});
    // Without cards each need is reported separately: two for the first site and one for the
    // unnamed one, whose name is replaced by a dash.
    ASSERT_EQ(noCards.size(), 3u);
    EXPECT_NE(noCards[2].find("\u2014"), std::string::npos);
    EXPECT_NE(noCards[0], withCard[0]); // the no-card text differs
}

} // namespace ostrakel_tests::trip_fix_test_cpp
