// Trip photo files against the stand-in account server: uploads, downloads, refusals, failures.
#include "ostrakel/trips/trip_book.hpp"

#include "ostrakel/sync/sync_client.hpp"
#include "tests/support/sync_rig.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>

namespace ostrakel_tests::trip_book_files_test_cpp {

using namespace ostrakel;
using ostrakel::tests::SyncRig;
namespace fs = std::filesystem;

namespace {

// Only the first three bytes are those of a JPEG; the rest is filler and cannot be decoded. The
// size counts those three bytes, and different fill characters make files distinguishable.
std::string jpeg(std::size_t size, char fill = 'j') {
    std::string bytes("\xFF\xD8\xFF", 3);
    bytes.resize(size, fill);
    return bytes;
}

PhotoRecord tripPhoto(std::string id, PhotoOwnerKind kind = PhotoOwnerKind::trip) {
    PhotoRecord r;
    r.id = std::move(id);
    r.ownerKind = kind;
    r.ownerId = "t1";
    return r;
}

/// A book in a folder of its own beside the rig's account file.
struct Book {
    explicit Book(const fs::path& dir) : folder(dir), book(dir) {}
    PhotoRecord add(const std::string& id, std::size_t size, char fill = 'j') {
        // The photo goes straight into the store, so the book's records are refreshed afterwards.
        // The returned record is the stored one, which another book can be given through know().
        auto stored = book.photoStore().add(jpeg(size, fill), tripPhoto(id));
        book.refreshPhotoRecords();
        return stored;
    }
    /// The record as another device synced it: known here, its file not yet.
    void know(const PhotoRecord& record) {
        // ASSERT_TRUE works here because the function returns void. On failure it leaves this
        // helper only, not the calling test.
        ASSERT_TRUE(book.photoStore().upsert(record));
        book.refreshPhotoRecords();
    }
    /// The files in the photos folder but the index, hidden ones (unfinished downloads)
    /// included.
    std::set<std::string> files() const {
        std::set<std::string> out;
        // The photos folder must exist by now, as the iterator throws otherwise.
        for (const auto& entry : fs::directory_iterator(folder / "photos")) {
            if (entry.is_regular_file() && entry.path().filename() != "index.json") {
                out.insert(entry.path().filename().string());
            }
        }
        return out;
    }
    fs::path folder;
    TripBook book;
};

struct Rig : SyncRig {
    Rig() { fs::create_directories(dir.path() / "a"); }
    fs::path folder(const char* name) {
        fs::create_directories(dir.path() / name);
        return dir.path() / name;
    }
};

} // namespace

// Book a uploads its two files, and book b, which has only the records, fetches them. A further
// run finds both sides equal.
TEST(TripBookFiles, UploadsHereDownloadsThereMovesNothingTwice) {
    Rig rig;
    auto& client = rig.signedIn();
    Book a(rig.folder("a"));
    const auto first = a.add("p1", 120, '1');
    const auto second = a.add("p2", 80, '2');

    auto result = a.book.syncFiles(client);
    EXPECT_EQ(result.sent, 2);
    EXPECT_EQ(result.received, 0);
    EXPECT_EQ(rig.server.photo(SyncRig::email, "p1"), jpeg(120, '1'));
    ASSERT_TRUE(a.book.usage());
    // 120 and 80 bytes: the usage already includes what this run has just uploaded.
    EXPECT_EQ(a.book.usage()->usedBytes, 200);

    Book b(rig.folder("b"));
    b.know(first);
    b.know(second);
    result = b.book.syncFiles(client);
    EXPECT_EQ(result.sent, 0);
    EXPECT_EQ(result.received, 2);
    EXPECT_EQ(b.files(), (std::set<std::string>{"p1.jpg", "p2.jpg"}));
    EXPECT_EQ(b.book.photoStore().data(first), jpeg(120, '1'));
    ASSERT_TRUE(b.book.usage());
    EXPECT_EQ(b.book.usage()->count, 2);

    // Forgetting the earlier requests lets the count below cover the idle run alone. One request
    // remains, since a run has to ask the server for its list before it can know that nothing is
    // missing.
    rig.server.clearRequests();
    result = b.book.syncFiles(client);
    EXPECT_EQ(result.sent + result.received, 0);
    EXPECT_EQ(rig.server.requests().size(), 1u);
}

TEST(TripBookFiles, ServerIdsCompareIgnoringCase) {
    Rig rig;
    auto& client = rig.signedIn();
    Book a(rig.folder("a"));
    a.add("p1", 50);
    // The same photo under an upper-case id. A case-sensitive comparison would take p1 for missing
    // on the server and upload it again.
    rig.server.putPhoto(SyncRig::email, "P1", jpeg(50), "jpg");
    const auto result = a.book.syncFiles(client);
    EXPECT_EQ(result.sent, 0);
    EXPECT_EQ(rig.server.count("PUT", "/v1/photos/p1"), 0u);
}

TEST(TripBookFiles, PhotosThatDoNotSyncStayPut) {
    Rig rig;
    auto& client = rig.signedIn();
    Book a(rig.folder("a"));
    // A photo owned by a site is not uploaded, even though its file is here.
    auto site = tripPhoto("p-site", PhotoOwnerKind::site);
    a.book.photoStore().add(jpeg(40), site);
    auto heic = tripPhoto("p-heic");
    // The server does offer a file under this id, yet a record with the heic type is not
    // downloaded.
    heic.fileType = "heic";
    heic.bytes = 40;
    a.know(heic);
    rig.server.putPhoto(SyncRig::email, "p-heic", jpeg(40), "jpg");
    const auto result = a.book.syncFiles(client);
    EXPECT_EQ(result.sent + result.received, 0);
    EXPECT_EQ(a.files(), std::set<std::string>{"p-site.jpg"});
}

// A photo that is too large is skipped and the next one is tried, whereas a full quota ends the
// uploads of the run. Neither stops the downloads.
TEST(TripBookFiles, RefusalsOfUploads) {
    struct Case {
        const char* name;
        std::int64_t quotaBytes;
        std::int64_t maxPhotoBytes;
        int sent;
        bool quota;
        std::size_t tried;
    };
    // Three photos of 100, 200 and 100 bytes, sent in id order.
    const Case cases[] = {
        {"second too large", 10'000, 150, 2, false, 3},
        {"second over the quota", 250, 10'000, 1, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        auto& client = rig.signedIn();
        rig.server.setPhotoLimits(c.quotaBytes, c.maxPhotoBytes);
        // Gives the run one download beside the three uploads, four files in total.
        rig.server.putPhoto(SyncRig::email, "z-there", jpeg(10), "jpg");
        Book a(rig.folder("a"));
        a.add("p1", 100);
        a.add("p2", 200);
        a.add("p3", 100);
        PhotoRecord there = tripPhoto("z-there");
        there.bytes = 10;
        a.know(there);

        std::vector<std::pair<int, int>> moves;
        // The transfer is called directly to watch its progress. It returns its outcome, and
        // filesDone() then hands that to the book, which is where quotaError() gets its value.
        const auto run = TripBook::transferFiles(
            client, a.book.photoStore(), a.book.prefs(), {}, {},
            [&moves](int moved, int total) { moves.emplace_back(moved, total); });
        a.book.filesDone(run);
        const auto& result = run.result;
        EXPECT_EQ(result.sent, c.sent);
        // Every file counts once it is done with, refused or not: from none of four to four.
        ASSERT_FALSE(moves.empty());
        EXPECT_EQ(moves.front(), std::pair(0, 4));
        EXPECT_EQ(moves.back(), std::pair(4, 4));
        // Sorted pairs mean that the count of finished files never goes back.
        EXPECT_TRUE(std::is_sorted(moves.begin(), moves.end()));
        EXPECT_EQ(result.quota.has_value(), c.quota);
        EXPECT_EQ(a.book.quotaError().has_value(), c.quota);
        if (c.quota) {
            // The 10 bytes already on the server and the 100 of p1; the refused photo is not
            // counted.
            EXPECT_EQ(result.quota->usedBytes(), 110);
            EXPECT_EQ(result.quota->quotaBytes(), 250);
        }
        EXPECT_EQ(rig.server.requests("PUT", "/v1/photos/p1").size() +
                      rig.server.requests("PUT", "/v1/photos/p2").size() +
                      rig.server.requests("PUT", "/v1/photos/p3").size(),
                  c.tried);
        // Downloads go on after a refusal.
        EXPECT_EQ(result.received, 1);
        EXPECT_TRUE(a.files().contains("z-there.jpg"));
    }
}

TEST(TripBookFiles, QuotaErrorClearsOnlyAfterAnUpload) {
    Rig rig;
    auto& client = rig.signedIn();
    rig.server.setPhotoLimits(50, 10'000);
    Book a(rig.folder("a"));
    a.add("p1", 100);
    a.book.syncFiles(client);
    ASSERT_TRUE(a.book.quotaError());

    rig.server.setPhotoLimits(10'000, 10'000);
    // The photo reaches the server by another way, so the next run has nothing to upload. Although
    // there is room again, no upload has proved it, and the error stays.
    rig.server.putPhoto(SyncRig::email, "p1", jpeg(100), "jpg");
    a.book.syncFiles(client);
    EXPECT_TRUE(a.book.quotaError()) << "nothing was uploaded";

    // A successful upload is what clears the error.
    a.add("p2", 100);
    a.book.syncFiles(client);
    EXPECT_FALSE(a.book.quotaError());
}

TEST(TripBookFiles, OversizedDownloadIsDroppedAndTheRunGoesOn) {
    Rig rig;
    auto& client = rig.signedIn();
    // One byte more than 10 MiB.
    rig.server.putPhoto(SyncRig::email, "p-big", jpeg(10'485'761), "jpg");
    rig.server.putPhoto(SyncRig::email, "p-fine", jpeg(30), "jpg");
    rig.server.putPhoto(SyncRig::email, "p-text", "not a photo", "jpg");
    Book a(rig.folder("a"));
    for (const char* id : {"p-big", "p-fine", "p-text"}) {
        auto record = tripPhoto(id);
        // Every record claims 30 bytes, so the oversized file cannot be recognised from its
        // record.
        record.bytes = 30;
        a.know(record);
    }
    const auto result = a.book.syncFiles(client);
    EXPECT_EQ(result.received, 1);
    // Neither the oversized file nor the one that is no picture leaves anything behind, not even a
    // hidden partial download.
    EXPECT_EQ(a.files(), std::set<std::string>{"p-fine.jpg"});
}

TEST(TripBookFiles, FailedDownloadEndsTheRunAndKeepsLocalFiles) {
    Rig rig;
    auto& client = rig.signedIn();
    rig.server.putPhoto(SyncRig::email, "p-missing", jpeg(30), "jpg");
    Book a(rig.folder("a"));
    a.add("p-here", 40);
    // Present on both sides, so p-here needs no transfer and the scripted failure of p-missing is
    // what ends the run.
    rig.server.putPhoto(SyncRig::email, "p-here", jpeg(40), "jpg");
    auto missing = tripPhoto("p-missing");
    missing.bytes = 30;
    a.know(missing);
    rig.server.script("GET", "/v1/photos/p-missing/file", {500, R"({"detail":"boom"})"});

    // Unlike an unusable file, which is dropped, a server error during a download is passed on to
    // the caller.
    EXPECT_THROW(a.book.syncFiles(client), std::exception);
    EXPECT_EQ(a.files(), std::set<std::string>{"p-here.jpg"});
    EXPECT_EQ(a.book.photoStore().data(*a.book.photoStore().record("p-here")), jpeg(40));
}

TEST(TripBookFiles, FailedListingTransfersNothing) {
    Rig rig;
    auto& client = rig.signedIn();
    Book a(rig.folder("a"));
    a.add("p1", 40);
    // The list comes first and decides what to move. If it fails, p1 must not be uploaded on the
    // assumption that the server lacks it, and the usage stays unknown.
    rig.server.script("GET", "/v1/photos", {500, R"({"detail":"boom"})"});
    EXPECT_THROW(a.book.syncFiles(client), std::exception);
    EXPECT_EQ(rig.server.count("PUT", "/v1/photos/p1"), 0u);
    EXPECT_FALSE(a.book.usage());
}

} // namespace ostrakel_tests::trip_book_files_test_cpp
