// Stored tank series: their JSON form, validity, resampling and the choice of source.
#include "ostrakel/divelog/dive_tanks.hpp"

#include "ostrakel/util/json_errors.hpp"

#include "tests/ostrakel/divefile/divefile_fixtures.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ostrakel_tests::dive_tanks_test_cpp {

namespace {

using ostrakel::DiveTank;
using ostrakel::DiveTanks::Sample;
using ostrakel::DiveTanks::Series;
using ostrakel::DiveTanks::tracks;

// Checks the stored tank form from both sides: DiveTank as JSON with its validity rules, then
// tracks, which turns raw Series samples into DiveTank values, and forDive, which picks the series
// to use. Raw samples hold times in milliseconds and pressures in bar, while tanks hold seconds
// from the dive start and tenths of a bar, so 200 bar at the start becomes 2000 at 0. Tables of
// cases pass their name to the assertion, so a failure tells which row broke.
DiveTank read(const char* text) {
    return ostrakel::fromJson(nlohmann::json::parse(text), std::type_identity<DiveTank>{});
}

TEST(DiveTank, JsonForm) {
    const DiveTank tank{"Back", {0, 10}, {2000, 1990}};
    EXPECT_EQ(ostrakel::toJson(tank).dump(), R"({"name":"Back","t":[0,10],"p":[2000,1990]})");
    EXPECT_EQ(read(R"({"name":"Back","t":[0,10],"p":[2000,1990]})"), tank);
    EXPECT_EQ(ostrakel::toJson(DiveTank{}).dump(), R"({"name":"","t":[],"p":[]})");
    // Each key is read on its own; a wrong type gives the empty value.
    EXPECT_EQ(read(R"({"name":5,"t":"x","p":[1,2.5]})"), DiveTank{});
    // A missing key gives the empty value too. Decoding does not compare the lengths of t and p,
    // so two times without pressures are read as they stand; isValid is what rejects uneven lists.
    EXPECT_EQ(read(R"({"t":[1,2]})"), (DiveTank{"", {1, 2}, {}}));
    EXPECT_THROW(read("[1]"), ostrakel::DecodingError);
}

// The rows sit on both sides of the limits: 40 and 41 characters, 6000 and 6001 tenths of a bar.
// Times must rise strictly, so {5, 5} fails, while a tank without samples is valid.
TEST(DiveTank, Validity) {
    struct Case {
        const char* name;
        DiveTank tank;
        bool valid;
    };
    const std::vector<Case> cases{
        {"empty", {}, true},
        {"plain", {"T1", {0, 10}, {0, 6000}}, true},
        {"40 characters", {std::string(40, 'x'), {}, {}}, true},
        {"41 characters", {std::string(41, 'x'), {}, {}}, false},
        {"uneven", {"T1", {0, 10}, {1}}, false},
        {"equal times", {"T1", {5, 5}, {1, 1}}, false},
        {"above 600 bar", {"T1", {0}, {6001}}, false},
        {"negative", {"T1", {0}, {-1}}, false},
        {"2401 samples",
         {"T1", std::vector<std::int64_t>(2401), std::vector<std::int64_t>(2401)},
         false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.tank.isValid(), c.valid) << c.name;
    }
}

Series secondsSeries(const std::string& name, std::int64_t start,
                     const std::vector<std::pair<double, double>>& secBar) {
    Series s{name, {}};
    for (const auto& [sec, bar] : secBar) {
        // The product is cast, not the seconds, so that fractions survive: 2.4 s gives 2400 ms,
        // where casting first would give 2000.
        s.samples.push_back({start + static_cast<std::int64_t>(sec * 1000), bar});
    }
    return s;
}

TEST(DiveTanks, TracksResampling) {
    const std::int64_t start = 1'700'000'000'000;
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> samples;
        std::int64_t stepS;
        // Empty means that no tank comes out, which happens when fewer than two samples are left.
        std::optional<DiveTank> tank;
    };
    // With a step of 10, the sample at 4 s goes, 10 stays as a whole step after 0, and 19 goes as
    // it lies 9 s after 10. Pressures are clamped to 0..6000 after scaling, and 199.96 bar rounds
    // from 1999.6 to 2000. NaN and infinity are dropped instead of clamped, so the infinity at 2 s
    // does not show up as 6000.
    const std::vector<Case> cases{
        {"step drops samples too close",
         {{0, 200}, {4, 199}, {10, 198}, {19, 197}},
         10,
         DiveTank{"T", {0, 10}, {2000, 1980}}},
        {"a sample a whole step later is kept",
         {{0, 200}, {10, 198}, {20, 196}},
         10,
         DiveTank{"T", {0, 10, 20}, {2000, 1980, 1960}}},
        {"unsorted input is sorted",
         {{10, 198}, {0, 200}},
         1,
         DiveTank{"T", {0, 10}, {2000, 1980}}},
        {"before the start dropped",
         {{-5, 210}, {0, 200}, {1, 199}},
         1,
         DiveTank{"T", {0, 1}, {2000, 1990}}},
        {"all before the start", {{-5, 210}, {-3, 200}}, 1, std::nullopt},
        {"one sample", {{0, 200}}, 1, std::nullopt},
        {"pressures clamped and rounded",
         {{0, 612.3}, {1, -3}, {2, 199.96}},
         1,
         DiveTank{"T", {0, 1, 2}, {6000, 0, 2000}}},
        {"half seconds round away from zero",
         {{0.5, 200}, {2.4, 199}},
         1,
         DiveTank{"T", {1, 2}, {2000, 1990}}},
        {"non-finite pressures dropped",
         {{0, 200}, {1, NAN}, {2, INFINITY}, {3, 190}},
         1,
         DiveTank{"T", {0, 3}, {2000, 1900}}},
    };
    for (const auto& c : cases) {
        const auto out = tracks({secondsSeries("T", start, c.samples)}, start, c.stepS);
        if (c.tank) {
            // ASSERT ends the test here on a wrong size, before out[0] could index an empty
            // vector.
            ASSERT_EQ(out.size(), 1u) << c.name;
            EXPECT_EQ(out[0], *c.tank) << c.name;
        } else {
            EXPECT_TRUE(out.empty()) << c.name;
        }
    }
}

TEST(DiveTanks, TracksLimits) {
    std::vector<std::pair<double, double>> many;
    for (int i = 0; i < 2401; ++i) {
        many.emplace_back(i, 200);
    }
    // At a step of 1 s none of the 2401 samples is thinned out. One sample over the limit costs
    // the whole tank, it is not cut to 2400.
    EXPECT_TRUE(tracks({secondsSeries("T", 0, many)}, 0, 1).empty());
    many.pop_back();
    EXPECT_EQ(tracks({secondsSeries("T", 0, many)}, 0, 1).size(), 1u);

    std::vector<Series> seven;
    for (int i = 0; i < 7; ++i) {
        seven.push_back(
            secondsSeries(std::string(45, static_cast<char>('a' + i)), 0, {{0, 200}, {1, 199}}));
    }
    // Tanks beyond the sixth are left out and input order is kept, so the last one is 'f'. Its 45
    // letters are cut to the 40 that isValid allows.
    const auto six = tracks(seven, 0, 1);
    ASSERT_EQ(six.size(), 6u);
    EXPECT_EQ(six[5].name, std::string(40, 'f'));

    // Times far from the start neither overflow nor reach an integer conversion.
    const Series extreme{"T", {{INT64_MIN, 1}, {INT64_MAX, 2}, {0, 3}, {1000, 4}}};
    // With the start at INT64_MAX one sample is not before it, too few for a tank. With the start
    // at 0, the samples at 0 and 1000 ms are enough for one.
    EXPECT_EQ(tracks({extreme}, INT64_MAX, 1).size(), 0u);
    EXPECT_EQ(tracks({extreme}, 0, 1).size(), 1u);
}

TEST(DiveTanks, ForDive) {
    using ostrakel::DiveTanks::forDive;
    const auto uddf = divefile_fixtures::readFixture("two_tanks.uddf");
    // One sample is too few for tracks, so getting this series back unchanged shows that forDive
    // does not resample.
    const std::vector<Series> own{{"own", {{0, 200}}}};
    // The span only views uddf, which has to outlive the calls below.
    const std::span<const std::uint8_t> bytes(uddf);
    // The dive's own series win; the garbage file is never read.
    const auto garbage = divefile_fixtures::bytesOf("<uddf><dive>");
    EXPECT_EQ(forDive(own, std::span<const std::uint8_t>(garbage), "x.uddf", 0), own);
    EXPECT_EQ(forDive({}, bytes, "x.uddf", 0).size(), 2u);
    // For this file 0 as the last argument finds series; 1 and 2 give an empty list and no
    // exception, as does having no file at all.
    EXPECT_TRUE(forDive({}, bytes, "x.uddf", 1).empty());
    EXPECT_TRUE(forDive({}, bytes, "x.uddf", 2).empty());
    EXPECT_TRUE(forDive({}, std::nullopt, "x.uddf", 0).empty());
}

} // namespace

} // namespace ostrakel_tests::dive_tanks_test_cpp
