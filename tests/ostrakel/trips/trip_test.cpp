// Trip records: tolerant reading, the writer's round trip, validation limits, labels.
#include "ostrakel/trips/trip.hpp"

#include "ostrakel/util/json_errors.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace ostrakel_tests::trip_test_cpp {

using namespace ostrakel;
using nlohmann::json;

TEST(TripRecord, OnlyANameTakesDefaultsAndAFreshIdEachRead) {
    const json in = {{"name", "Red Sea"}};
    // A record without an id gets a new one at each read, so reading the same text twice gives two
    // different trips. The missing createdAt and updatedAt are filled with one shared instant.
    const Trip a = tripFromJson(in);
    const Trip b = tripFromJson(in);
    EXPECT_EQ(a.name, "Red Sea");
    EXPECT_NE(a.id, b.id);
    EXPECT_EQ(a.id.size(), 36u);
    EXPECT_EQ(a.createdAt, a.updatedAt);
    EXPECT_TRUE(a.flights.empty());
    EXPECT_THROW(tripFromJson(json::array()), DecodingError);
    EXPECT_THROW(flightFromJson(json(7)), DecodingError);
}

TEST(TripRecord, KindsReadOnlyTheirStoredText) {
    struct Case {
        json kind;
        FlightKind expected;
    };
    // The stored word for FlightKind::back is "return". The enumerator's own name is not accepted
    // and, like a number or null, falls back to outbound.
    const Case cases[] = {{"return", FlightKind::back},
                          {"back", FlightKind::outbound},
                          {1, FlightKind::outbound},
                          {nullptr, FlightKind::outbound},
                          {"connecting", FlightKind::connecting}};
    for (const Case& c : cases) {
        EXPECT_EQ(flightFromJson(json{{"kind", c.kind}}).kind, c.expected) << c.kind.dump();
    }
    EXPECT_EQ(flightFromJson(json::object()).kind, FlightKind::outbound);
    EXPECT_EQ(toJson(flightFromJson(json{{"kind", "return"}}))["kind"], "return");
    EXPECT_EQ(transferFromJson(json{{"kind", "car"}}).kind, TransferKind::taxi);
    EXPECT_EQ(transferFromJson(json{{"kind", "carRental"}}).kind, TransferKind::carRental);
}

TEST(TripRecord, DamagedEntriesAndListsAreDroppedNotTheTrip) {
    // Damage is contained at different levels. In a list of records the bad elements go and the
    // rest stay, so flights keeps a and b. In a list of ids one entry that is not text empties the
    // whole list, as for siteIds. A bad single field takes its default, so the planned dive loses
    // only its siteId.
    const json in = {
        {"flights", json::array({json{{"id", "a"}}, 7, nullptr, json{{"id", "b"}}})},
        {"stays", json{{"id", "x"}}},
        {"siteIds", json::array({"s1", 2})},
        {"diveIds", json::array({"d1", "D2"})},
        {"createdAt", 1234.9},
        {"updatedAt", "yesterday"},
        {"plannedDives", json::array({json{{"planId", "p"}, {"siteId", 4}}})},
    };
    const Trip trip = tripFromJson(in);
    ASSERT_EQ(trip.flights.size(), 2u);
    EXPECT_EQ(trip.flights[0].id, "a");
    EXPECT_EQ(trip.flights[1].id, "b");
    EXPECT_TRUE(trip.stays.empty());
    EXPECT_TRUE(trip.siteIds.empty());
    EXPECT_EQ(trip.diveIds.size(), 2u);
    EXPECT_EQ(trip.createdAt, 1234);
    // Unreadable text gives the current time. The bound, in milliseconds, lies in September 2020.
    EXPECT_GT(trip.updatedAt, 1'600'000'000'000);
    ASSERT_EQ(trip.plannedDives.size(), 1u);
    EXPECT_EQ(trip.plannedDives[0].siteId, std::nullopt);
    EXPECT_EQ(tripFromJson(json{{"createdAt", 1.5e3}}).createdAt, 1500);
    // The fraction is cut toward zero; rounding down would give -8.
    EXPECT_EQ(tripFromJson(json{{"createdAt", -7.9}}).createdAt, -7);
    // Out of the 64-bit range takes the default, never an undefined cast.
    EXPECT_GT(tripFromJson(json{{"createdAt", 1e300}}).createdAt, 1'600'000'000'000);
    EXPECT_EQ(transferFromJson(json{{"price", "12"}}).price, std::nullopt);
}

TEST(TripRecord, WrittenValidTripReadsBackEqual) {
    Trip trip;
    trip.name = "Дахаб 🐠";
    trip.startDate = "2025-05-01";
    trip.endDate = "2025-05-09";
    trip.timeZone = "Africa/Cairo";
    trip.diveIds = {"d1"};
    trip.plannedDives.push_back(PlannedDive{"p1", "plan", "2025-05-02T09:00", "site", "n"});
    trip.plannedDives.push_back(PlannedDive{"p2", "plan", "", std::nullopt, ""});
    Flight flight;
    flight.kind = FlightKind::back;
    flight.from = "HRG";
    trip.flights.push_back(flight);
    Transfer transfer;
    transfer.price = 12.5;
    trip.transfers.push_back(transfer);
    trip.transfers.push_back(Transfer{});
    trip.stays.push_back(Stay{});
    const json written = toJson(trip);
    // An absent optional is written as no key at all, not as null.
    EXPECT_FALSE(written["plannedDives"][1].contains("siteId"));
    EXPECT_FALSE(written["transfers"][1].contains("price"));
    // The trip goes through text and not just the json object, so the Cyrillic letters and the
    // emoji in the name have to survive as UTF-8 too.
    EXPECT_EQ(tripFromJson(json::parse(written.dump())), trip);
}

TEST(TripRecord, ANonFinitePriceIsNeverWritten) {
    Transfer transfer;
    transfer.price = std::numeric_limits<double>::quiet_NaN();
    // JSON has no NaN, and nlohmann::json would print it as null, so the price would be lost
    // without notice. The writer throws instead.
    EXPECT_THROW(toJson(transfer), EncodingError);
}

TEST(TripRecord, ValidationLimits) {
    const auto withName = [](std::string name) {
        Trip t;
        t.name = std::move(name);
        return t;
    };
    std::string astral;
    for (int i = 0; i < 60; ++i) {
        // One code point beyond U+FFFF takes four UTF-8 bytes but two UTF-16 units. The limit of
        // 120 counts those units, so 60 fish fit exactly and 61 make 122; counted in bytes, 60
        // would already be 240.
        astral += "🐠";
    }
    struct Case {
        const char* name;
        std::function<Trip()> make;
        bool valid;
    };
    const Case cases[] = {
        {"name 120", [&] { return withName(std::string(120, 'n')); }, true},
        {"name 121", [&] { return withName(std::string(121, 'n')); }, false},
        {"60 astral characters count 120", [&] { return withName(astral); }, true},
        {"61 astral characters", [&] { return withName(astral + "🐠"); }, false},
        {"end before start",
         [] {
             Trip t;
             t.startDate = "2025-05-10";
             t.endDate = "2025-05-09";
             return t;
         },
         false},
        {"equal dates",
         [] {
             Trip t;
             t.startDate = t.endDate = "2025-05-10";
             return t;
         },
         true},
        {"one date",
         [] {
             Trip t;
             t.endDate = "2025-05-10";
             return t;
         },
         true},
        {"bad zone",
         [] {
             Trip t;
             // CET is a known name in the IANA zone database, yet validation does not accept it.
             t.timeZone = "CET";
             return t;
         },
         false},
        {"50 flights",
         [] {
             Trip t;
             // Default flights have to be valid themselves, otherwise this case would fail for a
             // reason other than the count.
             t.flights.resize(50);
             return t;
         },
         true},
        {"51 flights",
         [] {
             Trip t;
             t.flights.resize(51);
             return t;
         },
         false},
        {"2000 excluded dives",
         [] {
             Trip t;
             // The copies are all equal, so duplicates do not make a trip invalid, and 64
             // characters is the longest id allowed.
             t.excludedDiveIds.assign(2000, std::string(64, 'x'));
             return t;
         },
         true},
        {"an id of 65",
         [] {
             Trip t;
             t.siteIds.push_back(std::string(65, 'x'));
             return t;
         },
         false},
        {"invalid planned dive",
         [] {
             Trip t;
             // 30 February does not exist, and one invalid entry makes the whole trip invalid.
             t.plannedDives.push_back(PlannedDive{"p", "plan", "2025-02-30T09:00", {}, ""});
             return t;
         },
         false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.make().isValid(), c.valid) << c.name;
    }
}

TEST(TripRecord, EntryRules) {
    const auto flightFrom = [](const char* code) {
        Flight f;
        f.from = code;
        return f.isValid();
    };
    EXPECT_TRUE(flightFrom("HRG"));
    EXPECT_TRUE(flightFrom(""));
    // Each code breaks one rule: capitals only, exactly three characters, no blank, no digit. An
    // empty code means not given and passes above.
    for (const char* bad : {"hrg", "HR", "HRGX", " HR", "H1G"}) {
        EXPECT_FALSE(flightFrom(bad)) << bad;
    }
    const auto priced = [](double price) {
        Transfer t;
        t.price = price;
        return t.isValid();
    };
    // Both ends of the range from 0 to 10'000'000 are allowed.
    EXPECT_TRUE(priced(0));
    EXPECT_TRUE(priced(10'000'000));
    EXPECT_FALSE(priced(10'000'000.5));
    EXPECT_FALSE(priced(-1));
    EXPECT_FALSE(priced(std::numeric_limits<double>::infinity()));
}

TEST(TripRecord, FlightInstantsAndLabel) {
    Flight f;
    f.departLocal = f.arriveLocal = "2025-03-05T10:00";
    f.departZone = f.arriveZone = "Africa/Cairo";
    EXPECT_FALSE(f.arrivesBeforeDeparture("UTC"));
    // Lisbon is on UTC in March, so 09:00 there is an hour after 10:00 in Cairo, which is 08:00
    // UTC. Comparing the local texts would wrongly put the arrival first.
    f.arriveLocal = "2025-03-05T09:00";
    f.arriveZone = "Europe/Lisbon";
    EXPECT_FALSE(f.arrivesBeforeDeparture("UTC"));
    // The same text read in Cairo is 07:00 UTC, an hour before departure.
    f.arriveZone = "Africa/Cairo";
    EXPECT_TRUE(f.arrivesBeforeDeparture("UTC"));

    Flight label;
    EXPECT_EQ(label.label(), "");
    // The airline, trimmed, is the label only while there is neither number nor route. A route
    // with one end keeps its arrow, and a number goes in front of the route.
    label.airline = " Aeroflot ";
    EXPECT_EQ(label.label(), "Aeroflot");
    label.to = "HRG";
    EXPECT_EQ(label.label(), "→HRG");
    label.number = "SU 123";
    label.from = "SVO";
    EXPECT_EQ(label.label(), "SU 123 · SVO→HRG");
}

} // namespace ostrakel_tests::trip_test_cpp
