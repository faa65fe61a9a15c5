// Trips offered on the dive site map: which trips, which site or search text, and the titles.
#include "ostrakel/sites/sites_start.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_text.hpp"
#include "ostrakel/util/text_case.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::sites_start_test_cpp {

using namespace ostrakel;

namespace {

/// 2025-03-06 12:00 UTC.
constexpr std::int64_t noon = 1'741'262'400'000;

// Dates are day texts in UTC, and an empty text means no date. Name and destination default to
// empty so that the title's fallbacks can be tried.
Trip trip(std::string id, std::string start, std::string end, std::vector<std::string> sites,
          std::string name = "", std::string destination = "") {
    Trip t;
    t.id = std::move(id);
    t.startDate = std::move(start);
    t.endDate = std::move(end);
    t.timeZone = "UTC";
    t.siteIds = std::move(sites);
    t.name = std::move(name);
    t.destination = std::move(destination);
    return t;
}

DiveSite siteAt(double latitude, double longitude) {
    DiveSite s;
    s.latitude = latitude;
    s.longitude = longitude;
    return s;
}

} // namespace

TEST(SitesStart, TripsSitesAndTitles) {
    I18n::setLanguage("en");
    const auto wall = siteAt(28.5, 34.5);
    // Latitude and longitude both 0 count as no position, so trips to this site have to fall back
    // on a search text.
    const auto nowhere = siteAt(0, 0);
    const auto upper = wall.id.text(); // the hyphenated form in capitals
    const auto missing = Uuid::random().lowercaseText();
    const std::vector<DiveSite> sites{nowhere, wall};
    // "ended" finished the day before and is dropped, while "today" ends on the current day and
    // stays; its first site is unknown, so the second is used. "blank" has neither a position nor
    // a text to search for and is dropped.
    const std::vector<Trip> trips{
        trip("ended", "2025-03-01", "2025-03-05", {upper}, "Over"),
        trip("today", "2025-03-03", "2025-03-06", {missing, lowerCased(upper)}, "Red Sea"),
        trip("zero", "2025-04-01", "2025-04-02", {nowhere.id.lowercaseText()}, " \t", " Dahab\n"),
        trip("blank", "2025-05-01", "2025-05-02", {nowhere.id.lowercaseText()}, "", " \n"),
        trip("undated", "", "", {}, "", "Cenotes"),
        trip("plain", "2025-06-01", "2025-06-02", {upper}),
    };
    const auto targets = SitesStart::tripTargets(trips, sites, noon, "UTC", 10);
    // Ordered by start date with the undated trip last, although it comes before "plain" in the
    // input. A blank name gives way to the destination, which stays untrimmed in the title but is
    // trimmed for the search.
    const std::vector<SitesStart::TripTarget> expected{
        {"today", "Red Sea", 28.5, 34.5, std::nullopt},
        {"zero", " Dahab\n", std::nullopt, std::nullopt, "Dahab"},
        {"plain", I18n::text(TripText::trip), 28.5, 34.5, std::nullopt},
        {"undated", "Cenotes", std::nullopt, std::nullopt, "Cenotes"},
    };
    EXPECT_EQ(targets, expected);

    EXPECT_TRUE(SitesStart::tripTargets(trips, sites, noon, "UTC", 0).empty());
    // The limit is applied after sorting, so the earliest trips are the ones kept.
    const auto two = SitesStart::tripTargets(trips, sites, noon, "UTC", 2);
    EXPECT_EQ(two, std::vector(expected.begin(), expected.begin() + 2));
}

} // namespace ostrakel_tests::sites_start_test_cpp
