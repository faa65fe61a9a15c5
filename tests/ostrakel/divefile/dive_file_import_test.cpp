// A picked dive file read by its kind, ZIP archives of them included.
#include "ostrakel/divefile/dive_file_import.hpp"
#include "ostrakel/divefile/fit_tanks.hpp"
#include "ostrakel/divefile/shearwater_cloud_db.hpp"
#include "ostrakel/divefile/xml_dive_readers.hpp"
#include "ostrakel/util/atomic_file.hpp"

#include "tests/ostrakel/divefile/divefile_fixtures.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace ostrakel_tests::dive_file_import_test_cpp {

namespace {

using divefile_fixtures::Bytes;
using divefile_fixtures::bytesOf;
using divefile_fixtures::Database;
using divefile_fixtures::FitWriter;
using divefile_fixtures::libzipArchive;
using divefile_fixtures::readFixture;
using divefile_fixtures::zipArchive;
using ostrakel::FITError;
namespace Import = ostrakel::DiveFileImport;
namespace DB = ostrakel::ShearwaterCloudDB;

/// Record messages: timestamp, depth (mm) and temperature; depth 0xFFFFFFFF is none.
Bytes fitDive(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& samples) {
    FitWriter w;
    // Local type 0 carries the samples: two fields of 4 bytes and one of 1 byte, so each data call
    // below passes three values in this order.
    w.define(0, 20, {{253, 4}, {92, 4}, {13, 1}});
    for (const auto& [time, depth] : samples) {
        w.data(0, {time, depth, 12});
    }
    // Two readings of the same sensor, 5, at the first and last sample time, falling from 20000 to
    // 19000, so the file has exactly one tank. `samples` must not be empty, because front() and
    // back() need an element.
    w.define(1, 319, {{253, 4}, {0, 4}, {1, 2}}).data(1, {samples.front().first, 5, 20000});
    w.data(1, {samples.back().first, 5, 19000});
    return w.file();
}

Bytes vendorDatabase() {
    // One dive with three samples, so a reader that accepts the image returns exactly one dive.
    Database db;
    divefile_fixtures::logBlobTables(db);
    divefile_fixtures::logBlobDive(db, "1", "2024-03-07T14:05:09Z",
                                   divefile_fixtures::pnfLog({0, 100, 50}));
    return db.image();
}

FITError::Kind errorOf(const Bytes& data, std::string_view name) {
    // Only FITError is caught. An exception of an unrelated type leaves the helper and fails the
    // calling test by itself.
    try {
        (void)Import::read(data, name);
    } catch (const FITError& e) {
        return e.kind();
    }
    // ADD_FAILURE marks the test as failed but does not leave the function, so a value still has
    // to be returned. Even a caller that expects `truncated` cannot pass by accident, since the
    // failure is already recorded.
    ADD_FAILURE() << "no FIT error for " << name;
    return FITError::Kind::truncated;
}

TEST(DiveFileImport, FitIsOneDiveFromItsFirstDepth) {
    const auto fit = fitDive({{1000, 0xFFFFFFFFu}, {1001, 1500}, {1002, 3000}});
    const auto dives = Import::read(fit, "dive.uddf"); // content wins over the name
    ASSERT_EQ(dives.size(), 1u);
    EXPECT_EQ(dives[0].samples.size(), 3u); // the sample before the first depth stays
    // The first sample has no depth, so the dive starts at the second one, time 1001, although
    // samples[0] is kept.
    EXPECT_EQ(dives[0].start, dives[0].samples[1].time);
    EXPECT_FALSE(dives[0].floatingTime);
    EXPECT_FALSE(dives[0].source);
    EXPECT_EQ(dives[0].tanks, ostrakel::DiveTanks::fit(fit));
    EXPECT_EQ(dives[0].tanks.size(), 1u);
    // No sample with a depth: no dive and no error.
    EXPECT_TRUE(Import::read(fitDive({{1000, 0xFFFFFFFFu}}), "a.fit").empty());
    // A header and checksums around no records at all: a well-formed file without dives is an
    // empty result, not an error.
    FitWriter empty;
    EXPECT_TRUE(Import::read(empty.file(), "a.fit").empty());
}

TEST(DiveFileImport, TextFormatsAndUnknownFiles) {
    // Both files carry the neutral name x.xml, so the two formats have to be told apart by their
    // content.
    EXPECT_EQ(Import::read(readFixture("two_tanks.uddf"), "x.xml").size(), 2u);
    EXPECT_EQ(Import::read(readFixture("dive.ssrf"), "x.xml").size(), 2u);
    // A Subsurface log whose element starts after the first 4096 bytes: only its extension
    // tells.
    std::string late = "<?xml version='1.0'?>" + std::string(5000, ' ') +
                       "<divelog><dive date='2024-03-02'><divecomputer><sample time='1' "
                       "depth='2 m'/></divecomputer></dive></divelog>";
    EXPECT_EQ(errorOf(bytesOf(late), "dives.xml"), FITError::Kind::notFIT);
    EXPECT_EQ(Import::read(bytesOf(late), "dives.ssrf").size(), 1u);
    EXPECT_EQ(errorOf(bytesOf("hello"), "notes.txt"), FITError::Kind::notFIT);
    EXPECT_EQ(errorOf({}, ""), FITError::Kind::notFIT);
    // The root element is opened but never closed, which makes it a cut-off UDDF document and not
    // an unknown file.
    EXPECT_EQ(errorOf(bytesOf("<uddf><dive>"), "a.uddf"), FITError::Kind::truncated);
    // Only a document of the format that breaks off is cut short; text or other XML under the
    // format's name is not a dive file at all.
    const struct {
        const char* text;
        const char* name;
        FITError::Kind kind;
    } broken[] = {
        {"hello not xml", "junk.ssrf", FITError::Kind::notFIT},
        {"hello not xml", "junk.uddf", FITError::Kind::notFIT},
        {"<html><body><p>a dive", "page.ssrf", FITError::Kind::notFIT},
        {"<?xml version='1.0'?><html><body>", "page.uddf", FITError::Kind::notFIT},
        {"<divelog program='subsurface'><dives><dive date='2024-03-02'", "cut.ssrf",
         FITError::Kind::truncated},
        {"<?xml version='1.0'?><u:uddf xmlns:u='x'><profiledata>", "cut.uddf",
         FITError::Kind::truncated},
    };
    // The last row has a namespace prefix on its root element, u:uddf, and still counts as UDDF; a
    // comparison with the bare text "<uddf" would miss it and give notFIT.
    for (const auto& c : broken) {
        EXPECT_EQ(errorOf(bytesOf(c.text), c.name), c.kind) << c.text << " as " << c.name;
    }
    // `dives` is the same road without the database.
    EXPECT_EQ(Import::dives(readFixture("dive.ssrf"), "a.ssrf").size(), 2u);
    EXPECT_THROW((void)Import::dives(vendorDatabase(), "log.db"), FITError);
}

TEST(DiveFileImport, VendorDatabaseDirectly) {
    EXPECT_EQ(Import::read(vendorDatabase(), "export.db").size(), 1u);
    // A sound SQLite file without the dive tables. Picked directly it raises DB::Unreadable,
    // whereas an unreadable member of an archive is passed over for the sake of the others.
    Database other;
    other.exec("CREATE TABLE t (x); INSERT INTO t VALUES (1);");
    EXPECT_THROW((void)Import::read(other.image(), "export.db"), DB::Unreadable);
}

TEST(DiveFileImport, ArchiveMembers) {
    const auto uddf = readFixture("two_tanks.uddf");
    const auto fit = fitDive({{1000, 1000}, {1010, 2000}});
    // The inner archive holds a readable dive file, so the row that expects 0 shows that nested
    // archives are not opened, not that there was nothing to find.
    const auto inner = libzipArchive({{"inner.uddf", uddf, true}});
    struct Case {
        const char* name;
        std::vector<divefile_fixtures::ZipMember> members;
        std::size_t dives; ///< 0: the archive throws notFIT
    };
    // The expected counts are sums over the members: the FIT file gives 1 dive, two_tanks.uddf and
    // dive.ssrf give 2 each, and a broken member gives 0. So a.fit with b.ssrf makes 1 + 2 = 3,
    // and broken.uddf with good.uddf makes 0 + 2 = 2.
    const std::vector<Case> cases{
        {"an unreadable member beside a UDDF one",
         {{"broken.uddf", bytesOf("<uddf><dive>"), true}, {"good.uddf", uddf, true}},
         2},
        {"members in archive order",
         {{"a.fit", fit, false}, {"b.ssrf", readFixture("dive.ssrf"), true}},
         3},
        {"a database in the archive", {{"export.db", vendorDatabase(), true}}, 1},
        {"an unreadable database adds nothing",
         {{"bad.db", Bytes(200, 0), true}, {"good.uddf", uddf, true}},
         2},
        {"only another archive", {{"inner.zip", inner, false}}, 0},
        {"only unknown files", {{"notes.txt", bytesOf("hello"), true}}, 0},
        {"a member with a wrong checksum", {{"bad.uddf", uddf, true, true}}, 0},
        {"nothing", {}, 0},
    };
    for (const auto& c : cases) {
        // Archives as an archiving program writes them; a wrong checksum only by hand.
        const bool badCrc =
            std::any_of(c.members.begin(), c.members.end(), [](const auto& m) { return m.badCrc; });
        const auto archive = badCrc ? zipArchive(c.members) : libzipArchive(c.members);
        // An archive that yields no dive throws instead of returning an empty list. These rows
        // must skip the plain read below, where the exception would end the test before the
        // remaining rows ran.
        if (c.dives == 0) {
            EXPECT_EQ(errorOf(archive, "dives.zip"), FITError::Kind::notFIT) << c.name;
            continue;
        }
        // The name has no known extension, so the archive must be recognized by its bytes.
        const auto dives = Import::read(archive, "whatever.name");
        EXPECT_EQ(dives.size(), c.dives) << c.name;
    }
    // The archive's dives come in member order with their own tanks.
    const auto ordered =
        Import::read(libzipArchive({{"a.fit", fit, false}, {"b.uddf", uddf, true}}), "x.zip");
    // ASSERT stops here on a wrong count, which keeps the indexing below in range. Index 0 is the
    // FIT dive, and 1 and 2 are the UDDF dives.
    ASSERT_EQ(ordered.size(), 3u);
    // Tanks found through the archive must equal those read from the bare FIT bytes, so unpacking
    // may not change the member.
    EXPECT_EQ(ordered[0].tanks, ostrakel::DiveTanks::fit(fit));
    EXPECT_EQ(ordered[1].tanks.size(), 2u);
    // Without the database road a database member adds nothing.
    EXPECT_THROW(
        (void)Import::dives(libzipArchive({{"export.db", vendorDatabase(), true}}), "x.zip"),
        FITError);
    EXPECT_EQ(Import::read(readFixture("uddf.zip"), "x.zip").size(), 2u);
}

TEST(DiveFileImport, FilesFromDisk) {
    ostrakel::tests::TempDir dir;
    const auto ssrf = readFixture("dive.ssrf");
    // The fixture is copied into the temporary folder so that the link made below can sit beside
    // it and vanish with the folder.
    dir.write("dive.ssrf", std::string(ssrf.begin(), ssrf.end()));
    EXPECT_EQ(Import::readFile(dir.path() / "dive.ssrf").size(), 2u);
    EXPECT_THROW((void)Import::readFile(dir.path() / "missing.uddf"), ostrakel::FileError);
    EXPECT_THROW((void)Import::readFile(dir.path()), ostrakel::FileError); // a folder
    // The link points at the file that was just read under its own name, so the refusal is about
    // the link and not about the content.
    std::filesystem::create_symlink(dir.path() / "dive.ssrf", dir.path() / "link.ssrf");
    EXPECT_THROW((void)Import::readFile(dir.path() / "link.ssrf"), ostrakel::FileError);
}

} // namespace

} // namespace ostrakel_tests::dive_file_import_test_cpp
