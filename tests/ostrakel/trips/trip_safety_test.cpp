// Fly-after-dive checks: worked single, repetitive, deco and planned cases, windows and texts.
#include "ostrakel/trips/trip_safety.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/trips/trip_time.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::trip_safety_test_cpp {

using namespace ostrakel;
using TripSafety::TripDive;

namespace {

constexpr std::int64_t H = TripSafety::hourMs;
// 2025-05-02 00:00 UTC
constexpr std::int64_t day0 = 1'746'144'000'000;

Flight departing(std::string id, std::string local, std::string zone = "UTC") {
    Flight f;
    f.id = std::move(id);
    f.departLocal = std::move(local);
    f.departZone = std::move(zone);
    return f;
}

// modelMin counts minutes from the end of the dive, so 30.0 * 60 puts the model's clearance 30
// hours after it. The last field, planned, is false here.
TripDive dive(std::string id, std::int64_t start, std::int64_t end, std::optional<bool> deco,
              std::optional<double> modelMin = {}) {
    return TripDive{std::move(id), start, end, deco, modelMin, false};
}

} // namespace

TEST(TripSafety, WorkedChecks) {
    struct Case {
        const char* name;
        std::vector<TripDive> dives;
        const char* depart;
        std::int64_t until;
        NoFly::Rule rule;
        // Set when the model's clearance is later than the rule's and so decides until; the rule
        // itself is still reported.
        bool fromModel;
        bool tooEarly;
        std::vector<std::string> limiting;
    };
    // The waits are 12 hours after a single dive, 18 after a repetitive one and 24 after a deco
    // one, and until is the latest clearance. In the repetitive cases a clears at 9 + 12 = 21 h
    // and b at 12 + 18 = 30 h, so a departure at 22:00 is limited by b alone and one at 20:00 by
    // both. An unknown deco flag also waits 24 hours. For ids that differ only in case the first
    // dive wins: the deco copy A would have given 34 h instead of 22.
    const Case cases[] = {
        {"single, too early",
         {dive("a", day0 + 9 * H, day0 + 10 * H, false)},
         "2025-05-02T21:00",
         day0 + 22 * H,
         NoFly::Rule::single,
         false,
         true,
         {"a"}},
        {"single, departure exactly at clearance",
         {dive("a", day0 + 9 * H, day0 + 10 * H, false)},
         "2025-05-02T22:00",
         day0 + 22 * H,
         NoFly::Rule::single,
         false,
         false,
         {}},
        {"repetitive",
         {dive("a", day0 + 8 * H, day0 + 9 * H, false),
          dive("b", day0 + 11 * H, day0 + 12 * H, false)},
         "2025-05-02T22:00",
         day0 + 30 * H,
         NoFly::Rule::repetitive,
         false,
         true,
         {"b"}},
        {"repetitive, both limiting",
         {dive("a", day0 + 8 * H, day0 + 9 * H, false),
          dive("b", day0 + 11 * H, day0 + 12 * H, false)},
         "2025-05-02T20:00",
         day0 + 30 * H,
         NoFly::Rule::repetitive,
         false,
         true,
         {"a", "b"}},
        {"deco",
         {dive("a", day0 + 9 * H, day0 + 10 * H, true)},
         "2025-05-03T09:00",
         day0 + 34 * H,
         NoFly::Rule::deco,
         false,
         true,
         {"a"}},
        {"unknown deco flag rules deco",
         {dive("a", day0 + 9 * H, day0 + 10 * H, std::nullopt)},
         "2025-05-03T11:00",
         day0 + 34 * H,
         NoFly::Rule::deco,
         false,
         false,
         {}},
        {"model clearance later",
         {dive("a", day0 + 9 * H, day0 + 10 * H, false, 30.0 * 60)},
         "2025-05-03T11:00",
         day0 + 40 * H,
         NoFly::Rule::single,
         true,
         true,
         {"a"}},
        {"model clearance earlier",
         {dive("a", day0 + 9 * H, day0 + 10 * H, false, 10.0 * 60)},
         "2025-05-02T21:00",
         day0 + 22 * H,
         NoFly::Rule::single,
         false,
         true,
         {"a"}},
        {"ids differing in case count once",
         {dive("a", day0 + 9 * H, day0 + 10 * H, false),
          dive("A", day0 + 9 * H, day0 + 10 * H, true)},
         "2025-05-02T21:00",
         day0 + 22 * H,
         NoFly::Rule::single,
         false,
         true,
         {"a"}},
    };
    for (const Case& c : cases) {
        Trip trip;
        trip.flights = {departing("f", c.depart)};
        const auto checks = TripSafety::checks(trip, c.dives, "UTC");
        ASSERT_EQ(checks.size(), 1u) << c.name;
        const auto& check = checks[0];
        EXPECT_EQ(check.flightId, "f") << c.name;
        EXPECT_EQ(check.until, c.until) << c.name;
        EXPECT_EQ(check.rule, c.rule) << c.name;
        EXPECT_EQ(check.fromModel, c.fromModel) << c.name;
        EXPECT_EQ(check.tooEarly, c.tooEarly) << c.name;
        EXPECT_EQ(check.limitingDiveIds, c.limiting) << c.name;
    }
}

TEST(TripSafety, DivesCountOnlyWhenEndedByTheDeparture) {
    Trip trip;
    // The departure "soon" cannot be read, so the second flight yields no check and the size below
    // stays 1.
    trip.flights = {departing("f", "2025-05-02T12:00"), departing("nodate", "soon")};
    const std::int64_t departure = day0 + 12 * H;
    // A dive that ends at the very instant of departure counts. Ending one millisecond later it
    // does not and, with no other dive, the flight gets no check.
    EXPECT_EQ(TripSafety::checks(trip, {dive("a", departure - H, departure, false)}, "UTC").size(),
              1u);
    EXPECT_TRUE(
        TripSafety::checks(trip, {dive("a", departure - H, departure + 1, false)}, "UTC").empty());
}

TEST(TripSafety, PlannedDiveLimitsAFlightAndRaisesPlanWarnings) {
    Trip trip;
    trip.timeZone = "Africa/Cairo";
    // The second time lacks the leading zero of the hour, so planned returns nothing for it and
    // only pd reaches the checks.
    trip.plannedDives = {PlannedDive{"pd", "PLAN-X", "2025-05-02T09:00", {}, ""},
                         PlannedDive{"bad", "PLAN-X", "2025-05-02T9:00", {}, ""}};
    trip.flights = {departing("f1", "2025-05-02T20:00", "Africa/Cairo"),
                    departing("f2", "2025-05-02T23:30", "Africa/Cairo")};
    std::vector<TripDive> dives;
    for (const auto& p : trip.plannedDives) {
        if (auto d = TripSafety::planned(trip, p, 45.0, false, "UTC")) {
            dives.push_back(*d);
        }
    }
    ASSERT_EQ(dives.size(), 1u);
    EXPECT_TRUE(dives[0].planned);
    EXPECT_EQ(dives[0].end - dives[0].start, 45 * 60'000);
    const auto checks = TripSafety::checks(trip, dives, "UTC");
    ASSERT_EQ(checks.size(), 2u);
    // The dive ends at 09:45 and clears 12 hours later at 21:45, between the departures at 20:00
    // and 23:30. All these times are in Cairo, so the offset cancels out.
    EXPECT_TRUE(checks[0].tooEarly);
    EXPECT_FALSE(checks[1].tooEarly);
    EXPECT_EQ(checks[0].zone, "Africa/Cairo");
    // f2 is clear and raises no warning, which leaves f1. The plan id matches PLAN-X in any case.
    const auto warnings = TripSafety::planWarnings(trip, checks, "plan-x");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].flightId, "f1");
    EXPECT_TRUE(TripSafety::planWarnings(trip, checks, "other").empty());
    // The times are in the check's own zone, Cairo, although the device zone is UTC. warningText
    // and okText exclude each other: the first gives a text when tooEarly is set, the second when
    // it is not.
    EXPECT_EQ(TripSafety::warningText(checks[0], "UTC", "en"),
              "Departure 20:00 is too soon after diving: flying is safe from 21:45.");
    EXPECT_EQ(TripSafety::okText(checks[0], "UTC", "en"), std::nullopt);
    EXPECT_EQ(TripSafety::warningText(checks[1], "UTC", "en"), std::nullopt);
    // Without a usable run time the dive lasts an hour and counts as decompression.
    const auto unknown =
        TripSafety::planned(trip, trip.plannedDives[0], std::nullopt, std::nullopt, "UTC");
    EXPECT_EQ(unknown->end - unknown->start, 60 * 60'000);
    // A NaN run time is treated like a missing one, because a NaN has no defined conversion to
    // whole milliseconds.
    const auto nan = TripSafety::planned(trip, trip.plannedDives[0],
                                         std::numeric_limits<double>::quiet_NaN(), false, "UTC");
    EXPECT_EQ(nan->end - nan->start, 60 * 60'000);
}

TEST(TripSafety, CairoSummerTimeOfTheZoneFiles) {
    // Egypt keeps summer time again since 2023: in July 2024 Cairo is UTC+3, and a departure and
    // a clearance read in Cairo time are three hours ahead of UTC, not two.
    constexpr std::int64_t diveEnd = 1'720'989'360'000; // 2024-07-14 20:36Z
    Trip trip;
    trip.timeZone = "Africa/Cairo";
    trip.flights = {departing("f", "2024-07-15T11:00", "Africa/Cairo")};
    const auto checks =
        TripSafety::checks(trip, {dive("a", diveEnd - 45 * 60'000, diveEnd, false)}, "UTC");
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].departAt, 1'721'030'400'000); // 08:00Z
    EXPECT_EQ(checks[0].until, diveEnd + 12 * H);
    // The dive clears at 08:36Z and the flight leaves at 08:00Z. With an offset of two hours the
    // departure would be 09:00Z, past the clearance, and the warning would vanish.
    EXPECT_TRUE(checks[0].tooEarly);
    EXPECT_EQ(TripSafety::warningText(checks[0], "Africa/Cairo", "en"),
              "Departure 11:00 is too soon after diving: flying is safe from 11:36.");
}

TEST(TripSafety, TextsRoundUpAndShowDatesAcrossMidnight) {
    TripSafety::FlightCheck check;
    check.zone = "UTC";
    check.tooEarly = true;
    check.departAt = day0 + 10 * H - 30 * 60'000;
    // One millisecond past 10:00 is shown as 10:01, since rounding down would name a time before
    // the clearance.
    check.until = day0 + 10 * H + 1;
    EXPECT_EQ(TripSafety::warningText(check, "UTC", "en"),
              "Departure 09:30 is too soon after diving: flying is safe from 10:01.");
    check.departAt = day0 + 23 * H + 30 * 60'000;
    // The clearance falls on 3 May and the departure on 2 May, so both times carry their date.
    // Within one day the date is left out.
    check.until = day0 + 24 * H + 10 * 60'000;
    EXPECT_EQ(
        TripSafety::warningText(check, "UTC", "de"),
        "Abflug 02.05 23:30 ist zu früh nach dem Tauchen: Fliegen ist ab 03.05 00:10 sicher.");
    check.tooEarly = false;
    check.until = day0 + 10 * H;
    check.departAt = day0 + 11 * H;
    EXPECT_EQ(TripSafety::okText(check, "UTC", "en"), "Departure 11:00: clear to fly from 10:00.");
}

TEST(TripSafety, NextFlightWindow) {
    Trip a;
    a.id = "a";
    // The flight "now" leaves at the reference instant itself and no longer counts as next; edge
    // leaves exactly seven days later and is still inside the window.
    a.flights = {departing("now", "2025-05-02T00:00"), departing("edge", "2025-05-09T00:00")};
    Trip b;
    b.id = "b";
    b.flights = {departing("same", "2025-05-09T00:00"), departing("late", "2025-05-09T00:01")};
    std::map<std::string, std::vector<TripSafety::FlightCheck>> checks;
    TripSafety::FlightCheck check;
    check.flightId = "edge";
    check.tooEarly = true;
    checks["a"] = {check};
    // edge and same leave together, and the one from the first trip is returned. Its tooEarly
    // comes from the check stored under the trip's id for that flight; without such a check it is
    // false.
    const auto next = TripSafety::nextFlight({a, b}, checks, day0, "UTC", 7);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->flightId, "edge");
    EXPECT_TRUE(next->tooEarly);
    EXPECT_EQ(TripSafety::nextFlight({b}, {}, day0, "UTC", 7)->tooEarly, false);
    EXPECT_EQ(TripSafety::nextFlight({a}, {}, day0, "UTC", 1), std::nullopt);
}

TEST(TripBookChecks, GathersLinkedNearbyPendingAndPlannedDives) {
    ostrakel::tests::TempDir dir;
    TripBook book(dir.path());
    Trip trip;
    trip.flights = {departing("f", "2025-05-09T12:00")};
    const std::int64_t departure = day0 + 7 * 24 * H + 12 * H;
    const auto entry = [](std::int64_t startMs, double minutes) {
        DiveLogEntry e;
        e.date = Date::fromMillisecondsSince1970(static_cast<double>(startMs));
        e.durationMin = minutes;
        return e;
    };
    // The window is measured to the end of the dive, not its start: edge ends exactly pullWindowMs
    // before departure and is taken, tooOld ends a millisecond earlier and is not. A linked dive
    // is taken even from 400 days back.
    const DiveLogEntry edge = entry(departure - TripSafety::pullWindowMs - 60 * 60'000, 60);
    const DiveLogEntry tooOld = entry(departure - TripSafety::pullWindowMs - 60 * 60'000 - 1, 60);
    DiveLogEntry linked = entry(departure - 400 * 24 * H, 30);
    const DiveLogEntry after = entry(departure + H, 30);
    trip.diveIds = {linked.id.text()};
    const auto phone = [](std::int64_t startMs, std::int64_t endMs, bool deco) {
        PhoneDive dive;
        dive.markID = Uuid::random();
        dive.start = Date::fromMillisecondsSince1970(static_cast<double>(startMs));
        dive.end = Date::fromMillisecondsSince1970(static_cast<double>(endMs));
        dive.deco = deco;
        return dive;
    };
    const PhoneDive nearby = phone(departure - 2 * H, departure - H, true);
    const PhoneDive far = phone(day0 - 30 * 24 * H, day0 - 30 * 24 * H + H, false);
    trip.plannedDives = {PlannedDive{"pd", "nope", "2025-05-08T09:00", {}, ""}};
    int judged = 0;
    // Supplies the deco flag and an optional clearance date for a logged dive. The counter shows
    // that entries left out are not judged: only edge and linked are, hence 2. A phone dive brings
    // its own deco flag, and a planned one goes through the plan lookup.
    const TripBook::Judge judge = [&](const DiveLogEntry&) {
        ++judged;
        return std::pair<std::optional<bool>, std::optional<Date>>{false, std::nullopt};
    };
    const TripBook::PlanLookup noPlan = [](std::string_view) {
        return std::optional<TripSafety::PlanInfo>{};
    };
    const auto dives =
        book.checkDives(trip, {edge, tooOld, linked, after}, {nearby, far}, judge, noPlan, "UTC");
    std::vector<std::string> ids;
    for (const auto& d : dives) {
        ids.push_back(d.id);
    }
    // The order is log entries, then phone dives, then planned dives, not time: linked is far
    // older than edge yet follows it.
    EXPECT_EQ(ids, (std::vector<std::string>{edge.id.lowercaseText(), linked.id.lowercaseText(),
                                             nearby.markID.lowercaseText(), "pd"}));
    EXPECT_EQ(judged, 2);
    EXPECT_EQ(dives.back().deco, std::nullopt);
}

TEST(TripBookChecks, PlanInfoAndAllChecks) {
    ostrakel::tests::TempDir dir;
    TripBook book(dir.path());
    const PlanInput tech = PlanInput::sampleTech();
    const auto info = book.planInfo(tech);
    ASSERT_TRUE(info.runtimeMin);
    EXPECT_GT(*info.runtimeMin, 0);
    EXPECT_EQ(info.deco, true);
    EXPECT_EQ(book.planInfo(tech), info);
    EXPECT_EQ(TripBook::plan(tech.id.text(), {tech})->id, tech.id);
    EXPECT_EQ(TripBook::plan("nothing", {tech}), std::nullopt);

    Trip withFlight;
    withFlight.id = "w";
    withFlight.plannedDives = {PlannedDive{"pd", tech.id.text(), "2025-05-02T09:00", {}, ""}};
    withFlight.flights = {departing("f", "2025-05-02T20:00")};
    Trip noFlights;
    noFlights.id = "n";
    Trip noDives;
    noDives.id = "e";
    noDives.flights = {departing("g", "2025-05-02T20:00")};
    ASSERT_TRUE(book.upsert(withFlight));
    ASSERT_TRUE(book.upsert(noFlights));
    ASSERT_TRUE(book.upsert(noDives));
    // A trip without flights gets no entry, while one with a flight but no dives gets an empty
    // list, so a missing key and an empty value mean different things.
    const auto all = book.allChecks({}, {}, {}, {tech}, "UTC");
    EXPECT_EQ(all.size(), 2u);
    EXPECT_FALSE(all.contains("n"));
    EXPECT_TRUE(all.at("e").empty());
    ASSERT_EQ(all.at("w").size(), 1u);
    // The dive starts at 09:00 and its deco rule asks for 24 hours, so whatever the run time, the
    // clearance lies beyond the departure at 20:00 the same day.
    EXPECT_TRUE(all.at("w")[0].tooEarly);
    EXPECT_EQ(all.at("w")[0].rule, NoFly::Rule::deco);
}

} // namespace ostrakel_tests::trip_safety_test_cpp
