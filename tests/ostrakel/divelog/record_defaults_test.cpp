// The declared defaults of the dive log's records: what a record created with its required
// fields only carries.
#include "ostrakel/divelog/dive_computer_journal.hpp"
#include "ostrakel/divelog/dive_marks.hpp"
#include "ostrakel/divelog/my_dives.hpp"
#include "ostrakel/trips/after_dive_snapshot.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::record_defaults_test_cpp {

using namespace ostrakel;

// Creates each record with as little as its type demands and checks that optional fields are
// empty, counters are zero and lists hold nothing. Fields that take their default at creation, the
// mark's id and the entry's date, are checked by comparison instead of against a fixed value.
// Records are built on the spot and share no state, so the order of the checks is free.
TEST(RecordDefaults, DiveComputerRecords) {
    EXPECT_FALSE(DiveComputerError(DiveComputerError::Kind::io).detail());
    // A const object without an initializer compiles only if its type has its own default
    // constructor or gives its members defaults, so a new plain number without one stops the build
    // here.
    const DiveComputerInfo info;
    EXPECT_FALSE(info.serial || info.model || info.firmware);
    const DcDetail detail;
    EXPECT_FALSE(detail.mode || detail.decoModel);
    const DcDive dive;
    EXPECT_FALSE(dive.serial || dive.model);
    EXPECT_FALSE(DiveComputerRecord{}.profile);
    EXPECT_EQ(DiveComputerJournal::Result{}, (DiveComputerJournal::Result{0, 0, 0, 0}));
    EXPECT_FALSE(DiveRef{}.startMs);
    const DiveComputerDownload download;
    EXPECT_FALSE(download.serial || download.newestFingerprint);
    const RecordedDive recorded;
    EXPECT_FALSE(recorded.source || recorded.detail);
}

TEST(RecordDefaults, MarksSnapshotsAndClusters) {
    const DiveMark a;
    const DiveMark b;
    EXPECT_NE(a.id, b.id); // evaluated anew for every record
    EXPECT_FALSE(a.latitude || a.longitude || a.accuracyM || a.maxDepthM || a.durationMin ||
                 a.deco || a.mode || a.gas);
    const DiveMarkBook book;
    EXPECT_TRUE(book.marks.empty() && book.placed.empty() && book.declined.empty());
    const PhoneDive phone{};
    EXPECT_FALSE(phone.maxDepthM || phone.durationMin || phone.deco || phone.mode || phone.gas ||
                 phone.latitude || phone.longitude);
    const AfterDiveSnapshot::LastDive last;
    EXPECT_FALSE(last.maxDepthM || last.durationMin);
    const AfterDiveSnapshot snapshot{"en", Date{1}, std::nullopt, std::nullopt, {}};
    EXPECT_FALSE(snapshot.last || snapshot.noFly || snapshot.flightAt);
    EXPECT_TRUE(snapshot.flightZone.empty() && snapshot.flightLabel.empty());
    EXPECT_FALSE(snapshot.flightTooEarly);
    EXPECT_FALSE(MyDives::Cluster{}.maxDepthM);
    // The clock is read before and after the entry is made, so its default date must lie between
    // the two readings; comparing with a single reading would fail by chance.
    const auto before = Date::now();
    const DiveLogEntry entry;
    EXPECT_GE(entry.date, before);
    EXPECT_LE(entry.date, Date::now());
}

} // namespace ostrakel_tests::record_defaults_test_cpp
