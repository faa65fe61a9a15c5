// The demo trip: its days follow Cairo's date, install runs once per book, the ticket is kept
// for the return flight and for the trip.
#include "ostrakel/trips/trip_demo.hpp"

#include "ostrakel/photos/image_codec.hpp"
#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/trips/trip_time.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::trip_demo_test_cpp {

using namespace ostrakel;
using ostrakel::tests::TempDir;

namespace {

// Reads the text as a UTC clock time. The result of epoch is dereferenced unchecked, so only
// well-formed times may be passed.
Date utc(std::string_view local) {
    return Date::fromMillisecondsSince1970(
        static_cast<double>(*TripTime::epoch(local, "UTC", "UTC")));
}

} // namespace

TEST(TripDemoTest, DaysFollowCairosDate) {
    struct Case {
        const char* now;
        const char* start;
        const char* end;
        const char* planned;
        const char* backDeparts;
    };
    // The trip runs from three days before Cairo's today to two days after, with the planned dive
    // tomorrow. Noon UTC on 10 March gives 7 to 12 March. Cairo is two hours ahead in March, so
    // 23:30 UTC is 01:30 on the 11th there and every date moves on by one.
    for (const Case c : {Case{"2025-03-10T12:00", "2025-03-07", "2025-03-12", "2025-03-11T15:00",
                              "2025-03-12T14:05"},
                         // 23:30 UTC is already the next day in Cairo.
                         Case{"2025-03-10T23:30", "2025-03-08", "2025-03-13", "2025-03-12T15:00",
                              "2025-03-13T14:05"}}) {
        // In Los Angeles it is still 10 March at both moments. Equal results for both devices show
        // that the device's zone has no influence on the days.
        for (const char* device : {"UTC", "America/Los_Angeles"}) {
            const auto sample = TripDemo::make(utc(c.now), device);
            EXPECT_EQ(sample.trip.startDate, c.start) << c.now << " " << device;
            EXPECT_EQ(sample.trip.endDate, c.end);
            EXPECT_EQ(sample.trip.plannedDives.at(0).at, c.planned);
            EXPECT_EQ(sample.trip.flights.at(1).departLocal, c.backDeparts);
            EXPECT_TRUE(sample.trip.isValid());
        }
    }
    const auto sample = TripDemo::make(utc("2025-03-10T12:00"), "UTC");
    EXPECT_EQ(sample.trip.flights[0].departLocal, "2025-03-07T08:15");
    ASSERT_EQ(sample.log.size(), 2u);
    // The log runs newest first, so index 1 is the dive of 8 March and index 0 that of 9 March.
    // The trip lists its dives oldest first, which is why the ids below are compared in reverse.
    EXPECT_EQ(TripTime::local(*TripTime::ms(sample.log[1].date.secondsSince1970()), "Africa/Cairo",
                              "UTC"),
              "2025-03-08T09:10");
    EXPECT_EQ(TripTime::local(*TripTime::ms(sample.log[0].date.secondsSince1970()), "Africa/Cairo",
                              "UTC"),
              "2025-03-09T08:40");
    EXPECT_EQ(sample.trip.diveIds, (std::vector<std::string>{sample.log[1].id.lowercaseText(),
                                                             sample.log[0].id.lowercaseText()}));
    EXPECT_EQ(sample.trip.plannedDives[0].planId, sample.plan.id.lowercaseText());
    EXPECT_EQ(sample.plan.name, "Salem Express 32 m");
}

TEST(TripDemoTest, InstallsOnceWithTheTicketTwice) {
    TempDir dir;
    TripBook book(dir.path());
    const auto first = TripDemo::install(book, utc("2025-03-10T12:00"));
    ASSERT_TRUE(book.trip(TripDemo::tripId));
    EXPECT_EQ(book.photos(PhotoOwnerKind::flight, "demo-flight-back").size(), 1u);
    EXPECT_EQ(book.photos(PhotoOwnerKind::trip, TripDemo::tripId).size(), 1u);
    // A copy taken before the second install, so that the later comparison does not read the trip
    // it is meant to check.
    const auto stored = *book.trip(TripDemo::tripId);

    // The demo trip is already in the book, so nothing is added or overwritten. The call still
    // returns a sample made for its own date: three days before 1 April is 29 March.
    const auto second = TripDemo::install(book, utc("2025-04-01T12:00"));
    EXPECT_EQ(book.trips().size(), 1u);
    EXPECT_EQ(book.trip(TripDemo::tripId)->startDate, stored.startDate);
    EXPECT_EQ(book.photoRecords().size(), 2u);
    EXPECT_EQ(second.trip.startDate, "2025-03-29");
    EXPECT_NE(first.trip.startDate, second.trip.startDate);
}

TEST(TripDemoTest, TicketIsAJpegOrNothing) {
    const auto ticket = TripDemo::ticketImage(1200, 700);
    const auto header = ImageCodec::readHeader(ticket);
    EXPECT_EQ(header.width, 1200);
    EXPECT_EQ(header.height, 700);
    // A side that is zero or negative, or a picture of a million by a million pixels, gives empty
    // bytes instead of an exception, so callers must check for an empty result.
    EXPECT_TRUE(TripDemo::ticketImage(0, 700).empty());
    EXPECT_TRUE(TripDemo::ticketImage(1200, -1).empty());
    EXPECT_TRUE(TripDemo::ticketImage(1'000'000, 1'000'000).empty());
    // Smaller than the drawing: clipped, still a picture.
    EXPECT_FALSE(TripDemo::ticketImage(10, 10).empty());
}

} // namespace ostrakel_tests::trip_demo_test_cpp
