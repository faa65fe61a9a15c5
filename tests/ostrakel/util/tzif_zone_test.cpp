// Zone files: real zones against known offsets, local times over clock changes, the rule after
// the listed changes, damaged files and names that would leave the zone folder.
#include "ostrakel/util/tzif_zone.hpp"

#include "ostrakel/util/zone_rule.hpp"
#include "ostrakel/util/zoneinfo.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace ostrakel_tests::tzif_zone_test_cpp {

using ostrakel::TzifZone;
using ostrakel::ZoneRule;
namespace Zoneinfo = ostrakel::Zoneinfo;

namespace {

// One hour in seconds, the unit of the offsets here, which count east of UTC as positive. Half
// hours stay exact in integers: -7 * H / 2 is -12600, or three and a half hours west.
constexpr std::int32_t H = 3600;

/// The system's zone; the suite needs the tzdata package (scripts/install-deps installs it).
std::shared_ptr<const TzifZone> systemZone(const std::string& name) {
    auto zone = Zoneinfo::load(name, Zoneinfo::root());
    // An EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns one. A zone that fails to load therefore comes back null, and callers have to
    // check it before use.
    EXPECT_TRUE(zone) << name << " does not read from " << Zoneinfo::root()
                      << " (is the tzdata package installed?)";
    return zone;
}

// Binary mode keeps the bytes as stored. A file that does not open gives an empty string, which
// the parser refuses.
std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Appends the most significant byte first, the order zone files use: 10800 is 0x2A30 and becomes
// 00 00 2A 30.
void be32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((v >> shift) & 0xff);
    }
}

// The high half goes first. Going through the unsigned type keeps negative times in two's
// complement, so -1 becomes eight bytes of FF.
void be64(std::string& out, std::int64_t v) {
    const auto u = static_cast<std::uint64_t>(v);
    be32(out, static_cast<std::uint32_t>(u >> 32));
    be32(out, static_cast<std::uint32_t>(u));
}

/// A small zone file written field by field, so each case can damage one field.
struct Written {
    // A zero byte here makes `bytes` write the 32-bit block alone, without a footer. Other values
    // write both blocks and the footer.
    char version = '2';
    // Moments of change in UTC seconds, in rising order for a valid file. Before the first one,
    // the first entry of `offsets` applies.
    std::vector<std::int64_t> times{1'000'000};
    // One entry for each of `times`, choosing the offset that starts then. The header stores a
    // single count for both lists, so a case that changes the length of one must change the other
    // too.
    std::vector<std::uint8_t> indices{1};
    // The types: seconds east of UTC, here 0 before the change and three hours after it.
    std::vector<std::int32_t> offsets{0, 3 * H};
    // Byte position in the name table "ABC" plus its terminator, so 0 to 3 lie inside and 4 is
    // just past the end.
    std::uint8_t nameAt = 0;
    // Unlike `extraTimes`, this also makes `body` write the records, so the leap second case has
    // lengths that agree and differs only in holding a leap second.
    std::uint32_t leapcnt = 0;
    // Raises the count in the header without adding data, which makes the header promise more than
    // the file holds.
    std::uint32_t extraTimes = 0;
    // The rule for times after the last listed change, between two newlines. The sign in such
    // rules counts west as positive, so "ABC-3" is three hours east and agrees with the last of
    // `offsets`.
    std::string footer = "\nABC-3\n";

    // Builds 44 bytes: 4 of magic, 1 of version, 15 unused and six counts of 4 each. The order of
    // the counts is fixed by the format: UT indicators, standard indicators, leap seconds,
    // changes, types, name bytes.
    std::string header(char v) const {
        std::string out = "TZif";
        out += v;
        out.append(15, '\0');
        // No UT or standard indicators, so `body` ends after the leap seconds without writing
        // either list.
        be32(out, 0);
        be32(out, 0);
        be32(out, leapcnt);
        be32(out, static_cast<std::uint32_t>(times.size()) + extraTimes);
        be32(out, static_cast<std::uint32_t>(offsets.size()));
        // The length of "ABC" with its terminator; it must change together with the names written
        // in `body`.
        be32(out, 4);
        return out;
    }
    // Writes the lists in the order the format lays down, with nothing between them: a reader
    // finds each one only from the counts before it. `wide` gives the times 8 bytes instead of 4
    // and leaves the other fields the same size.
    std::string body(bool wide) const {
        std::string out;
        for (const auto t : times) {
            wide ? be64(out, t) : be32(out, static_cast<std::uint32_t>(t));
        }
        for (const auto i : indices) {
            out += static_cast<char>(i);
        }
        // Six bytes for each type: the offset, a summer time flag that stays 0, and the position
        // of its name.
        for (const auto o : offsets) {
            be32(out, static_cast<std::uint32_t>(o));
            out += '\0';
            out += static_cast<char>(nameAt);
        }
        out += "ABC";
        out += '\0';
        // Each record is a time, 4 or 8 bytes wide like the changes, then a 4-byte correction.
        for (std::uint32_t i = 0; i < leapcnt; ++i) {
            wide ? be64(out, 100) : be32(out, 100);
            be32(out, 1);
        }
        return out;
    }
    std::string bytes() const {
        if (version == '\0') {
            return header('\0') + body(false);
        }
        // From version 2 on the data comes twice, first with 32-bit times for old readers, then
        // with 64-bit times, and the rule follows. With the default fields that is 65 + 69 + 7 =
        // 141 bytes.
        return header(version) + body(false) + header(version) + body(true) + footer;
    }
};

} // namespace

// Pairs of rows one second apart pin a change to its exact second. The rows for 2080 go past the
// listed changes and the negative times lie before 1970, so both ends of the lookup are tried.
TEST(TzifZone, RealZonesGiveTheirKnownOffsets) {
    struct Case {
        const char* zone;
        std::int64_t utcS;
        std::int32_t offsetS;
    };
    const Case cases[] = {
        {"Africa/Cairo", 1'721'044'800, 3 * H},          // 2024-07-15, summer time since 2023
        {"Africa/Cairo", 1'705'320'000, 2 * H},          // 2024-01-15
        {"Europe/Amsterdam", 1'711'846'799, 1 * H},      // 2024-03-31 00:59:59Z, before the gap
        {"Europe/Amsterdam", 1'711'846'800, 2 * H},      // 01:00Z, after it
        {"Europe/Amsterdam", 1'729'990'799, 2 * H},      // 2024-10-27 00:59:59Z
        {"Europe/Amsterdam", 1'729'990'800, 1 * H},      // the repeated hour begins
        {"Asia/Makassar", 1'721'044'800, 8 * H},         //
        {"America/St_Johns", 1'705'320'000, -7 * H / 2}, // half hours, winter
        {"America/St_Johns", 1'721'044'800, -5 * H / 2}, // and summer
        {"Australia/Lord_Howe", 1'705'320'000, 11 * H},  // a summer of 30 minutes more
        {"Australia/Lord_Howe", 1'721'044'800, 21 * H / 2},
        {"Pacific/Apia", 1'610'712'000, 14 * H}, // 2021-01-15, its last summer time
        {"Pacific/Apia", 1'705'320'000, 13 * H}, // 2024-01-15, none since
        {"Africa/Cairo", 3'487'060'800, 3 * H},  // 2080-07-01, from the rule after the list
        {"Europe/Amsterdam", 3'487'060'800, 2 * H},
        {"Europe/Amsterdam", 3'471'336'000, 1 * H}, // 2080-01-01
        {"America/New_York", -299'851'200, -4 * H}, // 1960-07-01, summer time then too
        {"America/New_York", -314'366'400, -5 * H}, // 1960-01-15
        {"UTC", 1'721'044'800, 0},
    };
    for (const auto& c : cases) {
        const auto zone = systemZone(c.zone);
        // Leaves the test before a null zone is dereferenced.
        ASSERT_TRUE(zone) << c.zone;
        EXPECT_EQ(zone->offsetAt(c.utcS), c.offsetS) << c.zone << " at " << c.utcS;
    }
}

// `localS` is the reading of the local clock counted as if it were UTC, so subtracting the offset
// gives the real moment. The repeated 02:30 is 1,729,996,200: less two hours of summer time it is
// 1,729,989,000, less one hour 1,729,992,600. The flag in the result is set only for times that
// fall in the gap.
TEST(TzifZone, LocalTimesOverClockChanges) {
    const auto amsterdam = systemZone("Europe/Amsterdam");
    ASSERT_TRUE(amsterdam);
    using R = TzifZone::Repeated;
    struct Case {
        const char* name;
        std::int64_t localS;
        R repeated;
        TzifZone::Resolved expected;
    };
    const Case cases[] = {
        // 2024-03-31 02:30 does not exist: read with the offset before the change, 03:30 CEST.
        {"gap, earlier", 1'711'852'200, R::earlier, {1'711'848'600, true}},
        {"gap, later", 1'711'852'200, R::later, {1'711'848'600, true}},
        // 2024-10-27 02:30 occurs twice, first in summer time.
        {"repeated, earlier", 1'729'996'200, R::earlier, {1'729'989'000, false}},
        {"repeated, later", 1'729'996'200, R::later, {1'729'992'600, false}},
        {"ordinary", 1'721'044'800, R::later, {1'721'044'800 - 2 * H, false}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(amsterdam->resolve(c.localS, c.repeated), c.expected) << c.name;
    }
}

// Tries each length from zero to one byte short of the whole. The full file must parse first, or
// the refusals would prove nothing about the cut.
TEST(TzifZone, EveryShortenedFileIsRefused) {
    for (const char* name : {"Africa/Cairo", "Asia/Makassar", "UTC"}) {
        const std::string bytes = fileBytes(Zoneinfo::root() / name);
        ASSERT_TRUE(TzifZone::parse(bytes)) << name;
        for (std::size_t size = 0; size < bytes.size(); ++size) {
            EXPECT_FALSE(TzifZone::parse(std::string_view(bytes).substr(0, size)))
                << name << " cut to " << size;
        }
    }
}

TEST(TzifZone, DamagedFilesAreRefused) {
    // The undamaged file has to parse in all three accepted versions, so that each refusal below
    // is due to the field that was changed.
    ASSERT_TRUE(TzifZone::parse(Written{}.bytes()));
    ASSERT_TRUE(TzifZone::parse(Written{.version = '\0'}.bytes()));
    ASSERT_TRUE(TzifZone::parse(Written{.version = '3'}.bytes()));
    struct Case {
        const char* name;
        Written file;
    };
    // Fields not named in a row keep their defaults. The row with changes out of order sets two
    // indices as well, so its lists still match the count and only the order is wrong. The index 2
    // is one past the two default types.
    const Case cases[] = {
        {"unknown version", {.version = '1'}},
        {"counts past the end", {.extraTimes = 1'000'000}},
        {"type index past the types", {.indices = {2}}},
        {"name index past the names", {.nameAt = 4}},
        {"changes out of order", {.times = {20, 10}, .indices = {0, 1}}},
        {"leap seconds", {.leapcnt = 1}},
        {"offset of days", {.offsets = {0, 30 * H}}},
        {"rule that does not read", {.footer = "\nABC-3DEF\n"}},
        {"rule without its end line", {.footer = "\nABC-3"}},
        {"no rule line", {.footer = ""}},
        {"no types", {.times = {}, .indices = {}, .offsets = {}}},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(TzifZone::parse(c.file.bytes())) << c.name;
    }
    std::string bad = Written{}.bytes();
    // Breaks the first byte of the magic and leaves the rest intact.
    bad[0] = 'X';
    EXPECT_FALSE(TzifZone::parse(bad));
    EXPECT_FALSE(TzifZone::parse(std::string(TzifZone::kMaxBytes + 1, 'T')));
}

TEST(TzifZone, ListedChangesThenTheRule) {
    const auto zone = TzifZone::parse(Written{}.bytes());
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->offsetAt(-5'000'000'000), 0); // before the first change: the first type
    EXPECT_EQ(zone->offsetAt(999'999), 0);
    EXPECT_EQ(zone->offsetAt(1'000'000), 3 * H);
    EXPECT_EQ(zone->offsetAt(4'000'000'000), 3 * H); // the rule "ABC-3"
    // An empty line between the newlines is valid and means that no rule follows, unlike a footer
    // that is absent, which is refused above.
    const auto empty = TzifZone::parse(Written{.footer = "\n\n"}.bytes());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->offsetAt(4'000'000'000), 3 * H); // no rule: the last change stays
    // This form has no footer, so the answer comes from the 32-bit list alone.
    const auto old = TzifZone::parse(Written{.version = '\0'}.bytes());
    ASSERT_TRUE(old);
    EXPECT_EQ(old->offsetAt(2'000'000), 3 * H);
}

// Offsets in a rule count west as positive while `offsetAt` counts east, so "EET-2" gives +2
// hours. Summer time is one hour more unless the rule gives its own offset.
TEST(ZoneRule, RulesGiveTheirChanges) {
    struct Case {
        const char* rule;
        std::int64_t utcS;
        std::int32_t offsetS;
    };
    // M4.5.5/0 is month 4, week 5 meaning the last, weekday 5 counted from Sunday as 0. In 2024
    // that is 26 April 00:00 at +2, or 25 April 22:00Z, which is 1,714,082,400. The way back is
    // read on the summer clock: 31 October 24:00 at +3 is 21:00Z, 1,730,408,400.
    const Case cases[] = {
        // Last Friday of April at 00:00 to last Thursday of October at 24:00.
        {"EET-2EEST,M4.5.5/0,M10.5.4/24", 1'714'082'399, 2 * H},
        {"EET-2EEST,M4.5.5/0,M10.5.4/24", 1'714'082'400, 3 * H},
        {"EET-2EEST,M4.5.5/0,M10.5.4/24", 1'730'408'399, 3 * H},
        {"EET-2EEST,M4.5.5/0,M10.5.4/24", 1'730'408'400, 2 * H},
        // Changes at negative times of day: 2024-03-31 01:00Z and 2024-10-27 01:00Z.
        {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0", 1'711'846'799, -2 * H},
        {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0", 1'711'846'800, -1 * H},
        {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0", 1'729'990'800, -2 * H},
        // Summer time all year.
        {"EST5EDT,0/0,J365/25", 1'735'707'600, -4 * H},
        {"EST5EDT,0/0,J365/25", 1'767'225'540, -4 * H},
        {"EST5EDT,0/0,J365/25", 1'721'044'800, -4 * H},
        // J60 is 1 March in every year; 59 counted from 0 is 29 February in a leap year.
        {"XXX3YYY,J60/2,J300/2", 1'709'269'199, -3 * H},
        {"XXX3YYY,J60/2,J300/2", 1'709'269'200, -2 * H},
        {"XXX3YYY,59/2,300/2", 1'709'182'799, -3 * H},
        {"XXX3YYY,59/2,300/2", 1'709'182'800, -2 * H},
        {"XXX3YYY,59/2,300/2", 1'677'646'799, -3 * H},
        {"XXX3YYY,59/2,300/2", 1'677'646'800, -2 * H},
        // Southern summer across the new year; an explicit summer offset.
        {"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", 1'705'320'000, 11 * H},
        {"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", 1'721'044'800, 21 * H / 2},
        {"<+0330>-3:30", 1'721'044'800, 7 * H / 2},
        {"NST3:30NDT,M3.2.0,M11.1.0", 1'705'320'000, -7 * H / 2},
    };
    for (const auto& c : cases) {
        const auto rule = ZoneRule::parse(c.rule);
        ASSERT_TRUE(rule) << c.rule;
        // In the rule for summer time all year, the end on day 365 at 25:00 at -4 is 05:00Z on 1
        // January, the same moment as the next start at 00:00 at -5. The two meet, so no second of
        // standard time may appear at 1,735,707,600.
        EXPECT_EQ(rule->offsetAt(c.utcS), c.offsetS) << c.rule << " at " << c.utcS;
    }
    // Many of these are one step past a limit: month 13, week 6, weekday 7, J0, day 366 counted
    // from 0, minute 60, and 168 hours as a time of change. Others stop too early, have a name of
    // fewer than three letters or carry text after the end.
    for (const char* bad :
         {"", "EE-2", "EET", "EET-25", "EET-2EEST", "EET-2EEST,M4.5.5", "EET-2EEST,M13.1.0,M10.5.0",
          "EET-2EEST,M4.6.0,M10.5.0", "EET-2EEST,M4.5.7,M10.5.0", "EET-2EEST,J0,J365",
          "EET-2EEST,366,J1", "EET-2EEST,M4.5.5/168,M10.5.4", "EET-2 ", "<AB>-2", "<+03", "<+0?>-3",
          "EET-2:60", "EET-2EEST,M4.5.5,M10.5.4x"}) {
        EXPECT_FALSE(ZoneRule::parse(bad)) << bad;
    }
}

TEST(Zoneinfo, NamesNeverLeaveTheFolder) {
    for (const char* good : {"UTC", "Africa/Cairo", "America/Argentina/Buenos_Aires", "Etc/GMT+5",
                             "America/Port-au-Prince"}) {
        EXPECT_TRUE(Zoneinfo::nameOk(good)) << good;
    }
    for (const char* bad :
         {"", "/etc/passwd", "../etc/passwd", "Africa/../../etc/passwd", "Africa/", "Africa//Cairo",
          ".", "Africa/./Cairo", "Africa\\Cairo", "Africa/Cairo\n", "Africa/Cairo "}) {
        EXPECT_FALSE(Zoneinfo::nameOk(bad)) << bad;
        // Loading has to refuse the name by itself too, for callers that do not ask `nameOk`
        // first.
        EXPECT_FALSE(Zoneinfo::load(bad, Zoneinfo::root())) << bad;
    }
    // The explicit length of 14 keeps the zero byte and the "x" in the string. Without it the text
    // would end at "Africa/Cairo", which is a good name.
    EXPECT_FALSE(Zoneinfo::nameOk(std::string("Africa/Cairo\0x", 14)));
    // Made of a letter that names may contain, so the length is what gets it refused.
    EXPECT_FALSE(Zoneinfo::nameOk(std::string(129, 'A')));
}

TEST(Zoneinfo, ReadsOnlyWholeFilesUnderItsFolder) {
    const ostrakel::tests::TempDir dir;
    std::filesystem::create_directories(dir.path() / "Test");
    dir.write("Test/Zone", Written{}.bytes());
    // The first block alone takes 65 bytes, so a cut at 60 falls inside it.
    dir.write("Test/Cut", Written{}.bytes().substr(0, 60));
    // A folder has a well-formed name and exists, yet it must not be read as a zone.
    std::filesystem::create_directories(dir.path() / "Test/Folder");
    const auto zone = Zoneinfo::load("Test/Zone", dir.path());
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->offsetAt(2'000'000), 3 * H);
    EXPECT_FALSE(Zoneinfo::load("Test/Cut", dir.path()));
    EXPECT_FALSE(Zoneinfo::load("Test/Folder", dir.path()));
    EXPECT_FALSE(Zoneinfo::load("Test/Missing", dir.path()));
    // The kept zone is the one read before, shared.
    EXPECT_EQ(Zoneinfo::zone("Africa/Cairo"), Zoneinfo::zone("Africa/Cairo"));
    // Passes as a name but has no file, so the lookup yields nothing.
    EXPECT_FALSE(Zoneinfo::zone("Not/AZone"));
}

} // namespace ostrakel_tests::tzif_zone_test_cpp
