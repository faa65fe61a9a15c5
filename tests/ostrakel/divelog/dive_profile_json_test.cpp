// The stored profile record read for the plan comparison: required series, the sample bound and
// tanks that do not hold together.
#include "ostrakel/divelog/dive_profile_json.hpp"

#include "ostrakel/util/json_errors.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ostrakel::tests::dive_profile_json_test_cpp {
namespace {

// Checks storedDiveProfile against one stored JSON record, which each test takes fresh and then
// alters. The unaltered record holds a usable tank, a tank whose times run backwards, an entry
// that is no object and an unknown key, so a single read shows what gets skipped. Broken series
// end in DecodingError, while the tank faults tried here leave the profile readable.
nlohmann::json record() {
    return nlohmann::json::parse(R"({"id":"6F1B7C2E-8D4A-4E0B-9C1D-2A3B4C5D6E7F","start":1,
        "t":[0,60,120],"d":[0,1500,0],"c":[],"source":"fit","updatedAt":2,
        "tanks":[{"name":"Back","t":[0,120],"p":[2000,1200]},
                 {"name":"Broken","t":[120,0],"p":[2000,1200]},
                 "not a tank"],
        "future":true})");
}

TEST(StoredDiveProfile, ReadsTheSeriesAndKeepsOnlyValidTanks) {
    const auto profile = storedDiveProfile(record());
    EXPECT_EQ(profile.t, (std::vector<std::int64_t>{0, 60, 120}));
    EXPECT_EQ(profile.d, (std::vector<std::int64_t>{0, 1500, 0}));
    ASSERT_TRUE(profile.tanks);
    ASSERT_EQ(profile.tanks->size(), 1U);
    EXPECT_EQ((*profile.tanks)[0].name, "Back");
}

TEST(StoredDiveProfile, RefusesRecordsThatDoNotRead) {
    struct Case {
        const char* name;
        void (*change)(nlohmann::json&);
    };
    // 1e30 is a whole number, so it covers the range of the 64-bit integers the series hold and
    // not the fraction case again.
    const Case cases[] = {
        {"no time series", [](nlohmann::json& j) { j.erase("t"); }},
        {"depth not a list", [](nlohmann::json& j) { j["d"] = "deep"; }},
        {"a fraction among the depths", [](nlohmann::json& j) { j["d"][1] = 15.5; }},
        {"a text among the times", [](nlohmann::json& j) { j["t"][0] = "0"; }},
        {"beyond the 64-bit range", [](nlohmann::json& j) { j["d"][1] = 1e30; }},
        {"more samples than a profile holds",
         [](nlohmann::json& j) { j["t"] = std::vector<int>(2401, 1); }},
        {"not an object", [](nlohmann::json& j) { j = nlohmann::json::array(); }},
    };
    for (const auto& c : cases) {
        // A fresh record per case keeps one change from causing the refusal expected of the next.
        auto json = record();
        c.change(json);
        EXPECT_THROW(storedDiveProfile(json), DecodingError) << c.name;
    }
}

TEST(StoredDiveProfile, TanksAreOptional) {
    auto json = record();
    json.erase("tanks");
    EXPECT_FALSE(storedDiveProfile(json).tanks);
    // A list loses just its bad entries, but a value that is no list loses the whole field, as if
    // the key were absent.
    json["tanks"] = 3;
    EXPECT_FALSE(storedDiveProfile(json).tanks);
}

} // namespace
} // namespace ostrakel::tests::dive_profile_json_test_cpp
