// Building profiles from samples, their tank hook, derived values, validity and JSON form.
#include "ostrakel/divelog/dive_profile.hpp"

#include "ostrakel/util/json_errors.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <random>

namespace ostrakel_tests::dive_profile_test_cpp {

using namespace ostrakel;

namespace {

// Exercises DiveProfile from construction to storage. Samples go through DiveProfile::from, which
// sorts, steps, rounds and thins them into parallel integer series; withTanks then adds pressure
// tracks, and toJson and diveProfileFromJson carry the result out and back. Tests of validity,
// derived values and JSON skip the sampling and start from a hand-built profile, so they can also
// hold series that from would not give. Depths are in centimetres, temperatures in tenths of a
// degree, and times in whole seconds from the first sample with a depth.
const Uuid someId = *Uuid::parse("0A1B2C3D-4E5F-4061-8273-94A5B6C7D8E9");
constexpr double t0 = 7.0e8; // seconds since 2001

// Offsets count from t0, so the times expected in a profile can be read straight from the test
// when its first sample is at 0.
FITSample at(double s, std::optional<double> depth, std::optional<double> temp = {}) {
    return {Date{t0 + s}, depth, temp};
}

using Series = std::vector<std::int64_t>;

// Sets the two series alone and leaves the other fields at their defaults, without checking that
// the lengths agree; some tests rely on passing unequal ones.
DiveProfile plain(Series t, Series d) {
    DiveProfile p;
    p.t = std::move(t);
    p.d = std::move(d);
    return p;
}

} // namespace

TEST(DiveProfileFrom, TakesSamplesByStepAndKeepsTheEnd) {
    struct Case {
        const char* name;
        std::vector<FITSample> samples;
        std::int64_t step;
        Series t;
        Series d;
    };
    // Samples at 0 to 10 s with a step of 4 give 0, 4 and 8; 10 is only 2 s further on and is
    // there because the end of the dive must survive.
    std::vector<FITSample> everySecond;
    for (int s = 0; s <= 10; ++s) {
        everySecond.push_back(at(s, 5));
    }
    // Time 0 is the first sample that has a depth: with depths at 1 s and 9 s the profile reads 0
    // and 8. Rounding is done in centimetres, so 0.125 m is 12.5 and becomes 13, while 0.124 m
    // becomes 12. Keeping the deepest sample shifts what follows: once 6 s is kept, 8 s is only 2
    // s later and drops out, and 12 s comes next.
    const Case cases[] = {
        {"4 s step keeps the final sample", everySecond, 4, {0, 4, 8, 10}, {500, 500, 500, 500}},
        {"step 0 behaves as 1", {at(0, 1), at(1, 2), at(2, 3)}, 0, {0, 1, 2}, {100, 200, 300}},
        {"negative step behaves as 1", {at(0, 1), at(1, 2)}, -5, {0, 1}, {100, 200}},
        {"0.3 s apart rounds onto one second", {at(0, 1), at(0.3, 2)}, 4, {0}, {100}},
        {"samples without depth are ignored",
         {at(0, std::nullopt, 30), at(1, 1), at(5, std::nullopt), at(9, 2)},
         4,
         {0, 8},
         {100, 200}},
        {"negative depth is 0, halves round away",
         {at(0, -0.4), at(4, 0.125), at(8, 0.124)},
         4,
         {0, 4, 8},
         {0, 13, 12}},
        {"of several final samples in one second the deepest is kept",
         {at(0, 1), at(2, 3), at(2, 2)},
         4,
         {0, 2},
         {100, 300}},
        {"the deepest sample is kept between steps",
         {at(0, 1), at(4, 5), at(6, 31.5), at(8, 6), at(12, 2)},
         4,
         {0, 4, 6, 12},
         {100, 500, 3150, 200}},
        {"a deepest sample within the second of a kept one takes its place",
         {at(0, 1), at(4, 5), at(4.2, 9), at(8, 2)},
         4,
         {0, 4, 8},
         {100, 900, 200}},
    };
    for (const auto& c : cases) {
        const auto p = DiveProfile::from(c.samples, someId, c.step, Date{1});
        ASSERT_TRUE(p) << c.name;
        EXPECT_EQ(p->t, c.t) << c.name;
        EXPECT_EQ(p->d, c.d) << c.name;
        EXPECT_EQ(p->id, someId) << c.name;
    }
}

// Thinning a long dive to the stored bound used to drop the deepest sample, so the profile's
// maximum fell short of the logged one.
TEST(DiveProfileFrom, ThinningKeepsTheDeepestSample) {
    // 7207 samples against a bound of 2400 need every fourth one at most, as every third would
    // still leave 2403. Neither 4001 nor the final index 7206 is a multiple of 4, so plain
    // striding would miss both the deepest point and the end.
    std::vector<FITSample> samples;
    for (int s = 0; s < 3 * static_cast<int>(DiveProfile::maxSamples) + 7; ++s) {
        samples.push_back(at(s, s == 4001 ? 62.37 : 20.0 + (s % 5)));
    }
    const auto p = DiveProfile::from(samples, someId, 1);
    ASSERT_TRUE(p);
    EXPECT_LE(p->t.size(), DiveProfile::maxSamples);
    EXPECT_EQ(*std::max_element(p->d.begin(), p->d.end()), 6237);
    EXPECT_EQ(p->t.front(), 0);
    EXPECT_EQ(p->t.back(), static_cast<std::int64_t>(samples.size()) - 1);
    // is_sorted lets equal neighbours pass and adjacent_find rules them out, so together they show
    // strictly increasing times, which isValid demands.
    EXPECT_TRUE(std::is_sorted(p->t.begin(), p->t.end()));
    EXPECT_TRUE(std::adjacent_find(p->t.begin(), p->t.end()) == p->t.end());
    // Equal positions in both series prove that the depth still belongs to its own second; a
    // maximum written over a neighbouring sample would pass the checks above but fail here.
    EXPECT_EQ(std::find(p->d.begin(), p->d.end(), 6237) - p->d.begin(),
              std::find(p->t.begin(), p->t.end(), 4001) - p->t.begin());
}

TEST(DiveProfileFrom, OrderDoesNotMatterAndFieldsAreSet) {
    std::vector<FITSample> samples;
    for (int s = 0; s < 40; ++s) {
        samples.push_back(at(s + 10, s % 7, s == 12 ? std::optional(11.5) : std::nullopt));
    }
    const auto sorted = DiveProfile::from(samples, someId, 4, Date{5});
    // A fixed seed keeps a failure repeatable.
    std::mt19937 rng(7);
    std::shuffle(samples.begin(), samples.end(), rng);
    const auto shuffled = DiveProfile::from(samples, someId, 4, Date{5});
    ASSERT_TRUE(sorted);
    // Compares every field at once, start included, so the start has to come from the earliest
    // sample and not from whichever happens to be first in the vector.
    EXPECT_EQ(sorted, shuffled);
    EXPECT_EQ(sorted->start, Date{t0 + 10});
    EXPECT_EQ(sorted->source, "fit");
    EXPECT_EQ(sorted->updatedAt, Date{5});
    EXPECT_FALSE(sorted->tanks || sorted->sp || sorted->po || sorted->sw || sorted->ev ||
                 sorted->dc);
}

TEST(DiveProfileFrom, HoldsTheTemperature) {
    // The first reading, 12.3 at 2 s, also fills the seconds before it, and each reading holds
    // until the next one, so 3 s repeats 123 and 5 s repeats 110.
    const std::vector<FITSample> samples{at(0, 1), at(1, 1),       at(2, 1, 12.3),
                                         at(3, 1), at(4, 1, 11.0), at(5, 1)};
    const auto p = DiveProfile::from(samples, someId, 1);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->c, (Series{123, 123, 123, 123, 110, 110}));
    EXPECT_EQ(p->minTempC(), 11.0);
    // A temperature on a skipped sample changes nothing.
    const auto skipped = DiveProfile::from(
        std::vector<FITSample>{at(0, 1, 20), at(1, 1, 5), at(4, 1), at(5, 1)}, someId, 4);
    ASSERT_TRUE(skipped);
    // Step 4 keeps 0, 4 and the final 5 s. The 5 degrees read at 1 s do not carry over to 4 s,
    // because only kept samples feed the series.
    EXPECT_EQ(skipped->c, (Series{200, 200, 200}));
    const auto none = DiveProfile::from(std::vector<FITSample>{at(0, 1), at(4, 1)}, someId, 4);
    ASSERT_TRUE(none);
    // Without a single reading the series stays empty instead of being filled with zeros, which
    // would read as 0 degrees.
    EXPECT_TRUE(none->c.empty());
    EXPECT_FALSE(none->minTempC());
}

TEST(DiveProfileFrom, GivesNothingForTooFewOrTooDeep) {
    // The vector type is spelled out because from also takes a RecordedDive, and bare braces would
    // not say which is meant.
    EXPECT_FALSE(DiveProfile::from(std::vector<FITSample>{}, someId, 4));
    EXPECT_FALSE(
        DiveProfile::from(std::vector<FITSample>{at(0, 5), at(4, std::nullopt)}, someId, 4));
    // 400.01 m is 40001 cm, one past the limit, and as the final sample it cannot be skipped.
    EXPECT_FALSE(DiveProfile::from(std::vector<FITSample>{at(0, 5), at(4, 400.01)}, someId, 4));
    // The same depth on a skipped sample has no effect; so has a depth that is not a number.
    EXPECT_TRUE(DiveProfile::from(
        std::vector<FITSample>{at(0, 5), at(1, 400.01), at(2, std::nan("")), at(4, 5)}, someId, 4));
    // 1e300 m does not fit a 64-bit integer, and converting such a double is undefined in C++, so
    // the range has to be checked before the conversion.
    EXPECT_FALSE(DiveProfile::from(std::vector<FITSample>{at(0, 5), at(4, 1e300)}, someId, 4));
}

TEST(DiveProfileFrom, ThinsToTheBoundKeepingFirstAndLast) {
    struct Case {
        std::size_t n;
        std::size_t expected;
    };
    // The counts follow a stride of n / 2400 rounded up: 2401 gives stride 2 and 1201 samples,
    // 4801 gives stride 3 and 1601. With 4800 the stride of 2 already fills all 2400 places and
    // ends at 4798, so the last sample, 4799, has to take a place instead of being appended. 7199
    // does the same with stride 3.
    for (const auto c : {Case{2400, 2400}, Case{2401, 1201}, Case{4800, 2400}, Case{4801, 1601},
                         Case{7199, 2400}}) {
        std::vector<FITSample> samples;
        for (std::size_t i = 0; i < c.n; ++i) {
            // A constant depth leaves no single deepest sample that would need a place of its own
            // and change the count.
            samples.push_back(at(static_cast<double>(i), 3, 20));
        }
        const auto p = DiveProfile::from(samples, someId, 1);
        ASSERT_TRUE(p) << c.n;
        EXPECT_EQ(p->t.size(), c.expected) << c.n;
        EXPECT_EQ(p->c.size(), c.expected) << c.n;
        EXPECT_EQ(p->t.front(), 0) << c.n;
        EXPECT_EQ(p->t.back(), static_cast<std::int64_t>(c.n - 1)) << c.n;
        EXPECT_LE(p->t.size(), DiveProfile::maxSamples) << c.n;
    }
}

TEST(DiveProfile, DerivedValues) {
    const auto p = plain({0, 60, 120}, {0, 1000, 0});
    // The average is weighted by time along straight lines between samples: 0 to 10 m and back
    // gives 5 m for each minute. A plain mean of the three depths would give 3.33.
    EXPECT_DOUBLE_EQ(p.averageDepthM(), 5.0);
    EXPECT_DOUBLE_EQ(p.maxDepthM(), 10.0);
    EXPECT_DOUBLE_EQ(p.durationMin(), 2.0);
    // One sample spans no time, so its own depth is the answer and nothing is divided by a zero
    // duration.
    EXPECT_DOUBLE_EQ(plain({0}, {700}).averageDepthM(), 7.0);
    EXPECT_DOUBLE_EQ(DiveProfile{}.maxDepthM(), 0.0);
    EXPECT_DOUBLE_EQ(DiveProfile{}.durationMin(), 0.0);
    // A record from outside with a shorter depth series is read only as far as both reach.
    EXPECT_DOUBLE_EQ(plain({0, 60, 120}, {1000, 1000}).averageDepthM(), 10.0);
}

TEST(DiveProfile, Validity) {
    struct Case {
        const char* name;
        void (*change)(DiveProfile&);
        bool valid;
    };
    // Text limits count characters, not bytes: the 20 umlauts take 40 bytes in UTF-8 and still
    // pass where 21 plain letters fail.
    const Case cases[] = {
        {"plain", [](DiveProfile&) {}, true},
        {"no samples", [](DiveProfile& p) { p.t.clear(), p.d.clear(); }, false},
        {"times not increasing", [](DiveProfile& p) { p.t[1] = 0; }, false},
        {"depth series shorter", [](DiveProfile& p) { p.d.pop_back(); }, false},
        {"depth beyond 400 m", [](DiveProfile& p) { p.d[1] = 40001; }, false},
        {"depth 400 m", [](DiveProfile& p) { p.d[1] = 40000; }, true},
        {"negative depth", [](DiveProfile& p) { p.d[1] = -1; }, false},
        {"temperature of another length", [](DiveProfile& p) { p.c = {1}; }, false},
        {"unbounded temperatures",
         [](DiveProfile& p) {
             // These are -90.0 and 900.0 degrees; temperatures are checked for their number alone,
             // which has to match the times or be zero.
             p.c = {-900, 9000, 0};
         },
         true},
        {"source of 21 characters", [](DiveProfile& p) { p.source = std::string(21, 'x'); }, false},
        {"source of 20 umlauts", [](DiveProfile& p) { p.source = "ääääääääääääääääääää"; }, true},
        {"empty tank list", [](DiveProfile& p) { p.tanks.emplace(); }, true},
        {"seven tanks",
         [](DiveProfile& p) {
             p.tanks = std::vector<DiveTank>(7, DiveTank{"T", {0}, {2000}});
         },
         false},
        {"invalid tank",
         [](DiveProfile& p) {
             // Pressures are in tenths of a bar, so this is 600.1 bar.
             p.tanks = std::vector<DiveTank>{DiveTank{"T", {0}, {6001}}};
         },
         false},
        {"setpoint per sample",
         [](DiveProfile& p) {
             // Setpoints are in hundredths of a bar, and 400, or 4.00 bar, is still allowed.
             p.sp = Series{0, 130, 400};
         },
         true},
        {"setpoint too high",
         [](DiveProfile& p) {
             p.sp = Series{0, 130, 401};
         },
         false},
        {"ppO2 of another length", [](DiveProfile& p) { p.po = Series{100}; }, false},
        {"switches at equal times",
         [](DiveProfile& p) {
             // Switches may share a second, unlike samples, whose times must strictly increase.
             p.sw = std::vector<DiveGasSwitch>{{5, 21, 0}, {5, 50, 0}};
         },
         true},
        {"switches out of order",
         [](DiveProfile& p) {
             p.sw = std::vector<DiveGasSwitch>{{6, 21, 0}, {5, 50, 0}};
         },
         false},
        {"switch gas over 100 %",
         [](DiveProfile& p) {
             // Oxygen and helium are bounded by their sum as well: 21 + 80 is 101 %.
             p.sw = std::vector<DiveGasSwitch>{{5, 21, 80}};
         },
         false},
        {"201 switches",
         [](DiveProfile& p) {
             // The repeated switch is in order and its gas is possible, so the count alone makes
             // the profile invalid.
             p.sw = std::vector<DiveGasSwitch>(201, {1, 21, 0});
         },
         false},
        {"event kind of 9 characters",
         [](DiveProfile& p) {
             p.ev = std::vector<DiveEvent>{{1, "bookmark1", 0}};
         },
         false},
        {"events out of order",
         [](DiveProfile& p) {
             p.ev = std::vector<DiveEvent>{{9, "mark", 0}, {1, "mark", 0}};
         },
         false},
        {"401 events",
         [](DiveProfile& p) {
             p.ev = std::vector<DiveEvent>(401, {1, "mark", 0});
         },
         false},
        {"model of 25 characters", [](DiveProfile& p) { p.dc = std::string(25, 'x'); }, false},
    };
    for (const auto& c : cases) {
        auto p = plain({0, 60, 120}, {0, 1000, 0});
        c.change(p);
        EXPECT_EQ(p.isValid(), c.valid) << c.name;
    }
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_FALSE((DiveGasSwitch{-1, 21, 0}.isValid()));
    EXPECT_FALSE((DiveGasSwitch{0, 21, 80}.isValid()));
    // 20 + 80 is exactly 100 %, a mix without nitrogen, and is accepted.
    EXPECT_TRUE((DiveGasSwitch{0, 20, 80}.isValid()));
}

TEST(DiveProfile, WithTanks) {
    const auto p = plain({0, 60, 120}, {0, 1000, 0});
    EXPECT_EQ(p.withTanks(std::nullopt, std::nullopt), p);
    EXPECT_EQ(p.withTanks(std::vector<DiveTanks::Series>{}, std::nullopt), p);
    // Tank tracks carry absolute milliseconds since 1970, so the profile's start has to be brought
    // to the same scale before they can be lined up.
    const std::int64_t startMs = *p.start.roundedMillisecondsSince1970();
    const DiveTanks::Series back{"Back", {{startMs, 200}, {startMs + 30'000, 180}}};
    const auto withBack = p.withTanks(std::vector{back}, std::nullopt);
    ASSERT_TRUE(withBack.tanks);
    ASSERT_EQ(withBack.tanks->size(), 1u);
    EXPECT_EQ((*withBack.tanks)[0].t, (Series{0, 30}));
    // 200 and 180 bar are stored in tenths.
    EXPECT_EQ((*withBack.tanks)[0].p, (Series{2000, 1800}));
    // A start given explicitly wins over the profile's.
    const auto shifted = p.withTanks(std::vector{back}, startMs - 10'000);
    ASSERT_TRUE(shifted.tanks);
    EXPECT_EQ((*shifted.tanks)[0].t, (Series{10, 40}));
    // Tracks that give no record leave the field absent; tracks that would make the profile
    // invalid leave it unchanged.
    const DiveTanks::Series single{"One", {{startMs, 200}}};
    EXPECT_FALSE(p.withTanks(std::vector{single}, std::nullopt).tanks);
    auto badSource = p;
    // The same track gave a tank above, so the 30-character source is what makes the result
    // invalid and brings the profile back untouched.
    badSource.source = std::string(30, 'x');
    EXPECT_EQ(badSource.withTanks(std::vector{back}, std::nullopt), badSource);
}

TEST(DiveProfileJson, RoundTripsAndLeavesAbsentKeysOut) {
    auto full = plain({0, 60, 120}, {0, 1000, 0});
    full.id = someId;
    // The quarter second shows that the start is not cut to whole seconds as the sample times are.
    full.start = Date{t0 + 0.25};
    full.c = {201, 195, 190};
    full.updatedAt = Date{t0 + 9000.5};
    full.tanks = std::vector<DiveTank>{DiveTank{"Back", {0, 60}, {2000, 1700}}};
    full.sp = Series{70, 130, 130};
    full.po = Series{69, 128, 131};
    full.sw = std::vector<DiveGasSwitch>{{60, 50, 0}};
    full.ev = std::vector<DiveEvent>{{61, "alarm", 3}};
    full.dc = "ZHL-16C GF 30/70";
    for (const auto coding : {DateCoding::store, DateCoding::sync}) {
        const nlohmann::json json = toJson(full, coding);
        auto back = diveProfileFromJson(json, coding);
        if (coding == DateCoding::sync) {
            // Taking the original dates here leaves all other fields under the exact comparison
            // below.
            back.start = full.start; // whole milliseconds in the sync form
            back.updatedAt = full.updatedAt;
        }
        EXPECT_EQ(back, full);
        // Equal profiles must hash equally, or unordered containers would fail to find them.
        EXPECT_EQ(std::hash<DiveProfile>{}(back), std::hash<DiveProfile>{}(full));
    }
    const auto json = nlohmann::json(toJson(full, DateCoding::store));
    EXPECT_EQ(json["id"], "0A1B2C3D-4E5F-4061-8273-94A5B6C7D8E9");
    // The store form writes the date as seconds on the same scale that Date is built from.
    EXPECT_DOUBLE_EQ(json["start"].get<double>(), t0 + 0.25);

    const auto bare = plain({0, 60}, {0, 500});
    const nlohmann::json bareJson = toJson(bare, DateCoding::store);
    // An unset optional field is left out altogether, not written as null.
    for (const char* key : {"tanks", "sp", "po", "sw", "ev", "dc"}) {
        EXPECT_FALSE(bareJson.contains(key)) << key;
    }
    EXPECT_EQ(diveProfileFromJson(bareJson, DateCoding::store), bare);
}

TEST(DiveProfileJson, RefusesMissingOrMistypedKeys) {
    struct Case {
        const char* name;
        void (*change)(nlohmann::json&);
    };
    // Optional keys may be absent, but once present they must have the right type. A bad tank
    // entry throws here, whereas storedDiveProfile drops it and reads on.
    const Case cases[] = {
        {"no id", [](nlohmann::json& j) { j.erase("id"); }},
        {"id not an identifier", [](nlohmann::json& j) { j["id"] = "dive-1"; }},
        {"no start", [](nlohmann::json& j) { j.erase("start"); }},
        {"start a text", [](nlohmann::json& j) { j["start"] = "yesterday"; }},
        {"no temperatures", [](nlohmann::json& j) { j.erase("c"); }},
        {"a fraction among the depths", [](nlohmann::json& j) { j["d"][1] = 15.5; }},
        {"source a number", [](nlohmann::json& j) { j["source"] = 3; }},
        {"no updatedAt", [](nlohmann::json& j) { j.erase("updatedAt"); }},
        {"setpoints not a list", [](nlohmann::json& j) { j["sp"] = 130; }},
        {"switch without helium",
         [](nlohmann::json& j) {
             // The outer braces make a list and the inner pairs an object, so the entry has the
             // right shape and lacks only its helium.
             j["sw"] = {{{"t", 1}, {"o2", 21}}};
         }},
        {"event kind a number",
         [](nlohmann::json& j) {
             j["ev"] = {{{"t", 1}, {"k", 1}, {"v", 0}}};
         }},
        {"model a number", [](nlohmann::json& j) { j["dc"] = 16; }},
        {"tank not an object", [](nlohmann::json& j) { j["tanks"] = {1}; }},
        {"not an object", [](nlohmann::json& j) { j = nlohmann::json::array(); }},
    };
    const nlohmann::json good = toJson(plain({0, 60}, {0, 500}), DateCoding::store);
    // Shows that the unchanged record reads; otherwise each case below could throw for a reason of
    // its own.
    ASSERT_NO_THROW(diveProfileFromJson(good, DateCoding::store));
    for (const auto& c : cases) {
        auto json = good;
        c.change(json);
        EXPECT_THROW(diveProfileFromJson(json, DateCoding::store), DecodingError) << c.name;
    }
}

} // namespace ostrakel_tests::dive_profile_test_cpp
