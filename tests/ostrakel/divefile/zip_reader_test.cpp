// ZIP listing: member selection, names and the caps on hostile archives.
#include "ostrakel/divefile/zip_reader.hpp"

#include "tests/ostrakel/divefile/divefile_fixtures.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::zip_reader_test_cpp {

namespace {

using divefile_fixtures::Bytes;
using divefile_fixtures::bytesOf;
using divefile_fixtures::zipArchive;
using ostrakel::ZipReader::files;

// Builds small ZIP archives in memory and checks which members files() hands back, in what order,
// under what names and with what bytes. The second argument of files() caps the unpacked bytes of
// the whole archive; 1 << 20 leaves ample room except where the cap is the subject. names() cuts a
// result down to its names, so one comparison covers selection, order and duplicates.
std::vector<std::string> names(const std::vector<ostrakel::ZipReader::Entry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) {
        out.push_back(e.name);
    }
    return out;
}

TEST(ZipReader, NoArchiveGivesNoEntries) {
    for (const auto& input :
         {Bytes{}, Bytes{0x50, 0x4B}, bytesOf("PK\x03\x04 not really"), bytesOf("<uddf/>")}) {
        EXPECT_TRUE(files(input, 1 << 20).empty());
    }
}

TEST(ZipReader, MembersInArchiveOrderByLastPathComponent) {
    const auto archive = zipArchive({
        {"logs/", {}, false},
        {"logs/2024/dive1.fit", bytesOf("one"), true},
        {"__MACOSX/logs/._dive1.fit", bytesOf("fork"), false},
        {".DS_Store", bytesOf("x"), false},
        {"other/dive1.fit", bytesOf("two"), false},
    });
    // Only two of the five members survive: the directory, the __MACOSX copy and .DS_Store are
    // dropped, while equal last components are not merged.
    const auto entries = files(archive, 1 << 20);
    EXPECT_EQ(names(entries), (std::vector<std::string>{"dive1.fit", "dive1.fit"}));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].data, bytesOf("one"));
    EXPECT_EQ(entries[1].data, bytesOf("two"));
}

TEST(ZipReader, FixtureMadeWithAnotherTool) {
    const auto entries = files(divefile_fixtures::readFixture("uddf.zip"), 1 << 20);
    ASSERT_EQ(names(entries), std::vector<std::string>{"two_tanks.uddf"});
    EXPECT_EQ(entries[0].data, divefile_fixtures::readFixture("two_tanks.uddf"));
}

// The fourth field damages a member. Both a packed and a stored one are skipped, and the listing
// still goes on to c.uddf.
TEST(ZipReader, DamagedMembersAreLeftOut) {
    const auto archive = zipArchive({
        {"a.uddf", bytesOf("first member"), true, true},
        {"b.uddf", bytesOf("second member"), false, true},
        {"c.uddf", bytesOf("third member"), true},
    });
    EXPECT_EQ(names(files(archive, 1 << 20)), std::vector<std::string>{"c.uddf"});
}

TEST(ZipReader, InflatedSizeIsCapped) {
    // A member of zeros packs to about a thousandth of its size; the cap stops it while
    // inflating, whatever its header says.
    const Bytes zeros(1 << 22, 0);
    const auto bomb = zipArchive({{"small.uddf", bytesOf("ok"), true},
                                  {"bomb.uddf", zeros, true},
                                  {"after.uddf", bytesOf("never"), true}});
    EXPECT_LT(bomb.size(), 16384u);
    // Passing the cap ends the listing: after.uddf would fit by itself but is not reached.
    EXPECT_EQ(names(files(bomb, 1 << 20)), std::vector<std::string>{"small.uddf"});
    EXPECT_EQ(names(files(bomb, 1 << 23)),
              (std::vector<std::string>{"small.uddf", "bomb.uddf", "after.uddf"}));

    // The total counts across members.
    const Bytes half(600000, 'x');
    // One member of 600,000 bytes fits under 1,048,576, two make 1,200,000. So b is refused, and
    // the one-byte c after it goes too.
    const auto two = zipArchive({{"a", half, true}, {"b", half, true}, {"c", bytesOf("c"), true}});
    EXPECT_EQ(names(files(two, 1 << 20)), std::vector<std::string>{"a"});
}

TEST(ZipReader, EntryCountIsCapped) {
    std::vector<divefile_fixtures::ZipMember> members;
    // The members are empty, so the byte cap cannot be what cuts the list. The five extra ones are
    // dropped without failing the archive.
    for (std::size_t i = 0; i < ostrakel::ZipReader::maxEntries + 5; ++i) {
        members.push_back({"m" + std::to_string(i), {}, false});
    }
    EXPECT_EQ(files(zipArchive(members), 1 << 20).size(), ostrakel::ZipReader::maxEntries);
}

} // namespace

} // namespace ostrakel_tests::zip_reader_test_cpp
