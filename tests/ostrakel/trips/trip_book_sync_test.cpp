// The trip book in the record sync: items offered, hashes let through, pulled items applied.
#include "ostrakel/trips/trip_book.hpp"

#include "ostrakel/util/any_json.hpp"
#include "ostrakel/util/sync_coding.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace ostrakel_tests::trip_book_sync_test_cpp {

using namespace ostrakel;
using nlohmann::json;
using ostrakel::tests::TempDir;
namespace fs = std::filesystem;

namespace {

// Only the first three bytes are a real JPEG signature; the rest is filler up to the wanted size.
// That is enough where a test needs a stored file but not a decodable picture. A size below 3
// would cut into the signature itself.
std::string jpeg(std::size_t size = 64) {
    std::string bytes("\xFF\xD8\xFF", 3);
    bytes.resize(size, 'j');
    return bytes;
}

// Sets just the id and the name, so the other members keep their defaults, and a test that needs a
// time, dives or flights must set them itself.
Trip named(std::string id, std::string name) {
    Trip t;
    t.id = std::move(id);
    t.name = std::move(name);
    return t;
}

// File type and byte count stay at their defaults here. Tests of the upload rules overwrite them
// on the returned record.
PhotoRecord photo(std::string id, PhotoOwnerKind kind, std::string ownerId,
                  std::optional<std::string> tripId = std::nullopt) {
    PhotoRecord r;
    r.id = std::move(id);
    r.ownerKind = kind;
    r.ownerId = std::move(ownerId);
    r.tripId = std::move(tripId);
    return r;
}

/// A photo filed with its bytes, as the photo screens add one.
PhotoRecord addPhoto(TripBook& book, const PhotoRecord& templ, std::size_t size = 64) {
    // The photo goes straight into the store, past the book, so the book's own list does not show
    // it until refreshPhotoRecords runs. Without that call the checks on photoRecords would see
    // stale contents.
    auto stored = book.photoStore().add(jpeg(size), templ);
    book.refreshPhotoRecords();
    return stored;
}

// Absent data and the deleted flag are separate inputs, so a case can combine them freely: data
// with the flag set, or neither data nor flag. The time is fixed at 1000, as no case here depends
// on it.
SyncItem item(std::string collection, std::string id, std::optional<json> data,
              bool deleted = false) {
    SyncItem out{std::move(collection), std::move(id), std::nullopt, 1000, deleted};
    // This asks whether JSON was passed, not whether it has content. An empty array is still
    // encoded and so reaches apply as data that is present but of the wrong kind.
    if (data) {
        out.data = SyncCoding::json(*data);
    }
    return out;
}

// The item id and the id inside the data are the same string here. Cases in which the two must
// differ call item directly.
SyncItem tripItem(const Trip& trip) {
    return item("trips", trip.id, toJson(trip));
}

SyncItem photoItem(const PhotoRecord& record) {
    auto data = toJson(record);
    return item("photos", record.id, data);
}

// Order is kept, so comparing the result checks the position of each trip as well as its presence.
std::vector<std::string> ids(const std::vector<Trip>& trips) {
    std::vector<std::string> out;
    for (const auto& t : trips) {
        out.push_back(t.id);
    }
    return out;
}

} // namespace

// Seven records go in and three come out. The trip must come before the photos, the site photo is
// held back by the default preferences, and the HEIC, empty and oversized files are refused.
TEST(TripBookSync, OffersTripsThenSyncablePhotos) {
    TempDir dir;
    TripBook book(dir.path());
    ASSERT_TRUE(book.upsert(named("TRIP-A", "Dahab")));
    addPhoto(book, photo("p-dive", PhotoOwnerKind::dive, "d1"));
    addPhoto(book, photo("p-site", PhotoOwnerKind::site, "s1"));
    // Records that describe files the upload rules refuse.
    for (const auto& [id, type, bytes] :
         {std::tuple{"p-heic", "heic", 100}, std::tuple{"p-empty", "jpg", 0},
          std::tuple{"p-huge", "jpg", 10'485'761}}) {
        auto r = photo(id, PhotoOwnerKind::trip, "trip-a");
        r.fileType = type;
        r.bytes = bytes;
        // Upserting a record into the store writes no picture, so a record can claim more than ten
        // million bytes without the test having to create them.
        ASSERT_TRUE(book.photoStore().upsert(r)) << id;
    }
    auto atLimit = photo("p-limit", PhotoOwnerKind::trip, "trip-a");
    // 10'485'760 is 10 * 1024 * 1024 bytes, exactly the limit, and is still offered. The p-huge
    // record is one byte larger and is left out, so the two together pin the boundary.
    atLimit.bytes = 10'485'760;
    ASSERT_TRUE(book.photoStore().upsert(atLimit));

    const auto items = book.syncItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].collection, "trips");
    EXPECT_EQ(items[0].id, "trip-a");
    // The item id is lower-cased to trip-a while the data keeps the spelling the trip was saved
    // with. Lower-casing the data as well would change the record itself.
    EXPECT_EQ(toJson(*items[0].data)["id"], "TRIP-A");
    EXPECT_EQ(items[0].updatedAt, 0);
    EXPECT_EQ(items[1].id, "p-dive");
    EXPECT_EQ(items[2].id, "p-limit");

    // With site photos on, the site photo joins.
    book.setPrefs({true, true});
    // Only the preference changed, so the three earlier items plus p-site make four. The three
    // refused files stay out whatever the preferences say.
    EXPECT_EQ(book.syncItems().size(), 4u);
}

// A photo held back by the preferences is missing from the offered items. If its last known hash
// were still passed on, the sync would take the missing item for a deletion, so hashesForPush
// drops that key.
TEST(TripBookSync, HeldBackPhotosAreNotPushedAsDeletions) {
    TempDir dir;
    TripBook book(dir.path());
    addPhoto(book, photo("p-site", PhotoOwnerKind::site, "s1"));
    addPhoto(book, photo("p-dive", PhotoOwnerKind::dive, "d1"));
    // Keys have the form collection/id. The book has no trip t1, yet its hash passes through: the
    // filter removes what is held back, not what is absent, so real deletions still get pushed.
    const std::map<std::string, std::string> hashes{
        {"photos/p-site", "h1"}, {"photos/p-dive", "h2"}, {"trips/t1", "h3"}};
    const std::map<std::string, std::string> expected{{"photos/p-dive", "h2"}, {"trips/t1", "h3"}};
    EXPECT_EQ(book.hashesForPush(hashes), expected);
}

// Checks three things for each pulled item: the reported outcome, the trips in memory with their
// order, and what a newly opened book reads back.
TEST(TripBookSync, AppliesTripItems) {
    struct Case {
        const char* name;
        SyncItem item;
        // Empty when the item belongs to a collection the book does not handle. That differs from
        // notApplied and skipped, which are answers about the book's own collections. Collection
        // names are matched with their case, so "Trips" is foreign too.
        std::optional<TripBook::Applied> outcome;
        std::vector<std::string> after;
    };
    // A trip may hold 500 dive ids, so 501 makes it invalid by one.
    Trip invalid = named("t9", "");
    invalid.diveIds.assign(501, "d");
    // Each case starts from {t1, T2}. Ids match without regard to case, and the stored spelling
    // comes from the data: pulling t2 turns T2 into t2, whereas item t2 with T2 inside leaves T2.
    // An inner id naming a different trip is skipped, because applying it would change a record
    // other than the one addressed. Either the deleted flag or absent data means deletion, and the
    // flag wins over data that is present.
    const std::vector<Case> cases{
        {"new trip goes first",
         tripItem(named("t3", "Bali")),
         TripBook::Applied::received,
         {"t3", "t1", "T2"}},
        {"known trip keeps its place",
         tripItem(named("t2", "Red Sea")),
         TripBook::Applied::received,
         {"t1", "t2"}},
        {"inner id differing in case only",
         item("trips", "t2", toJson(named("T2", "Again"))),
         TripBook::Applied::received,
         {"t1", "T2"}},
        {"inner id of another trip",
         item("trips", "t1", toJson(named("t7", "Other"))),
         TripBook::Applied::skipped,
         {"t1", "T2"}},
        {"invalid trip", tripItem(invalid), TripBook::Applied::skipped, {"t1", "T2"}},
        {"data not an object",
         item("trips", "t1", json::array()),
         TripBook::Applied::skipped,
         {"t1", "T2"}},
        {"deleted with data",
         item("trips", "T1", toJson(named("t1", "x")), true),
         TripBook::Applied::deleted,
         {"T2"}},
        {"no data is a deletion",
         item("trips", "t2", std::nullopt, false),
         TripBook::Applied::deleted,
         {"t1"}},
        {"deletion of an unknown trip",
         item("trips", "t8", std::nullopt, true),
         TripBook::Applied::notApplied,
         {"t1", "T2"}},
        {"another collection",
         item("plans", "t5", toJson(named("t5", "x"))),
         std::nullopt,
         {"t1", "T2"}},
        {"collection in other case",
         item("Trips", "t5", toJson(named("t5", "x"))),
         std::nullopt,
         {"t1", "T2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        TripBook book(dir.path());
        // New trips go to the front, so saving T2 first and t1 second gives the starting order
        // {t1, T2}.
        ASSERT_TRUE(book.upsert(named("T2", "Sinai")));
        ASSERT_TRUE(book.upsert(named("t1", "Dahab")));
        EXPECT_EQ(book.apply(c.item), c.outcome);
        EXPECT_EQ(ids(book.trips()), c.after);
        // A second book on the same folder reads the file afresh, which proves that the outcome
        // was saved and not just held in memory.
        EXPECT_EQ(ids(TripBook(dir.path()).trips()), c.after);
    }
}

// A pulled trip is stored as it came, without the fresh time an edit through upsert would give it.
// A new stamp would make the received record look like a local change.
TEST(TripBookSync, ReceivedTripStandsAsDecoded) {
    TempDir dir;
    TripBook book(dir.path());
    Trip trip = named("t1", "Dahab");
    Flight flight;
    flight.id = "f1";
    trip.flights.push_back(flight);
    ASSERT_TRUE(book.upsert(trip));
    // The photo belongs to flight f1, which the trip pulled below no longer contains.
    addPhoto(book, photo("p-flight", PhotoOwnerKind::flight, "f1", "t1"));

    Trip received = named("t1", "Dahab");
    received.updatedAt = 42;
    EXPECT_EQ(book.apply(tripItem(received)), TripBook::Applied::received);
    EXPECT_EQ(book.trips()[0].updatedAt, 42);
    // The photo of the flight the other device dropped stays until that device deletes it.
    EXPECT_EQ(book.photoRecords().size(), 1u);
}

// Deleting a trip by sync takes the photos filed under it, records and files alike, and leaves the
// photos of dives alone.
TEST(TripBookSync, TripDeletionTakesItsPhotosAndFiles) {
    TempDir dir;
    TripBook book(dir.path());
    ASSERT_TRUE(book.upsert(named("t1", "Dahab")));
    // The owner id is written T1 although the trip is t1, so the photo must be found despite the
    // different case.
    const auto own = addPhoto(book, photo("p-trip", PhotoOwnerKind::trip, "T1", "t1"));
    const auto dive = addPhoto(book, photo("p-dive", PhotoOwnerKind::dive, "d1"));
    // The path is fetched now and kept, so that the file can still be looked for once its record
    // is gone.
    const auto file = *book.url(own);
    ASSERT_TRUE(fs::exists(file));

    EXPECT_EQ(book.apply(item("trips", "t1", std::nullopt, true)), TripBook::Applied::deleted);
    EXPECT_FALSE(fs::exists(file));
    ASSERT_EQ(book.photoRecords().size(), 1u);
    EXPECT_EQ(book.photoRecords()[0].id, dive.id);
}

TEST(TripBookSync, AppliesPhotoItems) {
    // The same id goes into the item and into its data. The two therefore agree, and a skip can
    // only come from the characters of the id, not from a mismatch.
    const auto hostile = [](std::string id) {
        auto data = toJson(photo("ok", PhotoOwnerKind::trip, "t1"));
        data["id"] = id;
        return item("photos", id, data);
    };
    struct Case {
        const char* name;
        SyncItem item;
        std::optional<TripBook::Applied> outcome;
        // Records expected afterwards. Each case starts with p-old alone, so 2 means added, 1
        // means left as it was and 0 means p-old was deleted.
        std::size_t records;
    };
    // An id that could act as a path is skipped, as is one that disagrees with its data. The site
    // photo is valid but unwanted under the default preferences, hence notApplied instead of
    // skipped. P-OLD deletes p-old, so photo ids ignore case as well.
    const std::vector<Case> cases{
        {"new dive photo", photoItem(photo("p-new", PhotoOwnerKind::dive, "d1")),
         TripBook::Applied::received, 2},
        {"id with a slash", hostile("x/y"), TripBook::Applied::skipped, 1},
        {"id with a backslash", hostile("x\\y"), TripBook::Applied::skipped, 1},
        {"dot dot", hostile(".."), TripBook::Applied::skipped, 1},
        {"absolute path", hostile("/etc/passwd"), TripBook::Applied::skipped, 1},
        {"inner id of another photo",
         item("photos", "p-old", toJson(photo("p-new", PhotoOwnerKind::trip, "t1"))),
         TripBook::Applied::skipped, 1},
        {"site photo held back", photoItem(photo("p-site", PhotoOwnerKind::site, "s1")),
         TripBook::Applied::notApplied, 1},
        {"deletion", item("photos", "P-OLD", std::nullopt, true), TripBook::Applied::deleted, 0},
        {"deletion of an unknown photo", item("photos", "p-none", std::nullopt, true),
         TripBook::Applied::notApplied, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        TripBook book(dir.path());
        const auto old = addPhoto(book, photo("p-old", PhotoOwnerKind::trip, "t1"));
        EXPECT_EQ(book.apply(c.item), c.outcome);
        EXPECT_EQ(book.photoRecords().size(), c.records);
        // The book's list and the store must agree after each apply, without the test calling
        // refreshPhotoRecords.
        EXPECT_EQ(book.photoStore().all().size(), c.records);
        // The url is asked for with the copy kept in old, so it has to yield a path even after the
        // record was deleted. The file may be gone only in the case that leaves no records.
        EXPECT_EQ(fs::exists(*book.url(old)), c.records > 0);
        // Nothing is ever written outside the photos folder.
        std::size_t outside = 0;
        // Lists the top level of the book's folder. Any name other than the three that a book
        // keeps there counts as a stray file.
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            outside += entry.path().filename() != "photos" &&
                       entry.path().filename() != "trips.json" &&
                       entry.path().filename() != "photo-sync.json";
        }
        EXPECT_EQ(outside, 0u);
    }
}

TEST(TripBookSync, PhotoHeldBackByPreferencesArrivesOnceSwitchedOn) {
    TempDir dir;
    TripBook book(dir.path());
    book.setPrefs({false, false});
    const auto pulled = photoItem(photo("p-dive", PhotoOwnerKind::dive, "d1"));
    // The outcome is notApplied, not skipped: nothing is wrong with the item, and the very same
    // item must be accepted later.
    EXPECT_EQ(book.apply(pulled), TripBook::Applied::notApplied);
    EXPECT_TRUE(book.photoRecords().empty());
    // The first flag governs dive photos and the second site photos, so this change is enough to
    // let p-dive in.
    EXPECT_TRUE(book.setPrefs({true, false}));
    EXPECT_EQ(book.apply(pulled), TripBook::Applied::received);
    ASSERT_EQ(book.photoRecords().size(), 1u);
    // The record arrives without its file; the file transfer fetches it.
    EXPECT_FALSE(book.hasFile(book.photoRecords()[0]));
}

// A record that could not be read is missing from memory but still stands in the file.
// retainedKeys names the keys that must not be pushed as deletions for that reason.
TEST(TripBookSync, RecordsThatDidNotLoadAreNotDeletionsToPush) {
    // The faulty trip is built as JSON and written to the file directly, since upsert would refuse
    // a trip with 501 dives.
    json tooManyDives = toJson(named("T2", "Sinai"));
    tooManyDives["diveIds"] = std::vector<std::string>(501, "d");
    const json fine = toJson(named("t1", "Dahab"));
    const json photoFine = {{"id", "p1"}, {"ownerKind", "trip"}, {"ownerId", "t1"}};
    const json photoBad = {{"id", "../p2"}, {"ownerKind", "trip"}, {"ownerId", "t1"}};
    const std::set<std::string> known{"trips/t1", "trips/t2", "trips/t3", "photos/p1", "photos/p2"};
    struct Case {
        const char* name;
        json trips;
        json photos;
        std::set<std::string> kept;
    };
    // One held entry protects its whole collection: with T2 held, even trips/t3, which is nowhere
    // in the file, is kept, while photos/p1 is not listed. A held photo also adds its own key,
    // photos/../p2, although that was not among the known ones.
    const Case cases[] = {
        {"all loaded", json::array({fine}), json::array({photoFine}), {}},
        // While a file holds what it could not load, none of its collection's records may go.
        {"a trip held",
         json::array({fine, tooManyDives}),
         json::array({photoFine}),
         {"trips/t1", "trips/t2", "trips/t3"}},
        {"a photo held",
         json::array({fine}),
         json::array({photoFine, photoBad}),
         {"photos/../p2", "photos/p1", "photos/p2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("trips.json", c.trips.dump());
        fs::create_directories(dir.path() / "photos");
        dir.write("photos/index.json", c.photos.dump());
        // The book reads both files while it is constructed, so they have to be in place before
        // this line.
        TripBook book(dir.path());
        EXPECT_EQ(book.retainedKeys(known), c.kept);
    }
}

} // namespace ostrakel_tests::trip_book_sync_test_cpp
