// The private photo store: size and type limits, hostile ids, changes undone when the index
// cannot be saved, ordering, removal and the one-time copy of site photos.
#include "ostrakel/photos/private_photo_store.hpp"

#include "ostrakel/photos/photo_policy.hpp"
#include "ostrakel/store/file_store_error.hpp"

#include "../../support/temp_dir.hpp"
#include "photo_fixtures.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <thread>

namespace ostrakel_tests::private_photo_store_test_cpp {

namespace {

using namespace ostrakel;
using ostrakel::tests::TempDir;
namespace fs = std::filesystem;

/// A JPEG of exactly `size` bytes: a real picture padded with a comment before its end.
std::string jpegOfSize(std::size_t size) {
    std::string jpeg = tests::makeJpeg(8, 8);
    // Growing appends NUL bytes after the encoded picture, so the leading bytes that mark it as a
    // JPEG stay intact. A size below the encoded length would cut the picture instead.
    jpeg.resize(size, '\0');
    return jpeg;
}

const std::string& smallJpeg() {
    // Encoded once and shared, so tests can compare stored bytes with the very string they passed
    // in.
    static const std::string jpeg = tests::makeJpeg(8, 8);
    return jpeg;
}

const std::string& smallPng() {
    static const std::string png = tests::makePng(4, 4, false);
    return png;
}

// Leaves type, byte count and checksum unset, because add works these out from the bytes. Records
// passed straight to upsert keep the defaults unless the test sets them.
PhotoRecord templ(std::string id, PhotoOwnerKind kind = PhotoOwnerKind::trip,
                  std::string owner = "trip-1", std::int64_t addedAt = 1000) {
    PhotoRecord r;
    r.id = std::move(id);
    r.ownerKind = kind;
    r.ownerId = std::move(owner);
    r.addedAt = addedAt;
    return r;
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators copy raw bytes without skipping whitespace. A file that cannot be
    // opened reads as an empty string.
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no defined order, so the names are sorted to give a stable result.
    std::sort(names.begin(), names.end());
    return names;
}

mode_t modeOf(const fs::path& path) {
    // Zeroed first, so a failed stat yields mode 0 and fails the caller's comparison instead of
    // reading garbage.
    struct stat info {};
    ::stat(path.c_str(), &info);
    // The mask drops the file type bits and leaves the permission bits.
    return info.st_mode & 0777;
}

TEST(PrivatePhotoStore, AddsAtTheSizeLimitAndRefusesOneByteMore) {
    TempDir dir;
    PrivatePhotoStore store(dir.path() / "photos");
    // 10 * 1024 * 1024 bytes, the largest size add takes.
    const auto stored = store.add(jpegOfSize(10'485'760), templ("a"));
    EXPECT_EQ(stored.bytes, 10'485'760);
    EXPECT_EQ(stored.fileType, "jpg");
    EXPECT_EQ(stored.sha256, PhotoPolicy::sha256(jpegOfSize(10'485'760)));
    // Lookup ignores case: the photo was added as "a".
    EXPECT_TRUE(store.hasFile("A"));
    // Only the owner may enter the folder or read and write the photo and the index.
    EXPECT_EQ(modeOf(dir.path() / "photos"), 0700u);
    EXPECT_EQ(modeOf(dir.path() / "photos" / "a.jpg"), 0600u);
    EXPECT_EQ(modeOf(dir.path() / "photos" / "index.json"), 0600u);

    const std::string over = jpegOfSize(10'485'761);
    try {
        store.add(over, templ("b"));
        // Reached only if add did not throw; FAIL then leaves the test at once.
        FAIL();
    } catch (const PhotoError& e) {
        EXPECT_EQ(e.kind(), PhotoError::Kind::tooLarge);
    }
    auto original = templ("b");
    // The same oversized bytes give a different error kind once the record is marked as an
    // original.
    original.original = true;
    try {
        store.add(over, original);
        FAIL();
    } catch (const PhotoError& e) {
        EXPECT_EQ(e.kind(), PhotoError::Kind::originalTooLarge);
    }
    EXPECT_EQ(store.all().size(), 1u);
}

TEST(PrivatePhotoStore, RefusesWhatCannotBeStoredBeforeWritingAnything) {
    TempDir dir;
    const fs::path folder = dir.path() / "photos";
    PrivatePhotoStore store(folder);
    // The explicit length is needed because the text starts with NUL, where a plain C string would
    // end. The literal is split after \x18 because the hex escape would otherwise swallow the
    // following "f" as another digit.
    const std::string heic = std::string("\0\0\0\x18"
                                         "ftypheic\0\0\0\0",
                                         16);
    auto longCaption = templ("c");
    longCaption.caption = std::string(501, 'x');
    struct Case {
        const char* name;
        std::string bytes;
        PhotoRecord record;
        PhotoError::Kind kind;
    };
    // Bad content, an overlong caption and a missing owner share one error kind, while ids unfit
    // as file names have their own. The name of each case is printed on failure, since all run in
    // one loop.
    const std::vector<Case> cases{
        {"heic", heic, templ("h"), PhotoError::Kind::unsupportedType},
        {"gif", "GIF89a....", templ("g"), PhotoError::Kind::unsupportedType},
        {"long caption", smallJpeg(), longCaption, PhotoError::Kind::unsupportedType},
        {"no owner", smallJpeg(), templ("o", PhotoOwnerKind::trip, ""),
         PhotoError::Kind::unsupportedType},
        {"parent path", smallJpeg(), templ("../../x"), PhotoError::Kind::invalidId},
        {"absolute path", smallJpeg(), templ("/tmp/x"), PhotoError::Kind::invalidId},
        {"hidden name", smallJpeg(), templ(".index"), PhotoError::Kind::invalidId},
        {"separator", smallJpeg(), templ("a/b"), PhotoError::Kind::invalidId},
        {"too long", smallJpeg(), templ(std::string(65, 'a')), PhotoError::Kind::invalidId},
    };
    for (const auto& c : cases) {
        try {
            store.add(c.bytes, c.record);
            ADD_FAILURE() << c.name;
        } catch (const PhotoError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.name;
            EXPECT_FALSE(e.localizedDescription().empty());
        }
    }
    EXPECT_TRUE(store.all().empty());
    // These are places an unchecked id could reach. Joining an absolute path such as "/tmp/x" to a
    // folder discards the folder, and "../../x" climbs two levels.
    EXPECT_FALSE(fs::exists(dir.path() / "x.jpg"));
    EXPECT_FALSE(fs::exists(fs::temp_directory_path() / "x.jpg"));
    // Not even an empty index may appear, as every add was refused before the first write.
    EXPECT_FALSE(fs::exists(folder / "index.json"));
}

TEST(PrivatePhotoStore, HostileIdsFromSyncNeverNameAFile) {
    TempDir dir;
    // Two levels deep on purpose: from here "../../victim" plus ".jpg" resolves to the real
    // victim.jpg in the temporary directory, so an escape would hit an existing file.
    const fs::path folder = dir.path() / "a" / "photos";
    PrivatePhotoStore store(folder);
    dir.write("victim.jpg", "keep me");
    for (const std::string id : {"../../victim", "..", "x/../../victim", "\\..\\victim"}) {
        auto record = templ(id);
        record.bytes = 7;
        EXPECT_FALSE(record.isValid()) << id;
        // Synced input is turned down with a false or empty result, whereas add throws for a bad
        // id.
        EXPECT_FALSE(store.upsert(record)) << id;
        EXPECT_FALSE(store.putFile(id, smallJpeg())) << id;
        EXPECT_FALSE(store.url(record)) << id;
        EXPECT_FALSE(store.data(record)) << id;
        // Must return quietly for an id no record has; the victim's content is checked after the
        // loop.
        store.remove(id);
    }
    EXPECT_EQ(readAll(dir.path() / "victim.jpg"), "keep me");
    EXPECT_TRUE(store.all().empty());

    // A hostile record planted in the index file is held, never loaded.
    std::ofstream(folder / "index.json")
        << R"([{"id":"../../victim","ownerId":"t","fileType":"jpg"},)"
        << R"({"id":"good","ownerId":"t","fileType":"jpg"}])";
    // Opening the folder again reads the planted index. One bad record must not cost the good one
    // beside it, and issues reports that something was held back.
    PrivatePhotoStore reloaded(folder);
    ASSERT_EQ(reloaded.all().size(), 1u);
    EXPECT_EQ(reloaded.all()[0].id, "good");
    EXPECT_FALSE(reloaded.issues().empty());
    reloaded.remove("../../victim");
    // Wiping clears the loaded records and must not follow the held record's path.
    reloaded.wipe();
    EXPECT_EQ(readAll(dir.path() / "victim.jpg"), "keep me");
    // The held record is written back with the file.
    EXPECT_NE(readAll(folder / "index.json").find("../../victim"), std::string::npos);
}

TEST(PrivatePhotoStore, ReAddingAnIdReplacesItsRecordAndFile) {
    TempDir dir;
    const fs::path folder = dir.path() / "photos";
    PrivatePhotoStore store(folder);
    store.add(smallPng(), templ("x"));
    store.add(smallJpeg(), templ("y"));
    // Differs from the first id only in case, so it counts as the same photo. The replacement
    // moves to the end of the list, giving y, then X.
    auto again = templ("X");
    again.caption = "second";
    store.add(tests::makeJpeg(9, 9), again);
    const auto all = store.all();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].id, "y");
    EXPECT_EQ(all[1].caption, "second");
    // The file name uses the lower-case id although the record was re-added as "X".
    EXPECT_EQ(readAll(folder / "x.jpg"), tests::makeJpeg(9, 9));
    // The old record's file under the other type is left alone.
    EXPECT_TRUE(fs::exists(folder / "x.png"));

    PrivatePhotoStore reloaded(folder);
    // Order, captions and id spelling all survive the round trip through the index.
    EXPECT_EQ(reloaded.all(), all);
}

TEST(PrivatePhotoStore, AFailedIndexSaveUndoesTheAddAndLeavesNoOrphan) {
    TempDir dir;
    const fs::path folder = dir.path() / "photos";
    PrivatePhotoStore store(folder);
    // This add succeeds and writes the index, which the next step swaps for a folder.
    store.add(smallJpeg(), templ("kept"));
    // The index cannot be replaced while its name is taken by a folder.
    fs::remove(folder / "index.json");
    fs::create_directory(folder / "index.json");
    // The child makes the folder non-empty, so it can be neither replaced by a file nor removed by
    // a plain delete.
    fs::create_directory(folder / "index.json" / "inside");

    // The photo file and the index are two separate writes. When the second fails, the first has
    // to be taken back, or new.png would lie there with no record.
    EXPECT_THROW(store.add(smallPng(), templ("new")), FileStoreError);
    EXPECT_FALSE(fs::exists(folder / "new.png"));
    ASSERT_EQ(store.all().size(), 1u);

    // Re-adding an existing id gives the old bytes back.
    EXPECT_THROW(store.add(tests::makeJpeg(9, 9), templ("kept")), FileStoreError);
    EXPECT_EQ(readAll(folder / "kept.jpg"), smallJpeg());
    // The record in memory is rolled back too: its checksum again matches the restored 8 by 8
    // picture, not the 9 by 9 one.
    EXPECT_EQ(store.all()[0].sha256, PhotoPolicy::sha256(smallJpeg()));

    auto edited = store.all()[0];
    edited.caption = "edited";
    EXPECT_THROW(store.upsert(edited), FileStoreError);
    // The edit must not linger in memory when it did not reach the disk, or the two would disagree
    // until the next load.
    EXPECT_EQ(store.all()[0].caption, "");
    // Removal follows the same rule: if the index cannot be saved, the record stays listed.
    EXPECT_THROW(store.remove("kept"), FileStoreError);
    ASSERT_EQ(store.all().size(), 1u);
    for (const auto& name : filesIn(folder)) {
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
        EXPECT_NE(name[0], '.') << name; // no temporary file left
    }
}

TEST(PrivatePhotoStore, AFileThatCannotBeDeletedKeepsItsRecord) {
    TempDir dir;
    const fs::path folder = dir.path() / "photos";
    PrivatePhotoStore store(folder);
    store.add(smallJpeg(), templ("stuck"));
    fs::remove(folder / "stuck.jpg");
    // A non-empty folder under the photo's name makes the delete itself fail, while the index
    // remains writable.
    fs::create_directories(folder / "stuck.jpg" / "child");
    EXPECT_THROW(store.remove("stuck"), FileStoreError);
    // Keeping the record means the leftover still has an entry and removal can be tried again. The
    // same holds for wipe below.
    EXPECT_TRUE(store.record("stuck"));
    EXPECT_THROW(store.wipe(), FileStoreError);
    EXPECT_TRUE(store.record("stuck"));
}

TEST(PrivatePhotoStore, UpsertPutFileAndTypeChanges) {
    TempDir dir;
    const fs::path folder = dir.path() / "photos";
    PrivatePhotoStore store(folder);
    auto synced = templ("s1");
    synced.bytes = static_cast<std::int64_t>(smallJpeg().size());
    // A record may arrive before its file: upsert stores the description alone, and hasFile stays
    // false until putFile delivers the bytes.
    EXPECT_TRUE(store.upsert(synced));
    EXPECT_FALSE(store.hasFile("s1"));
    // Bytes are accepted only for an id that already has a record.
    EXPECT_FALSE(store.putFile("unknown", smallJpeg()));
    EXPECT_FALSE(store.putFile("s1", smallPng())); // not the record's type
    EXPECT_FALSE(fs::exists(folder / "s1.png"));
    // Too many bytes return false here, where add throws.
    EXPECT_FALSE(store.putFile("s1", jpegOfSize(10'485'761)));
    EXPECT_FALSE(store.hasFile("s1"));
    EXPECT_TRUE(store.putFile("S1", smallJpeg()));
    EXPECT_TRUE(store.hasFile("s1"));
    EXPECT_EQ(store.data(synced), smallJpeg());

    auto invalid = synced;
    invalid.caption = std::string(501, 'x');
    EXPECT_FALSE(store.upsert(invalid));
    // The refused upsert leaves the earlier record exactly as it was.
    EXPECT_EQ(store.all(), std::vector<PhotoRecord>{synced});

    auto png = synced;
    png.fileType = "png";
    EXPECT_TRUE(store.update(png));
    // Changing the type through update deletes the file of the old type, unlike re-adding with
    // add, which leaves it in place.
    EXPECT_FALSE(fs::exists(folder / "s1.jpg"));
    // The record now expects s1.png, so it has no file until matching bytes arrive.
    EXPECT_FALSE(store.hasFile("s1"));
    EXPECT_TRUE(store.putFile("s1", smallPng()));
    EXPECT_TRUE(store.hasFile("s1"));
}

TEST(PrivatePhotoStore, PhotosOfAnOwnerOldestFirstThenByIdUnits) {
    TempDir dir;
    PrivatePhotoStore store(dir.path() / "photos");
    // Owner ids are compared without case: "D1" and "d1" are one owner, both when stored and when
    // queried.
    store.upsert(templ("b2", PhotoOwnerKind::dive, "D1", 2000));
    store.upsert(templ("a1", PhotoOwnerKind::dive, "d1", 1000));
    store.upsert(templ("c", PhotoOwnerKind::dive, "d1", 1000));
    store.upsert(templ("B", PhotoOwnerKind::dive, "d1", 1000));
    // The oldest of all, yet absent from the result, because the owner kind must match as well as
    // the id.
    store.upsert(templ("zz", PhotoOwnerKind::trip, "d1", 1));
    std::vector<std::string> ids;
    for (const auto& r : store.photos(PhotoOwnerKind::dive, "D1")) {
        ids.push_back(r.id);
    }
    // Time decides first, which puts b2 last at 2000. The three at 1000 follow by code unit, where
    // capital "B" (0x42) precedes "a" (0x61) and "c" (0x63).
    EXPECT_EQ(ids, (std::vector<std::string>{"B", "a1", "c", "b2"}));
    EXPECT_EQ(store.record("b")->id, "B");
    EXPECT_FALSE(store.record("nope"));
}

TEST(PrivatePhotoStore, RemovingByIdOwnerAndEverything) {
    TempDir dir;
    const fs::path folder = dir.path() / "photos";
    PrivatePhotoStore store(folder);
    store.add(smallJpeg(), templ("d1", PhotoOwnerKind::dive, "X"));
    store.add(smallJpeg(), templ("d2", PhotoOwnerKind::dive, "y"));
    store.add(smallJpeg(), templ("t1", PhotoOwnerKind::trip, "x"));
    store.add(smallJpeg(), templ("s1", PhotoOwnerKind::site, "x"));
    const auto before = fs::last_write_time(folder / "index.json");
    store.remove("unknown");
    // Removing an unknown id must not rewrite the index, so its modification time stays the same.
    EXPECT_EQ(fs::last_write_time(folder / "index.json"), before);

    // Only dives go, although the trip and site photos have an owner "x" too. The removed ids are
    // returned.
    EXPECT_EQ(store.removeOwners(PhotoOwnerKind::dive, {"x", "Y"}),
              (std::vector<std::string>{"d1", "d2"}));
    EXPECT_FALSE(fs::exists(folder / "d1.jpg"));
    EXPECT_EQ(store.all().size(), 2u);
    store.remove("T1");
    EXPECT_FALSE(fs::exists(folder / "t1.jpg"));
    store.wipe();
    EXPECT_TRUE(store.all().empty());
    // Wiping leaves an empty JSON array on disk rather than deleting the index.
    EXPECT_EQ(readAll(folder / "index.json"), "[]");
    EXPECT_FALSE(fs::exists(folder / "s1.jpg"));
    PrivatePhotoStore empty(dir.path() / "other");
    empty.wipe();
    // With nothing to wipe, no index is created.
    EXPECT_FALSE(fs::exists(dir.path() / "other" / "index.json"));
}

TEST(PrivatePhotoStore, ConcurrentAddsAllReachTheIndex) {
    TempDir dir;
    const fs::path folder = dir.path() / "photos";
    {
        PrivatePhotoStore store(folder);
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            // The counter is captured by value because the loop keeps changing it; the store is
            // shared by reference and outlives the threads, which are joined below.
            threads.emplace_back([&store, t] {
                for (int i = 0; i < 10; ++i) {
                    // Ids run from p0-0 to p3-9, so 4 threads with 10 adds each give 40 distinct
                    // records. An add that lost another thread's update would leave fewer in the
                    // index.
                    store.add(smallJpeg(),
                              templ("p" + std::to_string(t) + "-" + std::to_string(i)));
                }
            });
        }
        for (auto& thread : threads) {
            thread.join();
        }
    }
    // Reads from disk after the first store is gone, so the count proves what was saved, not what
    // was in memory.
    PrivatePhotoStore reloaded(folder);
    EXPECT_EQ(reloaded.all().size(), 40u);
    for (const auto& r : reloaded.all()) {
        EXPECT_TRUE(reloaded.hasFile(r.id)) << r.id;
    }
}

TEST(PrivatePhotoStore, CopiesSitePhotosOnce) {
    TempDir dir;
    const fs::path folder = dir.path() / "photos";
    const fs::path sites = dir.path() / "sites";
    fs::create_directories(sites);
    const std::string heic = std::string("\0\0\0\x18"
                                         "ftypheic\0\0\0\0",
                                         16);
    std::ofstream(sites / "one.jpg", std::ios::binary) << smallJpeg();
    // The same bytes that add refuses for an ordinary record are accepted by the copy.
    std::ofstream(sites / "two.heic", std::ios::binary) << heic;
    std::ofstream(sites / "three.txt") << "not a photo";
    std::ofstream(dir.path() / "outside.jpg", std::ios::binary) << smallJpeg();

    const auto id = [](int n) {
        // The digit completes the last group of the UUID, so n must be a single digit; otherwise
        // parse has no value to dereference.
        return *Uuid::parse("00000000-0000-4000-8000-00000000000" + std::to_string(n));
    };
    const Uuid site = *Uuid::parse("AAAAAAAA-0000-4000-8000-000000000001");
    // Only the first two are copied. The third is not a picture, the fourth has no file, the fifth
    // points outside the folder and the sixth is already in the store.
    std::vector<SitePhoto> index{
        {id(1), site, "one.jpg", Date::fromSecondsSince1970(1000.25)},
        {id(2), site, "two.heic", Date::fromSecondsSince1970(2000)},
        {id(3), site, "three.txt", Date::fromSecondsSince1970(3000)},
        {id(4), site, "missing.jpg", Date::fromSecondsSince1970(4000)},
        {id(5), site, "../outside.jpg", Date::fromSecondsSince1970(5000)},
        {id(6), site, "one.jpg", Date::fromSecondsSince1970(6000)},
    };
    PrivatePhotoStore store(folder);
    // Takes id 6 beforehand as a trip photo, to show below that the copy does not overwrite an
    // existing record.
    store.add(smallJpeg(), templ(id(6).lowercaseText()));
    int calls = 0;
    const auto source = [&] {
        // Counts how often the site index is asked for, which shows whether the second run did any
        // work.
        ++calls;
        return index;
    };
    EXPECT_EQ(store.copySitePhotos(sites, source), 2u);
    const auto one = store.record(id(1).text());
    ASSERT_TRUE(one);
    EXPECT_EQ(one->ownerKind, PhotoOwnerKind::site);
    EXPECT_EQ(one->ownerId, site.lowercaseText());
    // Seconds become whole milliseconds: 1000.25 s is 1,000,250.
    EXPECT_EQ(one->addedAt, 1'000'250);
    EXPECT_TRUE(one->original);
    EXPECT_EQ(store.record(id(2).text())->fileType, "heic");
    EXPECT_TRUE(store.hasFile(id(2).text()));
    EXPECT_FALSE(store.record(id(5).text()));
    EXPECT_EQ(store.record(id(6).text())->ownerKind, PhotoOwnerKind::trip);
    // This marker file is what makes the copy a one-time step.
    EXPECT_EQ(readAll(folder / "sitephotos-copied"), "1.6.2\n");
    // The photos are copied, not moved, so the source file is still there.
    EXPECT_EQ(readAll(sites / "one.jpg"), smallJpeg());

    // With the marker in place, the second call returns 0 without asking the source again.
    EXPECT_EQ(store.copySitePhotos(sites, source), 0u);
    EXPECT_EQ(calls, 1);

    PrivatePhotoStore fresh(dir.path() / "fresh");
    EXPECT_EQ(fresh.copySitePhotos(sites, [] { return std::vector<SitePhoto>{}; }), 0u);
    // A run that found no photos also counts as done and leaves the marker.
    EXPECT_TRUE(fs::exists(dir.path() / "fresh" / "sitephotos-copied"));
}

} // namespace

} // namespace ostrakel_tests::private_photo_store_test_cpp
