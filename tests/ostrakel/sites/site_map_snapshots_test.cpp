// Stored map pictures of sites: the record's JSON, the store's index and files, the refresh
// rule, removal and pruning, thumbnails, and an index file it did not write.
#include "ostrakel/places/dive_sites.hpp"
#include "ostrakel/sites/site_map_snapshots.hpp"
#include "ostrakel/util/atomic_file.hpp"
#include "ostrakel/util/json_reader.hpp"

#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <fstream>
#include <string>

namespace ostrakel::tests::site_map_snapshots_test_cpp {
namespace {

namespace fs = std::filesystem;
using tests::TempDir;

// Seconds counted from 2001. The tests derive record times from this fixed moment and pass it as
// the current time where age matters, so results do not depend on the clock.
const Date takenBase{800'000'000};

// Three bytes per pixel, all of one grey: the default 16 by 10 picture fills 480 bytes before
// encoding. The size of rgb has to match width and height.
std::string smallJpeg(std::int64_t width = 16, std::int64_t height = 10) {
    ImageCodec::Picture picture{width, height, {}};
    picture.rgb.assign(static_cast<std::size_t>(width * height * 3), 90);
    return ImageCodec::encodeJpeg(picture, 82);
}

// The id is left to DiveSite itself, and the tests rely on two sites made here having different
// ids.
DiveSite snapshotSite(double latitude, double longitude) {
    DiveSite site;
    site.latitude = latitude;
    site.longitude = longitude;
    return site;
}

/// The point `metres` north of (latitude, longitude).
double northOf(double latitude, double metres) {
    // Metres become kilometres, then an angle in radians by dividing by the Earth's mean radius of
    // 6371.0088 km, then degrees. For 49 m that is about 0.00044 degrees.
    return latitude + metres / 1000.0 / (12'742.0176 / 2) * 180.0 / 3.14159265358979323846;
}

// Because info starts zeroed, a path that cannot be examined yields 0 and fails the comparison
// with 0700 or 0600. The mask drops the file type bits that st_mode also holds.
int permissions(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return static_cast<int>(info.st_mode & 0777);
}

// Style texts match exactly, with no case folding or trimming. File names put the id in upper case
// whatever case it was parsed from, so one site and style always lead to the same file.
TEST(SiteMapSnapshot, StyleTextsAndFileName) {
    EXPECT_EQ(siteMapStyle("standard"), SiteMapStyle::standard);
    EXPECT_EQ(siteMapStyle("satellite"), SiteMapStyle::satellite);
    for (const char* other : {"", "Standard", "hybrid", "satellite "}) {
        EXPECT_FALSE(siteMapStyle(other)) << other;
    }
    const auto id = *Uuid::parse("0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d");
    EXPECT_EQ(SiteMapSnapshotStore::fileName(id, SiteMapStyle::satellite),
              "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D-satellite.jpg");
    const auto record =
        SiteMapSnapshot::make(id, SiteMapStyle::standard, takenBase, 1, 2, 3000, 42);
    EXPECT_EQ(record.fileName, "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D-standard.jpg");
}

// The quarter second in the time shows that fractions survive the round trip.
TEST(SiteMapSnapshot, JsonReadsBackAndRequiresEveryKey) {
    const auto record =
        SiteMapSnapshot::make(Uuid::random(), SiteMapStyle::satellite,
                              Date{takenBase.secondsSince2001 + 0.25}, -8.5, 115.25, 3000, 12'345);
    const auto json = toJson(record);
    EXPECT_EQ(json.at("siteID"), record.siteID.text());
    EXPECT_EQ(json.at("takenAt").get<double>(), takenBase.secondsSince2001 + 0.25);
    EXPECT_EQ(siteMapSnapshotFromJson(json), record);

    auto renamed = json;
    renamed["fileName"] = "other.jpg"; // taken as read
    EXPECT_EQ(siteMapSnapshotFromJson(renamed).fileName, "other.jpg");

    for (const char* key : {"siteID", "style", "fileName", "takenAt", "latitude", "longitude",
                            "spanMeters", "bytes"}) {
        auto missing = json;
        missing.erase(key);
        EXPECT_THROW(siteMapSnapshotFromJson(missing), JsonReadError) << key;
        // An array is the wrong type for every one of these keys, so one replacement value serves
        // them all.
        auto wrong = json;
        wrong[key] = nlohmann::json::array();
        EXPECT_THROW(siteMapSnapshotFromJson(wrong), JsonReadError) << key;
    }
    auto badStyle = json;
    badStyle["style"] = "hybrid";
    EXPECT_THROW(siteMapSnapshotFromJson(badStyle), JsonReadError);
    auto badId = json;
    badId["siteID"] = "not-a-uuid";
    EXPECT_THROW(siteMapSnapshotFromJson(badId), JsonReadError);
    // The byte count must be a whole number; 1.5 is refused, not truncated.
    auto fraction = json;
    fraction["bytes"] = 1.5;
    EXPECT_THROW(siteMapSnapshotFromJson(fraction), JsonReadError);
}

// A record is refreshed when there is none, when the site has moved too far (49 m is still near
// enough, 51 m is not) or when it is more than 365 * 86,400 = 31,536,000 seconds old. Exactly that
// age still counts as fresh, and a different style or span is no reason to refresh.
TEST(SiteMapSnapshotStore, RefreshRule) {
    const DiveSite site = snapshotSite(10, 20);
    // Builds a record centred metresAway north of the site and taken ageSeconds before takenBase,
    // which is later passed as the current time.
    const auto taken = [&](double metresAway, double ageSeconds, SiteMapStyle style, double span) {
        return std::optional(SiteMapSnapshot::make(site.id, style,
                                                   Date{takenBase.secondsSince2001 - ageSeconds},
                                                   northOf(10, metresAway), 20, span, 1));
    };
    struct Case {
        const char* name;
        std::optional<SiteMapSnapshot> record;
        bool refresh;
    };
    const Case cases[] = {
        {"no record", std::nullopt, true},
        {"49 m, 364 days", taken(49, 364 * 86'400.0, SiteMapStyle::standard, 3000), false},
        {"51 m", taken(51, 0, SiteMapStyle::standard, 3000), true},
        {"just past a year", taken(0, 31'536'001, SiteMapStyle::standard, 3000), true},
        {"exactly a year", taken(0, 31'536'000, SiteMapStyle::standard, 3000), false},
        {"other span and style", taken(10, 86'400, SiteMapStyle::satellite, 500), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SiteMapSnapshotStore::needsRefresh(c.record, site, takenBase), c.refresh)
            << c.name;
    }
    // The record is brand new and made for the original position, so only the NaN latitude can
    // call for a refresh. A NaN distance compares false with any limit, so a bare "greater than"
    // test would report the picture as current.
    DiveSite lost = site;
    lost.latitude = std::nan("");
    EXPECT_TRUE(SiteMapSnapshotStore::needsRefresh(taken(0, 0, SiteMapStyle::standard, 3000), lost,
                                                   takenBase));
}

// The index holds one record per site and style. The saves run a standard, b standard, a
// satellite, then a standard again, which drops the first record and leaves the order b standard,
// a satellite, a standard.
TEST(SiteMapSnapshotStore, SaveReplacesOnePairAndKeepsOrder) {
    TempDir dir;
    const fs::path folder = dir.path() / "sitemaps" / "snapshots";
    SiteMapSnapshotStore store(folder);
    EXPECT_FALSE(fs::exists(folder)); // nothing is made before the first write
    const DiveSite a = snapshotSite(1, 2);
    const DiveSite b = snapshotSite(3, 4);
    const std::string first = smallJpeg();
    store.save(first, a, SiteMapStyle::standard, 3000, takenBase);
    store.save(smallJpeg(), b, SiteMapStyle::standard, 3000, takenBase);
    store.save(smallJpeg(), a, SiteMapStyle::satellite, 3000, takenBase);
    const std::string second = smallJpeg(32, 20);
    const auto replaced =
        store.save(second, a, SiteMapStyle::standard, 3000, Date{takenBase.secondsSince2001 + 5});

    const auto all = store.all();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all.back(), replaced); // the replaced pair moved to the end
    EXPECT_EQ(all[0].siteID, b.id);
    EXPECT_EQ(AtomicFile::read(store.url(replaced), 1 << 20), second);
    // The sum counts the replacement and the two untouched records; the bytes of the replaced
    // picture no longer appear in it.
    EXPECT_EQ(store.totalBytes(),
              static_cast<std::int64_t>(second.size() + all[0].bytes + all[1].bytes));

    // The records of one site come back with standard first, although its satellite record now
    // stands earlier in all().
    const auto ofA = store.snapshots(a.id);
    ASSERT_EQ(ofA.size(), 2u);
    EXPECT_EQ(ofA[0].style, SiteMapStyle::standard);
    EXPECT_EQ(ofA[1].style, SiteMapStyle::satellite);
    EXPECT_EQ(store.snapshot(a.id, SiteMapStyle::satellite), ofA[1]);
    EXPECT_FALSE(store.snapshot(b.id, SiteMapStyle::satellite));

    // The folder and everything written into it are open to the owner alone, whatever the umask of
    // the process.
    EXPECT_EQ(permissions(folder), 0700);
    EXPECT_EQ(permissions(folder / "index.json"), 0600);
    EXPECT_EQ(permissions(store.url(replaced)), 0600);

    // A second store on the same folder has only the index file to go by, so equality shows that
    // records and order both reach the disk.
    const SiteMapSnapshotStore again(folder);
    EXPECT_EQ(again.all(), all);
}

TEST(SiteMapSnapshotStore, RemovePruneAndClear) {
    TempDir dir;
    SiteMapSnapshotStore store(dir.path());
    const DiveSite a = snapshotSite(1, 2);
    const DiveSite b = snapshotSite(3, 4);
    const auto ra = store.save(smallJpeg(), a, SiteMapStyle::standard, 3000, takenBase);
    const auto rb = store.save(smallJpeg(), b, SiteMapStyle::standard, 3000, takenBase);
    // A file placed in the folder without a record, to be looked for again after pruning and
    // clearing.
    std::ofstream(dir.path() / "stranger.jpg") << "not ours";

    store.prune({});
    EXPECT_EQ(store.all().size(), 2u); // an empty keep set removes nothing
    store.prune({a.id});
    EXPECT_EQ(store.all(), std::vector{ra});
    EXPECT_FALSE(fs::exists(store.url(rb)));
    // A keep set that is not empty but matches no site removes every record and its picture, in
    // contrast to the empty set above.
    store.prune({Uuid::random()});
    EXPECT_TRUE(store.all().empty());
    EXPECT_FALSE(fs::exists(store.url(ra)));

    store.save(smallJpeg(), a, SiteMapStyle::satellite, 3000, takenBase);
    store.remove(b.id); // nothing of b: nothing changes
    EXPECT_EQ(store.all().size(), 1u);
    // Clearing has to reach the index file too, or the fresh store opened below would list the old
    // records again.
    store.clear();
    EXPECT_TRUE(store.all().empty());
    EXPECT_TRUE(SiteMapSnapshotStore(dir.path()).all().empty());
    EXPECT_TRUE(fs::exists(dir.path() / "stranger.jpg")); // files no record names stay
}

// Each case overwrites index.json behind the store's back and opens a new store, because the index
// is read at construction. The writer is kept only to create the pictures and to give their paths.
TEST(SiteMapSnapshotStore, IndexItDidNotWrite) {
    TempDir dir;
    SiteMapSnapshotStore writer(dir.path());
    const DiveSite a = snapshotSite(1, 2);
    const DiveSite b = snapshotSite(3, 4);
    const auto ra = writer.save(smallJpeg(), a, SiteMapStyle::standard, 3000, takenBase);
    const auto rb = writer.save(smallJpeg(), b, SiteMapStyle::standard, 3000, takenBase);
    const fs::path index = dir.path() / "index.json";
    // The valid text is kept so that later cases can start from it again after the file has been
    // spoiled.
    const std::string good = *AtomicFile::read(index, 1 << 20);

    // One record without a key: the whole index reads as empty and the file is left alone.
    auto json = nlohmann::json::parse(good);
    json[1].erase("bytes");
    AtomicFile::write(index, json.dump());
    EXPECT_TRUE(SiteMapSnapshotStore(dir.path()).all().empty());
    EXPECT_EQ(*AtomicFile::read(index, 1 << 20), json.dump());
    // In turn: no text, a root that is not an array, an element that is not an object, broken
    // JSON, and null. Each must give an empty store without throwing.
    for (const char* text : {"", "{}", "[1]", "[", "null"}) {
        AtomicFile::write(index, text);
        EXPECT_TRUE(SiteMapSnapshotStore(dir.path()).all().empty()) << text;
    }

    // Two records naming one file: only the later stays, so removing it cannot take a
    // picture another record still names.
    auto shared = nlohmann::json::parse(good);
    // Record 0 is a's and record 1 is b's, in save order. Both now name b's picture, so rb
    // survives as the later one.
    shared[0]["fileName"] = shared[1]["fileName"];
    AtomicFile::write(index, shared.dump());
    EXPECT_EQ(SiteMapSnapshotStore(dir.path()).all(), std::vector{rb});

    // A picture deleted by hand is forgotten at load, and the next change rewrites the index.
    AtomicFile::write(index, good);
    fs::remove(writer.url(ra));
    SiteMapSnapshotStore reloaded(dir.path());
    EXPECT_EQ(reloaded.all(), std::vector{rb});
    // The count of 2 is rb plus the new site. It would be 3 if the forgotten record of a had been
    // written back.
    reloaded.save(smallJpeg(), snapshotSite(5, 6), SiteMapStyle::standard, 3000, takenBase);
    EXPECT_EQ(nlohmann::json::parse(*AtomicFile::read(index, 1 << 20)).size(), 2u);
}

// A record's file name must be a plain name directly inside the folder. Parent paths, subfolders,
// dot names, the empty name and absolute paths are all dropped at load, so remove and clear have
// nothing to delete.
TEST(SiteMapSnapshotStore, FileNamesOutsideTheFolderAreNeverTouched) {
    TempDir dir;
    const fs::path folder = dir.path() / "snapshots";
    fs::create_directories(folder / "sub");
    // The named files really exist, so the records cannot be dropped merely because their picture
    // is missing; the form of the name has to decide.
    std::ofstream(dir.path() / "precious.jpg") << "keep";
    std::ofstream(folder / "sub" / "inner.jpg") << "keep";
    const DiveSite a = snapshotSite(1, 2);
    auto json = nlohmann::json::array();
    for (const char* name : {"../precious.jpg", "sub/inner.jpg", "..", ".", ""}) {
        auto record =
            toJson(SiteMapSnapshot::make(a.id, SiteMapStyle::standard, takenBase, 1, 2, 3000, 4));
        record["fileName"] = name;
        json.push_back(record);
    }
    // Joining a folder with an absolute path in std::filesystem discards the folder, so this name
    // would point straight at the outer file.
    auto absolute = json[0];
    absolute["fileName"] = (dir.path() / "precious.jpg").string();
    json.push_back(absolute);
    AtomicFile::write(folder / "index.json", json.dump());

    SiteMapSnapshotStore store(folder);
    EXPECT_TRUE(store.all().empty());
    // All the records carry the id of a, so this call would reach any of them that had been
    // loaded.
    store.remove(a.id);
    store.clear();
    EXPECT_TRUE(fs::exists(dir.path() / "precious.jpg"));
    EXPECT_TRUE(fs::exists(folder / "sub" / "inner.jpg"));
    // The record is handed in directly and has not passed through the load, so thumbnail gets a
    // name that the index would have dropped.
    EXPECT_FALSE(store.thumbnail(siteMapSnapshotFromJson(json[0]), 64));
}

// The longer side is scaled to the limit and the other follows: 160 / 640 = 0.25, so 400 becomes
// 100. A side of 0 gives no thumbnail.
TEST(SiteMapSnapshotStore, ThumbnailKeepsTheAspectWithinTheSide) {
    TempDir dir;
    SiteMapSnapshotStore store(dir.path());
    const auto record = store.save(smallJpeg(640, 400), snapshotSite(1, 2), SiteMapStyle::standard,
                                   3000, takenBase);
    const auto thumb = store.thumbnail(record, 160);
    ASSERT_TRUE(thumb);
    EXPECT_EQ(thumb->width, 160);
    EXPECT_EQ(thumb->height, 100);
    EXPECT_FALSE(store.thumbnail(record, 0));
    // The record stays valid while its file changes underneath. The picture is read from disk on
    // each call, so unreadable content and then a missing file both give an empty result, not an
    // exception.
    AtomicFile::write(store.url(record), "garbage");
    EXPECT_FALSE(store.thumbnail(record, 160));
    fs::remove(store.url(record));
    EXPECT_FALSE(store.thumbnail(record, 160));
}

} // namespace
} // namespace ostrakel::tests::site_map_snapshots_test_cpp
