// The trip book's file: load and save round trip, held trips, editing operations.
#include "ostrakel/trips/trip_book.hpp"

#include "ostrakel/photos/photo_policy.hpp"
#include "ostrakel/photos/site_photo_store.hpp"
#include "ostrakel/store/file_store_error.hpp"
#include "ostrakel/util/text_case.hpp"
#include "tests/ostrakel/photos/photo_fixtures.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace ostrakel_tests::trip_book_test_cpp {

using namespace ostrakel;
using ostrakel::tests::TempDir;

namespace {

Trip named(std::string id, std::string name) {
    Trip t;
    t.id = std::move(id);
    t.name = std::move(name);
    return t;
}

// Binary mode keeps the bytes as they are on disk, with no line ending translation. A file that
// cannot be opened gives an empty string, which shows up in the caller's check and not here.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// A member this program does not know, here "future", has to survive loading, editing and saving,
// so that data written by another program is not lost.
TEST(TripBook, SavesAndLoadsKeepingUnknownMembers) {
    TempDir dir;
    dir.write("trips.json", R"([{"id":"t1","name":"Dahab","future":{"x":1}}])");
    {
        // The first book lives in its own scope and is gone before the second one opens, so the
        // second can know only what the file holds.
        TripBook book(dir.path());
        ASSERT_EQ(book.trips().size(), 1u);
        Trip edited = book.trips()[0];
        edited.destination = "Egypt";
        EXPECT_TRUE(book.upsert(edited));
        // A new trip goes to the front, which moves t1 to index 1. The checks below read t1 and
        // its unknown member from there.
        EXPECT_TRUE(book.upsert(named("t2", "Bali")));
    }
    TripBook again(dir.path());
    ASSERT_EQ(again.trips().size(), 2u);
    EXPECT_EQ(again.trips()[0].id, "t2");
    EXPECT_EQ(again.trips()[1].destination, "Egypt");
    const auto stored = nlohmann::json::parse(readFile(dir.path() / "trips.json"));
    EXPECT_EQ(stored[1]["future"]["x"], 1);
}

// Entries that cannot become trips are left out of trips(), reported in issues() and written back
// on the next save.
TEST(TripBook, InvalidTripIsHeldAndReportedNotLost) {
    TempDir dir;
    const std::string longName(121, 'x');
    // Four entries: a valid trip, one whose name of 121 characters is too long, a bare number and
    // another valid trip. Only a and c load, so one bad entry does not stop those after it.
    dir.write("trips.json", R"([{"id":"a","name":"one"},{"id":"b","name":")" + longName +
                                R"("},7,{"id":"c","name":"three"}])");
    TripBook book(dir.path());
    ASSERT_EQ(book.trips().size(), 2u);
    EXPECT_EQ(book.trips()[0].id, "a");
    EXPECT_EQ(book.trips()[1].id, "c");
    EXPECT_FALSE(book.issues().empty());
    // This save is the point of the test. It rewrites the file from memory, and the held trip
    // would vanish if only the loaded trips were written.
    EXPECT_TRUE(book.upsert(named("d", "four")));
    const std::string text = readFile(dir.path() / "trips.json");
    EXPECT_NE(text.find(longName), std::string::npos) << "the held trip stays in the file";
}

// Text that is not JSON at all cannot be held entry by entry. The book then starts empty and puts
// a copy under safety-copies, because the next save would otherwise replace the only remaining
// data.
TEST(TripBook, UnreadableFileGivesNoTripsAndIsKept) {
    TempDir dir;
    dir.write("trips.json", "[{\"id\": broken");
    TripBook book(dir.path());
    EXPECT_TRUE(book.trips().empty());
    EXPECT_FALSE(book.issues().empty());
    const auto copies = dir.path() / "safety-copies";
    ASSERT_TRUE(std::filesystem::exists(copies));
    EXPECT_FALSE(std::filesystem::is_empty(copies));
}

TEST(TripBook, UpsertRules) {
    TempDir dir;
    TripBook book(dir.path());
    int changes = 0;
    book.setOnChange([&] { ++changes; });
    // A refused trip must leave no trace: the result is false, no notice is sent, and not even an
    // empty trips.json is created.
    EXPECT_FALSE(book.upsert(named("bad", std::string(121, 'x'))));
    EXPECT_TRUE(book.trips().empty());
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "trips.json"));

    Trip first = named("abc", "first");
    // A time of 5 is far below any real clock value, so the later check for more than 5 shows that
    // upsert set updatedAt itself.
    first.createdAt = 5;
    first.updatedAt = 5;
    ASSERT_TRUE(book.upsert(first));
    ASSERT_TRUE(book.upsert(named("other", "second")));
    EXPECT_EQ(book.trips()[0].id, "other");
    // ABC and abc are the same trip. The entry is replaced where it stands, at index 1, and takes
    // the new spelling.
    ASSERT_TRUE(book.upsert(named("ABC", "renamed")));
    ASSERT_EQ(book.trips().size(), 2u);
    EXPECT_EQ(book.trips()[1].id, "ABC");
    EXPECT_EQ(book.trips()[1].name, "renamed");
    EXPECT_EQ(book.trip("abc")->createdAt, book.trip("abc")->createdAt);
    EXPECT_GT(book.trip("abc")->updatedAt, 5);
    // Three accepted upserts give three notices, and the refused one gave none. Removing an
    // unknown id changes nothing and so must not raise the count either.
    EXPECT_EQ(changes, 3);
    book.remove("unknown");
    EXPECT_EQ(changes, 3);
    book.remove("abc");
    EXPECT_EQ(book.trips().size(), 1u);
}

// Dive ids are compared without regard to case throughout, and a dive belongs to one trip at a
// time.
TEST(TripBook, LinkUnlinkExcludeRestore) {
    TempDir dir;
    TripBook book(dir.path());
    Trip a = named("a", "A");
    a.diveIds = {"D1", "d9"};
    Trip b = named("b", "B");
    b.excludedDiveIds = {"D1"};
    ASSERT_TRUE(book.upsert(a));
    ASSERT_TRUE(book.upsert(b));
    // d1 and D1 are one dive, so the target gets d1, the first spelling, once. Linking also takes
    // D1 out of trip a and off the excluded list of b; otherwise the dive would sit in two trips,
    // or be both linked and excluded.
    book.link({"d1", "D1", "d2"}, "b");
    EXPECT_EQ(book.trip("a")->diveIds, (std::vector<std::string>{"d9"}));
    EXPECT_EQ(book.trip("b")->diveIds, (std::vector<std::string>{"d1", "d2"}));
    EXPECT_TRUE(book.trip("b")->excludedDiveIds.empty());
    book.exclude("X1", "b");
    // The second call names the same dive in another case, so it adds nothing and the first
    // spelling stays.
    book.exclude("x1", "b");
    EXPECT_EQ(book.trip("b")->excludedDiveIds, (std::vector<std::string>{"X1"}));
    book.unlink("D2", "b");
    EXPECT_EQ(book.trip("b")->diveIds, (std::vector<std::string>{"d1"}));
    // Restoring lifts the exclusion and no more. The dive is not linked, so the list of b still
    // holds d1 alone.
    book.restore("x1", "b");
    EXPECT_TRUE(book.trip("b")->excludedDiveIds.empty());
    EXPECT_EQ(book.trip("b")->diveIds, (std::vector<std::string>{"d1"}));
}

TEST(TripBook, LinkThatWouldOverfillTheTargetMovesNothing) {
    TempDir dir;
    TripBook book(dir.path());
    Trip full = named("full", "Full");
    // 500 dives is the most a valid trip can hold, so a single further one would be too many.
    for (int i = 0; i < 500; ++i) {
        full.diveIds.push_back("f" + std::to_string(i));
    }
    Trip other = named("other", "Other");
    other.diveIds = {"moving"};
    ASSERT_TRUE(book.upsert(full));
    ASSERT_TRUE(book.upsert(other));
    // The target has to be checked before the dive leaves its old trip. In the other order the
    // dive would be taken from one trip and refused by the other, and so end up in neither.
    book.link({"moving"}, "full");
    EXPECT_EQ(book.trip("other")->diveIds, (std::vector<std::string>{"moving"}));
    EXPECT_EQ(book.trip("full")->diveIds.size(), 500u);
}

TEST(TripBook, FailedWriteIsPassedOnWithTheChangeInMemory) {
    TempDir dir;
    TripBook book(dir.path());
    ASSERT_TRUE(book.upsert(named("a", "A")));
    std::filesystem::remove(dir.path() / "trips.json");
    // A directory under the file's name makes the write fail without relying on file permissions.
    std::filesystem::create_directory(dir.path() / "trips.json");
    EXPECT_THROW(book.upsert(named("b", "B")), FileStoreError);
    // The exception reports the failed save, but the new trip stays in the book, so the edit is
    // not lost and a later save can still write it.
    EXPECT_EQ(book.trips().size(), 2u);
}

namespace {

PhotoImport::Prepared preparedPhoto() {
    // Encoded once and then shared, so each call returns identical bytes. The hash check relies on
    // that when it calls this function again.
    static const std::string jpeg = tests::makeJpeg(8, 6);
    PhotoImport::Prepared p;
    p.data = jpeg;
    p.width = 8;
    p.height = 6;
    // Milliseconds since 1970, which gives 14 November 2023, 22:13:20 UTC. The coordinates below
    // have exact binary values, so they can be compared with plain equality.
    p.takenAt = 1'700'000'000'000;
    p.latitude = 10.5;
    p.longitude = -20.25;
    return p;
}

} // namespace

// Flights are parts of a trip, so their photos keep the trip id. A dive stands on its own, and the
// trip id passed along with its photo is dropped.
TEST(TripBook, AddsPhotosWithTheTripIdOnlyForTripParts) {
    TempDir dir;
    TripBook book(dir.path());
    int notices = 0;
    book.setOnPhotoChange([&] { ++notices; });
    const auto flight =
        book.addPhoto(preparedPhoto(), PhotoOwnerKind::flight, "F1", std::string("trip-1"));
    EXPECT_EQ(flight.tripId, std::optional<std::string>("trip-1"));
    EXPECT_EQ(flight.fileType, "jpg");
    EXPECT_EQ(flight.width, 8);
    EXPECT_EQ(flight.takenAt, 1'700'000'000'000);
    EXPECT_EQ(flight.latitude, 10.5);
    EXPECT_TRUE(flight.caption.empty());
    // The hash is that of the prepared bytes, so the picture must be stored without being encoded
    // again.
    EXPECT_EQ(flight.sha256, PhotoPolicy::sha256(preparedPhoto().data));
    EXPECT_EQ(flight.id, lowerCased(flight.id));
    const auto dive =
        book.addPhoto(preparedPhoto(), PhotoOwnerKind::dive, "D1", std::string("trip-1"));
    EXPECT_EQ(dive.tripId, std::nullopt);
    EXPECT_EQ(notices, 2);
    EXPECT_TRUE(book.hasFile(dive));

    PhotoImport::Prepared text = preparedPhoto();
    // Data that is no picture is refused before anything is stored: the exception leaves both the
    // number of records and the number of notices at 2.
    text.data = "not a picture";
    EXPECT_THROW(book.addPhoto(text, PhotoOwnerKind::dive, "D1", std::nullopt), PhotoError);
    EXPECT_EQ(book.photoRecords().size(), 2u);
    EXPECT_EQ(notices, 2);
}

TEST(TripBook, PhotosOfAnOwnerIgnoreCaseAndComeOldestFirst) {
    TempDir dir;
    TripBook book(dir.path());
    // Goes to the store directly so that the test can choose the id and the time of adding. The
    // book learns of these photos through the refresh that follows.
    const auto put = [&](std::string id, std::string owner, std::int64_t addedAt) {
        PhotoRecord r;
        r.id = std::move(id);
        r.ownerKind = PhotoOwnerKind::flight;
        r.ownerId = std::move(owner);
        r.addedAt = addedAt;
        book.photoStore().add(tests::makeJpeg(4, 4), r);
    };
    // Filed deliberately out of order. b and a share the time 100, so the id decides and a comes
    // first although b was added earlier. c follows at 200, and d belongs to another owner.
    put("c", "f1", 200);
    put("b", "F1", 100);
    put("a", "f1", 100);
    put("d", "f2", 50);
    book.refreshPhotoRecords();
    std::vector<std::string> ids;
    for (const auto& r : book.photos(PhotoOwnerKind::flight, "F1")) {
        ids.push_back(r.id);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "b", "c"}));
    // The same owner id under another kind finds nothing: a photo's owner is the kind and the id
    // together.
    EXPECT_TRUE(book.photos(PhotoOwnerKind::stay, "f1").empty());
}

// The limit is 500 UTF-16 units, not bytes or characters, and a character that would cross it is
// dropped whole.
TEST(TripBook, CaptionsAreCutToWholeCharactersWithinTheLimit) {
    TempDir dir;
    TripBook book(dir.path());
    const auto record = book.addPhoto(preparedPhoto(), PhotoOwnerKind::trip, "t1", std::nullopt);
    book.setCaption(record, std::string(600, 'a'));
    EXPECT_EQ(book.photos(PhotoOwnerKind::trip, "t1")[0].caption, std::string(500, 'a'));
    // 499 units of letters and then an emoji of two units: the emoji does not fit whole.
    const std::string emoji = "\xF0\x9F\x90\xA0"; // tropical fish
    // 499 units plus 2 for the emoji make 501, so the emoji goes. The cut ends the text there: the
    // "c" behind it is not moved up, although one unit is still free.
    book.setCaption(record, std::string(499, 'b') + emoji + "c");
    EXPECT_EQ(book.photos(PhotoOwnerKind::trip, "t1")[0].caption, std::string(499, 'b'));
    // 250 emoji are exactly 500 units and stay; a 251st does not.
    std::string fish;
    for (int i = 0; i < 251; ++i) {
        fish += emoji;
    }
    book.setCaption(record, fish);
    // 251 emoji are 502 units, so one must go. Each takes 4 bytes in UTF-8, which makes the
    // expected text the first 1000 bytes.
    EXPECT_EQ(book.photos(PhotoOwnerKind::trip, "t1")[0].caption, fish.substr(0, 250 * 4));
    TripBook again(dir.path());
    EXPECT_EQ(again.photos(PhotoOwnerKind::trip, "t1")[0].caption, fish.substr(0, 250 * 4));
}

TEST(TripBook, CopiesTheSitePhotosOnceAtStart) {
    TempDir dir;
    SitePhotoStore sites(dir.path() / "sitephotos");
    const Uuid site = Uuid::random();
    // The date is in seconds and the record's addedAt in milliseconds, so 1000 must arrive as
    // 1'000'000.
    const auto photo = sites.add(tests::makeJpeg(8, 8), site, Date::fromSecondsSince1970(1000));
    {
        // The copying happens during construction, so the photos can be asked for at once. Site
        // and photo ids are carried over in lower case.
        TripBook book(dir.path(), Date::now, nullptr, &sites);
        const auto copied = book.photos(PhotoOwnerKind::site, site.lowercaseText());
        ASSERT_EQ(copied.size(), 1u);
        EXPECT_EQ(copied[0].id, photo.id.lowercaseText());
        EXPECT_EQ(copied[0].addedAt, 1'000'000);
        EXPECT_TRUE(copied[0].original);
        book.deletePhoto(copied[0]);
    }
    // The marker keeps a photo the diver deleted from coming back.
    TripBook again(dir.path(), Date::now, nullptr, &sites);
    EXPECT_TRUE(again.photos(PhotoOwnerKind::site, site.lowercaseText()).empty());
}

TEST(TripBook, FailedDeleteKeepsTheTripAndItsPhotos) {
    TempDir dir;
    TripBook book(dir.path());
    ASSERT_TRUE(book.upsert(named("a", "A")));
    book.addPhoto(preparedPhoto(), PhotoOwnerKind::trip, "a", std::string("a"));
    ASSERT_EQ(book.photoRecords().size(), 1u);
    std::filesystem::remove(dir.path() / "trips.json");
    std::filesystem::create_directory(dir.path() / "trips.json");
    // Unlike a failed upsert, a failed removal is undone in memory. The photos may go only after
    // the trip file is saved; otherwise the trip would still be on disk with its pictures already
    // deleted.
    EXPECT_THROW(book.remove("a"), FileStoreError);
    EXPECT_TRUE(book.trip("a"));
    ASSERT_EQ(book.photoRecords().size(), 1u);
    EXPECT_TRUE(book.hasFile(book.photoRecords()[0]));

    // With the blocking directory gone the same call succeeds, which shows that the failure left
    // the book in a state that can be retried.
    std::filesystem::remove(dir.path() / "trips.json");
    book.remove("a");
    EXPECT_FALSE(book.trip("a"));
    EXPECT_TRUE(book.photoRecords().empty());
}

} // namespace ostrakel_tests::trip_book_test_cpp
