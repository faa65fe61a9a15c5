// Dive and site suggestions of a trip: the date window in the trip's zone, the radii around its
// sites, taken and excluded dives, and the matching of sites by distance and name.
#include "ostrakel/trips/trip_linking.hpp"

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/places/dive_site.hpp"
#include "ostrakel/trips/trip_time.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace ostrakel_tests::trip_linking_test_cpp {

using namespace ostrakel;
using TripLinking::LogDive;
using TripLinking::Site;

namespace {

// Gives epoch milliseconds, the unit of LogDive dates. The result of TripTime::epoch is
// dereferenced directly, so the literal passed in has to be one that parses.
std::int64_t at(std::string_view local, std::string_view zone = "Europe/Berlin") {
    return *TripTime::epoch(local, zone, "UTC");
}

Trip dated(std::string start, std::string end, std::string zone = "Europe/Berlin") {
    Trip trip;
    trip.id = "t1";
    trip.startDate = std::move(start);
    trip.endDate = std::move(end);
    trip.timeZone = std::move(zone);
    return trip;
}

LogDive dive(std::string id, std::int64_t when, std::optional<double> lat = {},
             std::optional<double> lon = {}, std::string site = {}) {
    return LogDive(std::move(id), when, std::move(site), lat, lon);
}

// A point `km` north of (lat, lon) along the meridian.
double northOf(double lat, double km) {
    // Divides by the earth's radius, 12742.0176 / 2 = 6371.0088 km, for the angle in radians, then
    // converts to degrees: 300 km give about 2.698, so 27.0 becomes about 29.698. distanceKm is
    // checked against the same diameter below; a different radius could move the cases near a
    // limit to its other side.
    return lat + km / (12742.0176 / 2) * 180.0 / 3.14159265358979323846;
}

} // namespace

TEST(TripLinkingTest, DatedWindowFollowsTheTripsZoneAndSingleDates) {
    struct Case {
        const char* start;
        const char* end;
        const char* diveLocal;
        bool suggested;
    };
    // The window runs from midnight of the first day up to, but not including, the midnight after
    // the last, in Berlin time. 2024-05-01T00:00 there is 22:00 UTC on 30 April, so a window cut
    // in the UTC fallback zone would lose the third row. A single date, start or end, stands for
    // that one day.
    const Case cases[] = {
        {"2024-05-01", "2024-05-03", "2024-05-03T23:59", true},
        {"2024-05-01", "2024-05-03", "2024-05-04T00:00", false},
        {"2024-05-01", "2024-05-03", "2024-05-01T00:00", true},
        {"2024-05-01", "2024-05-03", "2024-04-30T23:59", false},
        {"2024-05-02", "", "2024-05-02T12:00", true},
        {"2024-05-02", "", "2024-05-03T00:00", false},
        {"", "2024-05-02", "2024-05-02T08:00", true},
        {"2024-05-03", "2024-05-01", "2024-05-02T08:00", false}, // ends before it starts
        {"2024-5-01", "2024-05-03", "2024-05-02T08:00", false},  // bad start: undated, no sites
    };
    for (const auto& c : cases) {
        const auto trip = dated(c.start, c.end);
        const auto ids =
            TripLinking::suggestDives(trip, {trip}, {dive("d", at(c.diveLocal))}, {}, "UTC");
        EXPECT_EQ(!ids.empty(), c.suggested) << c.start << ".." << c.end << " " << c.diveLocal;
    }
}

TEST(TripLinkingTest, TakenAndExcludedDivesAreNeverSuggestedIgnoringCase) {
    auto trip = dated("2024-05-01", "2024-05-03");
    trip.diveIds = {"OWN"};
    trip.excludedDiveIds = {"Excl"};
    Trip other;
    other.id = "T2";
    other.diveIds = {"Elsewhere"};
    Trip sameTripOtherCase = trip;
    sameTripOtherCase.id = "T1";
    sameTripOtherCase.diveIds = {"free"}; // its own old copy does not take dives away
    const auto when = at("2024-05-02T10:00");
    const std::vector<LogDive> log{dive("own", when), dive("excl", when), dive("elsewhere", when),
                                   dive("free", when)};
    // Three dives drop out for three reasons: own is already linked here, excl is excluded and
    // elsewhere belongs to T2. Their ids differ in case, so an exact comparison would let them
    // through.
    EXPECT_EQ(TripLinking::suggestDives(trip, {other, sameTripOtherCase}, log, {}, "UTC"),
              std::vector<std::string>{"free"});
}

TEST(TripLinkingTest, SitesBoundPositionedDivesByRadius) {
    auto trip = dated("2024-05-01", "2024-05-03");
    trip.siteIds = {"S1"};
    const std::vector<Site> sites{Site("s1", "Reef", 27.0, 34.0), Site("s2", "Far", 10, 10)};
    const auto when = at("2024-05-02T10:00");
    // A dated trip with sites keeps positioned dives within 300 km of them: 299.999 passes and
    // 300.01 does not. A dive of unknown position cannot be measured and stays in on its date
    // alone.
    const std::vector<LogDive> log{
        dive("a-in", when, northOf(27.0, 299.999), 34.0),
        dive("b-out", when, northOf(27.0, 300.01), 34.0), dive("c-nopos", when),
        dive("d-zero", when, 0.0, 0.0), // 0,0 is no position
    };
    EXPECT_EQ(TripLinking::suggestDives(trip, {trip}, log, sites, "UTC"),
              (std::vector<std::string>{"a-in", "c-nopos", "d-zero"}));

    // Without dates the sites are the only evidence: the radius shrinks to 50 km, the time of the
    // dive no longer matters and a dive without a position is left out.
    auto undated = trip;
    undated.startDate.clear();
    undated.endDate.clear();
    const std::vector<LogDive> anyTime{
        dive("near", at("2019-01-01T10:00"), northOf(27.0, 49.9), 34.0),
        dive("far", when, northOf(27.0, 50.1), 34.0), dive("nopos", when)};
    EXPECT_EQ(TripLinking::suggestDives(undated, {}, anyTime, sites, "UTC"),
              std::vector<std::string>{"near"});
    undated.siteIds.clear();
    EXPECT_TRUE(TripLinking::suggestDives(undated, {}, anyTime, sites, "UTC").empty());
}

TEST(TripLinkingTest, SuggestionsAreOrderedByTimeThenId) {
    const auto trip = dated("2024-05-01", "2024-05-03");
    const std::vector<LogDive> log{dive("c", at("2024-05-02T10:00")),
                                   dive("b", at("2024-05-01T10:00")),
                                   dive("a", at("2024-05-02T10:00"))};
    // b is a day earlier. a and c share one instant, so their ids decide, not the log order.
    EXPECT_EQ(TripLinking::suggestDives(trip, {}, log, {}, "UTC"),
              (std::vector<std::string>{"b", "a", "c"}));
}

TEST(TripLinkingTest, SitesMatchByDistanceOrNameKeyOnceEach) {
    Trip trip;
    trip.siteIds = {"LISTED"};
    trip.diveIds = {"d1", "D2"};
    // Seen from the two linked dives, near is 1.9 and 1.8 km away and matches by distance; byname
    // is 2.5 and 2.4 km away and matches only by name, once its no-break space and the space after
    // it fold into one. noname shares its name with an unlinked dive only, and listed is already
    // on the trip.
    const std::vector<Site> sites{
        Site("near", "Other name", northOf(20.0, 1.9), 30.0),
        Site("byname", " blue\u00a0 hole", northOf(20.0, 2.5), 30.0),
        Site("noname", "Elsewhere", northOf(20.0, 2.5), 30.0),
        Site("listed", "Blue Hole", 20.0, 30.0),
    };
    const std::vector<LogDive> log{dive("d2", 200, 20.0, 30.0, "Blue  Hole"),
                                   dive("d1", 100, northOf(20.0, 0.1), 30.0, "blue hole"),
                                   dive("unlinked", 50, 20.0, 30.0, "Elsewhere")};
    EXPECT_EQ(TripLinking::suggestSites(trip, log, sites),
              (std::vector<std::string>{"byname", "near"}));
    EXPECT_EQ(TripLinking::norm("  Blue \t Hole \n"), "blue hole");

    // A name of blanks alone folds to an empty key, which does not count as a name. With no
    // position either, the dive matches nothing.
    Trip blank;
    blank.diveIds = {"x"};
    EXPECT_TRUE(TripLinking::suggestSites(blank, {dive("x", 0, {}, {}, "   ")}, sites).empty());
}

TEST(TripLinkingTest, RecordFormsGiveTheSameResults) {
    DiveLogEntry entry;
    entry.date = Date::fromSecondsSince1970(static_cast<double>(at("2024-05-02T10:00")) / 1000);
    entry.latitude = 27.0;
    entry.longitude = 34.0;
    DiveSite site;
    site.latitude = 27.01;
    site.longitude = 34.0;
    auto trip = dated("2024-05-01", "2024-05-03");
    trip.siteIds = {site.id.lowercaseText()};
    const LogDive converted(entry);
    EXPECT_EQ(converted.id, entry.id.lowercaseText());
    EXPECT_EQ(converted.date, at("2024-05-02T10:00"));
    EXPECT_EQ(TripLinking::suggestDives(trip, {}, std::vector<DiveLogEntry>{entry},
                                        std::vector<DiveSite>{site}, "UTC"),
              std::vector<std::string>{converted.id});
    // Opposite points on the equator are half a great circle apart, pi times the radius or about
    // 20015.1 km.
    EXPECT_NEAR(TripLinking::distanceKm(0, 0, 0, 180), 12742.0176 * 3.14159265358979 / 2, 1e-6);
}

} // namespace ostrakel_tests::trip_linking_test_cpp
