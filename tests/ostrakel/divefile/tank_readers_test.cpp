// Tank pressure series read from UDDF, Subsurface, FIT and ZIP files.
#include "ostrakel/divefile/dive_file_format.hpp"
#include "ostrakel/divefile/dive_file_text.hpp"
#include "ostrakel/divefile/fit_messages.hpp"
#include "ostrakel/divefile/fit_tanks.hpp"
#include "ostrakel/divefile/subsurface_tanks.hpp"
#include "ostrakel/divefile/tank_file.hpp"
#include "ostrakel/divefile/uddf_tanks.hpp"

#include "tests/ostrakel/divefile/divefile_fixtures.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace ostrakel_tests::tank_readers_test_cpp {

namespace {

using divefile_fixtures::Bytes;
using divefile_fixtures::bytesOf;
using divefile_fixtures::FitWriter;
using divefile_fixtures::readFixture;
using ostrakel::DiveTanks::Sample;
using ostrakel::DiveTanks::Series;

// Base instant for the zoned cases: expected sample times are this plus the dive time in
// milliseconds, so 60.5 s into the dive is march1 + 60500. The Z fixes it whatever time zone the
// test machine uses.
constexpr std::int64_t march1 = 1709287200000; // 2024-03-01T10:00:00Z in ms

// Dereferences the parsed date unchecked, so the text must be a valid date-time. It runs through
// the parser under test: comparisons built on it show that two spellings agree, not which instant
// a zoneless text means.
std::int64_t localMs(const char* text) {
    return *ostrakel::DiveFileImport::date(text)->roundedMillisecondsSince1970();
}

TEST(DiveFileText, Seconds) {
    struct Case {
        const char* text;
        std::optional<double> seconds;
    };
    // Colon fields count in base 60: 45:30 is 45 * 60 + 30 = 2730, and 1:02:03 is 3600 + 120 + 3 =
    // 3723. The unit scales a plain number only, so "45 min" is 2700 while "0:10 min" stays 10. In
    // the last case 1e308 * 60 overflows to infinity, which must come back as no value.
    const Case cases[] = {
        {"45:30 min", 2730}, {"45 min", 2700},      {"90", 90},
        {"1:02:03", 3723},   {"", std::nullopt},    {"1:2:3:4", std::nullopt},
        {"0:10 min", 10},    {"inf", std::nullopt}, {"1e308:1e308", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ostrakel::DiveFileImport::seconds(c.text), c.seconds) << c.text;
    }
}

TEST(DiveFileText, Dates) {
    using ostrakel::DiveFileImport::date;
    EXPECT_EQ(date("2024-03-01T10:00:00Z")->roundedMillisecondsSince1970(), march1);
    // 10:00 at +02:00 is 08:00 UTC, hence two hours (7200000 ms) less, with the 250 ms fraction
    // kept.
    EXPECT_EQ(date("2024-03-01T10:00:00.250+02:00")->roundedMillisecondsSince1970(),
              march1 - 7200000 + 250);
    // Surrounding blanks are ignored and a space may replace the T.
    EXPECT_EQ(localMs(" 2024-03-01 10:00:00\t"), localMs("2024-03-01T10:00:00"));
    EXPECT_EQ(localMs("2024-03-01T10:00"), localMs("2024-03-01T10:00:00"));
    EXPECT_EQ(localMs("2024-03-01T10:00:00.125"), localMs("2024-03-01T10:00:00") + 125);
    // February 30 must be refused, not rolled over into March. A one-digit fraction fails although
    // three digits are accepted above.
    for (const char* bad : {"03/01/2024", "2024-02-30T10:00:00", "2024-03-01T24:00:00", "",
                            "2024-03-01T10:00:00.1"}) {
        EXPECT_FALSE(date(bad)) << bad;
    }
}

TEST(DiveFileFormat, Detection) {
    using ostrakel::DiveFileImport::Format;
    FitWriter fit;
    // A definition without any data message is enough for the content to be recognised.
    fit.define(0, 20, {{1, 1}});
    struct Case {
        const char* name;
        Bytes data;
        const char* fileName;
        std::optional<Format> format;
    };
    // The first two names contradict their data, so content has to win. An extension settles only
    // the XML formats, in either letter case and even for empty data; a .fit name without FIT
    // content counts for nothing.
    const std::vector<Case> cases{
        {"fit by content", fit.file(), "dive.txt", Format::fit},
        {"zip by content", readFixture("uddf.zip"), "dive.uddf", Format::zip},
        {"uddf element", bytesOf("<?xml?><UDDF>"), "a.xml", Format::uddf},
        {"uddf extension", bytesOf("<x/>"), "dir.d/A.UDDF", Format::uddf},
        {"subsurface element", bytesOf("<divelog>"), "a.xml", Format::subsurface},
        {"ssrf extension", bytesOf(""), "a.ssrf", Format::subsurface},
        {"xml without a known element", bytesOf("<dives/>"), "a.xml", std::nullopt},
        {"fit extension alone", bytesOf("hello"), "a.fit", std::nullopt},
        {"empty", {}, "", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ostrakel::DiveFileImport::format(c.data, c.fileName), c.format) << c.name;
    }
}

TEST(UddfTanks, TwoTanksAndAnEmptySecondDive) {
    const auto dives = ostrakel::DiveTanks::uddf(readFixture("two_tanks.uddf"));
    ASSERT_EQ(dives.size(), 2u);
    // Waypoints without a usable dive time add nothing.
    EXPECT_EQ(dives[0],
              (std::vector<Series>{
                  {"tank_back", {{march1, 200}, {march1 + 60500, 195}, {march1 + 120000, 190}}},
                  {"tank_stage", {{march1, 190}, {march1 + 120000, 185}}},
              }));
    // A dive without pressures keeps its place as an empty list, so list positions still match the
    // dive elements.
    EXPECT_TRUE(dives[1].empty());
}

TEST(UddfTanks, NamesAndDocumentEdges) {
    // Stops inside an open waypoint so that each case can add its own pressures. The tail closes
    // no further than the dive, which lets the cut document below begin a second one.
    const std::string head = "<uddf><profiledata><repetitiongroup><dive><informationbeforedive>"
                             "<datetime>2024-03-01T10:00:00Z</datetime></informationbeforedive>"
                             "<samples><waypoint><divetime>1</divetime>";
    const std::string tail = "</waypoint></samples></dive>";
    const std::string longName(50, 'n');
    const auto doc = head + "<tankpressure ref='  '>1e7</tankpressure>" + "<tankpressure ref='" +
                     longName + "'>2e7</tankpressure>" + "<tankpressure>nan</tankpressure>" + tail +
                     "</repetitiongroup></profiledata></uddf>";
    const auto dives = ostrakel::DiveTanks::uddf(bytesOf(doc));
    ASSERT_EQ(dives.size(), 1u);
    // Three pressures go in but two series come out: the nan reading creates none.
    ASSERT_EQ(dives[0].size(), 2u);
    // A blank ref is no name, so the numbered fallback applies.
    EXPECT_EQ(dives[0][0].name, "T1");
    // Names are cut to 40 characters.
    EXPECT_EQ(dives[0][1].name, std::string(40, 'n'));

    // A document cut inside its second dive keeps the first dive only.
    const auto cut = head + "<tankpressure ref='a'>1e7</tankpressure>" + tail + head +
                     "<tankpressure ref='b'>1e7</tankpressure>";
    const auto partial = ostrakel::DiveTanks::uddf(bytesOf(cut));
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_EQ(partial[0][0].name, "a");

    // External entities are never fetched; the document still reads without them.
    const auto external =
        "<?xml version='1.0'?><!DOCTYPE uddf [<!ENTITY x SYSTEM 'file:///etc/passwd'>]>" + head +
        "<tankpressure ref='&x;'>1e7</tankpressure>" + tail +
        "</repetitiongroup></profiledata></uddf>";
    for (const auto& dive : ostrakel::DiveTanks::uddf(bytesOf(external))) {
        for (const auto& series : dive) {
            // On Unix systems that file normally has a root entry, so the word in a name would
            // mean its content was pulled in.
            EXPECT_EQ(series.name.find("root"), std::string::npos);
        }
    }
    // Empty input is an empty result here, whereas DiveFileImport::uddf throws for it.
    EXPECT_TRUE(ostrakel::DiveTanks::uddf({}).empty());
}

// Tank numbers do not come from the position in the result: the second dive's only series is still
// T2. Two samples at the same instant are both kept, in order.
TEST(SubsurfaceTanks, FirstComputerOnly) {
    const auto dives = ostrakel::DiveTanks::subsurface(readFixture("dive.ssrf"));
    ASSERT_EQ(dives.size(), 2u);
    const auto start = localMs("2024-03-02T09:30:00");
    ASSERT_EQ(dives[0].size(), 3u);
    EXPECT_EQ(dives[0][0],
              (Series{"T1", {{start, 200}, {start + 10000, 199}, {start + 10000, 198.5}}}));
    EXPECT_EQ(dives[0][1].name, "T2");
    ASSERT_EQ(dives[0][1].samples.size(), 1u);
    EXPECT_NEAR(dives[0][1].samples[0].bar, 206.843, 0.001);
    EXPECT_EQ(dives[0][2], (Series{"T3", {{start + 60000, 180}}}));
    // A dive without a time starts at midnight; an unreadable pressure is skipped.
    EXPECT_EQ(dives[1],
              (std::vector<Series>{{"T2", {{localMs("2024-03-03T00:00:00") + 30000, 210}}}}));
}

TEST(SubsurfaceTanks, PressureTexts) {
    using ostrakel::DiveTanks::pressureBar;
    EXPECT_EQ(pressureBar(" 200.0 bar "), 200);
    // 3000 * 0.0689476 is about 206.843; a number without a unit is taken as bar.
    EXPECT_NEAR(*pressureBar("3000 psi"), 206.843, 0.001);
    EXPECT_EQ(pressureBar("180"), 180);
    EXPECT_FALSE(pressureBar(""));
    EXPECT_FALSE(pressureBar("bar"));
    EXPECT_FALSE(pressureBar("inf bar"));
}

TEST(FitTanks, SensorsInOrderOfAppearance) {
    // Pressures are in hundredths of a bar, so 20000 reads as 200. A value with all bits set for
    // its field width means "not recorded", and that message adds no sample.
    FitWriter w;
    w.define(0, 319, {{253, 4}, {0, 4}, {1, 2}});
    w.data(0, {1000, 77, 20000})          // sensor 77 → T1
        .data(0, {1001, 12, 19000})       // sensor 12 → T2
        .data(0, {1002, 77, 0xFFFF})      // invalid pressure
        .data(0, {0xFFFFFFFFu, 77, 5000}) // no timestamp
        .data(0, {1004, 77, 19950});
    // The compressed header carries only the low five bits of the time. The last full timestamp is
    // 1004 = 992 + 12, and 15 is not below 12, so the result is 992 + 15 = 1007.
    w.define(1, 319, {{1, 2}}).compressed(1, 15, {18000}); // no sensor field: sensor 0
    w.define(2, 319, {{0, 1}}).data(2, {77});              // no pressure
    // FIT times count from the format's own epoch; adding epochS moves them to 1970 before scaling
    // to milliseconds.
    const auto ms = [](std::int64_t ts) { return (ts + ostrakel::FitMessages::epochS) * 1000; };
    EXPECT_EQ(ostrakel::DiveTanks::fit(w.file()),
              (std::vector<Series>{{"T1", {{ms(1000), 200}, {ms(1004), 199.5}}},
                                   {"T2", {{ms(1001), 190}}},
                                   {"T3", {{ms(1007), 180}}}}));
}

TEST(TankFile, FormatsAndArchives) {
    using divefile_fixtures::zipArchive;
    FitWriter fit;
    fit.define(0, 319, {{253, 4}, {1, 2}}).data(0, {1000, 20000});
    const auto uddf = readFixture("two_tanks.uddf");
    const auto ssrf = readFixture("dive.ssrf");
    // Holds a readable UDDF with two dives, so opening the nested archive would raise the count
    // below from three to five.
    const auto inner = zipArchive({{"inner.uddf", uddf, true}});
    const auto archive = zipArchive({{"a.fit", fit.file(), true},
                                     {"nested.zip", inner, false},
                                     {"b.ssrf", ssrf, true},
                                     {"notes.txt", bytesOf("hello"), true}});
    const auto dives = ostrakel::DiveTanks::read(archive, "dives.zip");
    // FIT is one dive, the Subsurface log two; the archive inside is not opened.
    ASSERT_EQ(dives.size(), 3u);
    // Dives follow the order of the archive entries, and the text file between or after them adds
    // none.
    EXPECT_EQ(dives[0], ostrakel::DiveTanks::fit(fit.file()));
    EXPECT_EQ(dives[1], ostrakel::DiveTanks::subsurface(ssrf)[0]);
    EXPECT_EQ(ostrakel::DiveTanks::read(uddf, "x.uddf"), ostrakel::DiveTanks::uddf(uddf));
    EXPECT_EQ(ostrakel::DiveTanks::read(readFixture("uddf.zip"), "x.zip"),
              ostrakel::DiveTanks::uddf(uddf));
    // An unrecognised format gives an empty list, not an exception.
    EXPECT_TRUE(ostrakel::DiveTanks::read(bytesOf("hello"), "a.txt").empty());
    EXPECT_TRUE(ostrakel::DiveTanks::read({}, "").empty());
}

} // namespace

} // namespace ostrakel_tests::tank_readers_test_cpp
