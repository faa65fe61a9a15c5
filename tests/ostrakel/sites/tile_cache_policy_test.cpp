// Tile freshness from the server's caching headers, the serve-or-ask decision, the eviction
// plan and the index record's JSON form.
#include "ostrakel/sites/tile_cache_policy.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel::tests::tile_cache_policy_test_cpp {
namespace {

// Seven days, the shortest freshness a tile gets whatever the headers say.
constexpr double week = 604'800;
const Date now{800'000'000};
// "Sun, 06 Nov 1994 08:49:37 GMT" in seconds since 2001.
constexpr double sample1994 = 784'111'777.0 - Date::kSecondsFrom1970To2001;

TEST(TileCachePolicy, FreshnessFromHeaders) {
    struct Case {
        const char* name;
        std::vector<HttpHeader> headers;
        double seconds; // after now
    };
    const std::string future = "Sat, 01 Jan 2050 00:00:00 GMT";
    // 2,524,608,000 is the start of 2050 in seconds since 1970. It is moved to the 2001 epoch,
    // then made relative to now like the other rows.
    const double futureSeconds =
        2'524'608'000.0 - Date::kSecondsFrom1970To2001 - now.secondsSince2001;
    // The result is the larger of one week and max-age less Age. 2,592,000 - 100 = 2,591,900
    // stands, while an age of 3,000,000 would leave a negative rest and gives the week. Expires is
    // read only when there is no usable max-age, so max-age=10 yields the week even beside a date
    // in 2050.
    const Case cases[] = {
        {"no headers", {}, week},
        {"short max-age loses to the floor", {{"Cache-Control", "public, max-age=86400"}}, week},
        {"long max-age less age",
         {{"Cache-Control", "max-age=2592000"}, {"Age", " 100 "}},
         2'591'900},
        {"age beyond max-age", {{"cache-control", "max-age=2592000"}, {"age", "3000000"}}, week},
        {"max-age 0", {{"Cache-Control", "max-age=0"}}, week},
        {"quoted value counts", {{"Cache-Control", "max-age=\"2592000\""}}, 2'592'000},
        {"upper-case name counts", {{"CACHE-CONTROL", "MAX-AGE=2592000"}}, 2'592'000},
        {"blank before = does not count", {{"Cache-Control", "max-age =2592000"}}, week},
        {"not a number does not count", {{"Cache-Control", "max-age=soon"}}, week},
        {"the last max-age decides",
         {{"Cache-Control", "max-age=2592000, max-age=1209600"}},
         1'209'600},
        {"unparsable age counts 0",
         {{"Cache-Control", "max-age=2592000"}, {"Age", "x"}},
         2'592'000},
        {"max-age beats Expires", {{"Cache-Control", "max-age=10"}, {"Expires", future}}, week},
        {"a late Expires", {{"Expires", future}}, futureSeconds},
        {"a past Expires", {{"Expires", "Sun, 06 Nov 1994 08:49:37 GMT"}}, week},
        {"an unparsable Expires", {{"Expires", "tomorrow"}}, week},
        {"the first of two names wins",
         {{"Cache-Control", "max-age=2592000"}, {"cache-control", "max-age=1"}},
         2'592'000},
        {"no-store is not looked at", {{"Cache-Control", "no-store, max-age=2592000"}}, 2'592'000},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(TileCachePolicy::freshUntil(c.headers, now).secondsSince2001,
                         now.secondsSince2001 + c.seconds)
            << c.name;
    }
}

TEST(TileCachePolicy, HttpDates) {
    // Blanks around the date are ignored.
    EXPECT_EQ(TileCachePolicy::parseHTTPDate("  Sun, 06 Nov 1994 08:49:37 GMT\t"),
              std::optional(Date{sample1994}));
    // The last second of a leap day, one second before 1 March 2024.
    EXPECT_EQ(TileCachePolicy::parseHTTPDate("Thu, 29 Feb 2024 23:59:59 GMT"),
              std::optional(Date::fromSecondsSince1970(1'709'251'199)));
    // Only the one fixed form is read. The two older HTTP date forms, another zone name, days
    // missing from the calendar, hour 24, an unknown weekday and a stray letter are all refused,
    // not corrected.
    for (const char* bad : {"Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994",
                            "Sun, 06 Nov 1994 08:49:37 UTC", "Sun, 31 Nov 1994 08:49:37 GMT",
                            "Thu, 29 Feb 2023 10:00:00 GMT", "Sun, 06 Nov 1994 24:00:00 GMT",
                            "Xyz, 06 Nov 1994 08:49:37 GMT", "Sun, 06 Nov 1994 08:49:3x GMT", ""}) {
        EXPECT_FALSE(TileCachePolicy::parseHTTPDate(bad)) << bad;
    }
}

TEST(TileCachePolicy, Decision) {
    using D = TileCachePolicy::Decision;
    TileMeta meta;
    // Set exactly to now to test the boundary: a tile is fresh only before this moment, so at the
    // moment itself it is revalidated, and one second earlier it is used as it is.
    meta.freshUntil = now;
    EXPECT_EQ(TileCachePolicy::decide(nullptr, true, now), D::download);
    // With the flag false, a record alone is not enough and the tile is downloaded in full.
    EXPECT_EQ(TileCachePolicy::decide(&meta, false, now), D::download);
    EXPECT_EQ(TileCachePolicy::decide(&meta, true, now), D::revalidate);
    EXPECT_EQ(TileCachePolicy::decide(&meta, true, Date{now.secondsSince2001 - 1}), D::useCached);
}

TEST(TileCachePolicy, EvictionPlan) {
    const auto record = [](std::int64_t bytes, double access) {
        TileMeta meta;
        meta.bytes = bytes;
        meta.lastAccess = Date{access};
        return meta;
    };
    // Listed out of order on purpose: the map sorts by name, and the access times run from a to c.
    std::map<std::string, TileMeta, std::less<>> index{
        {"c", record(400, 3)}, {"a", record(400, 1)}, {"b", record(400, 2)}};
    // The total of 1,200 is over the cap, so the oldest go until 0.9 * 1,000 = 900 is reached.
    // Dropping "a" leaves 800, which is enough.
    EXPECT_EQ(TileCachePolicy::evictionPlan(index, 1000, 0.9), std::vector<std::string>{"a"});
    // A total equal to the cap is not over it, so nothing goes, although it is above the 1,080
    // that eviction would aim for.
    EXPECT_EQ(TileCachePolicy::evictionPlan(index, 1200, 0.9), std::vector<std::string>{});
    // The goal is 450, so 1,200 falls to 800 and then to 400 before it stops.
    EXPECT_EQ(TileCachePolicy::evictionPlan(index, 500, 0.9), (std::vector<std::string>{"a", "b"}));
    // Equal dates go in path order.
    std::map<std::string, TileMeta, std::less<>> tied{
        {"z", record(400, 5)}, {"m", record(400, 5)}, {"b", record(400, 5)}};
    EXPECT_EQ(TileCachePolicy::evictionPlan(tied, 500, 0.9), (std::vector<std::string>{"b", "m"}));
    // Sizes from a damaged index whose sum overflows saturate instead of wrapping into
    // "within the cap".
    std::map<std::string, TileMeta, std::less<>> huge{{"a", record(INT64_MAX, 1)},
                                                      {"b", record(INT64_MAX, 2)}};
    // Only checks that something is evicted; which tiles go is left open for such sizes.
    EXPECT_FALSE(TileCachePolicy::evictionPlan(huge, 1000, 0.9).empty());
}

TEST(TileCachePolicy, MetaJson) {
    TileMeta meta{1234, Date{1.5}, Date{2.25}, Date{3}, std::string("\"e\""), std::nullopt};
    const auto json = toJson(meta);
    // The entity tag keeps its own quotes, and the empty last field is left out instead of being
    // written as null.
    EXPECT_EQ(
        json,
        nlohmann::json::parse(
            R"({"bytes":1234,"fetchedAt":1.5,"freshUntil":2.25,"lastAccess":3.0,"etag":"\"e\""})"));
    EXPECT_EQ(tileMetaFromJson(json), meta);
    // A null tag reads the same as a missing one, and whole numbers are accepted as dates.
    EXPECT_EQ(tileMetaFromJson(nlohmann::json::parse(
                  R"({"bytes":1,"fetchedAt":1,"freshUntil":2,"lastAccess":3,"etag":null})")),
              (TileMeta{1, Date{1}, Date{2}, Date{3}, std::nullopt, std::nullopt}));
    // Each text breaks one rule: bytes missing, negative or fractional, a date given as text, a
    // missing date, a tag that is not text, and a value that is not an object.
    for (const char* bad :
         {R"({"fetchedAt":1,"freshUntil":2,"lastAccess":3})",
          R"({"bytes":-1,"fetchedAt":1,"freshUntil":2,"lastAccess":3})",
          R"({"bytes":1.5,"fetchedAt":1,"freshUntil":2,"lastAccess":3})",
          R"({"bytes":1,"fetchedAt":"1","freshUntil":2,"lastAccess":3})",
          R"({"bytes":1,"fetchedAt":1,"freshUntil":2})",
          R"({"bytes":1,"fetchedAt":1,"freshUntil":2,"lastAccess":3,"etag":5})", R"([1])"}) {
        EXPECT_THROW(tileMetaFromJson(nlohmann::json::parse(bad)), JsonReadError) << bad;
    }
    // JSON has no form for NaN, and the library would write it as null, so toJson has to refuse it
    // before it reaches the index.
    meta.lastAccess = Date{std::numeric_limits<double>::quiet_NaN()};
    EXPECT_THROW(toJson(meta), Error);
}

} // namespace
} // namespace ostrakel::tests::tile_cache_policy_test_cpp
