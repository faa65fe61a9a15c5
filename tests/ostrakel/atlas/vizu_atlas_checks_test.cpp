// The value tests the atlas layer readers share.
#include "ostrakel/atlas/vizu_atlas_checks.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_atlas_checks_test_cpp {

using namespace ostrakel;
using nlohmann::json;

namespace {

// Exercises the shared checks from single JSON values up to whole objects and string lists. The
// scalar and text checks report a bad value through an empty optional or false, while the object
// and list checks throw a VizuAtlasError carrying a code and a message. The last test catches that
// error and flattens it to one string, so success and failure are compared the same way.
TEST(VizuAtlasChecks, ValueKinds) {
    const json five = 5, empty = "", space = " ", two = 2.0, half = 2.5, yes = true, twoText = "2",
               huge = 1e19, one = 1, null = nullptr;
    EXPECT_EQ(AtlasJSON::str(&five), std::nullopt);
    EXPECT_EQ(AtlasJSON::str(&empty), "");
    EXPECT_EQ(AtlasJSON::nonEmpty(&empty), std::nullopt);
    EXPECT_EQ(AtlasJSON::nonEmpty(&space), " ");
    // A whole number stored as a float still counts, so 2.0 gives 2; 2.5 has a fraction and 1e19
    // exceeds the signed 64-bit maximum of about 9.22e18.
    EXPECT_EQ(AtlasJSON::integer(&two), 2);
    for (const json* none : {&half, &yes, &twoText, &huge}) {
        EXPECT_EQ(AtlasJSON::integer(none), std::nullopt) << none->dump();
    }
    EXPECT_EQ(AtlasJSON::boolean(&one), std::nullopt);
    // An absent value is not a JSON null, so callers can tell a missing key from one set to null.
    EXPECT_FALSE(AtlasJSON::isNull(nullptr));
    EXPECT_TRUE(AtlasJSON::isNull(&null));
    const json minimum = json::parse("-9223372036854775808");
    EXPECT_EQ(AtlasJSON::integer(&minimum), INT64_MIN);
    // One above INT64_MAX. The JSON library keeps it as unsigned, and a plain cast would wrap it
    // to INT64_MIN.
    const json beyond = json::parse("9223372036854775808");
    EXPECT_EQ(AtlasJSON::integer(&beyond), std::nullopt);
}

TEST(VizuAtlasChecks, Dates) {
    struct Case {
        const char* text;
        // The expected verdict, used for date-times as well in the second table.
        bool date;
    } dates[] = {{"2024-02-29", true},  {"2000-02-29", true},  {"1900-02-29", false},
                 {"2023-02-29", false}, {"2024-04-31", false}, {"2024-13-01", false},
                 {"2024-2-09", false},  {" 2024-02-09", false}};
    for (const Case& c : dates) {
        EXPECT_EQ(VizuAtlas::isDate(std::string_view(c.text)), c.date) << c.text;
    }
    const json number = 20240101;
    EXPECT_FALSE(VizuAtlas::isDate(&number));
    // The time part has exact bounds: hour 24 and second 60 fail, and +00:00 fails although it
    // means the same as Z.
    Case times[] = {{"2026-01-31T23:59:59Z", true},       {"2026-01-31T23:59:59.123456Z", true},
                    {"2026-01-31T24:00:00Z", false},      {"2026-01-31T23:59:60Z", false},
                    {"2026-01-31T23:59:59+00:00", false}, {"2026-01-31t23:59:59z", false},
                    {"2026-02-30T10:00:00Z", false}};
    for (const Case& c : times) {
        EXPECT_EQ(VizuAtlas::isUtcDateTime(std::string_view(c.text)), c.date) << c.text;
    }
}

TEST(VizuAtlasChecks, CoordinateAndPositionLikeTexts) {
    struct Case {
        const char* text;
        bool coordinate;
    } cases[] = {
        {"55.7558", true},  {"12' 30", true},    {"12.5", false}, {"20 °\u0421 water", false},
        {"v1.23456", true}, {"1.2345.6", false}, {"12′30", true}, {"pages 12–14", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(VizuAtlas::looksLikeCoordinate(c.text), c.coordinate) << c.text;
    }
    EXPECT_TRUE(VizuAtlas::looksLikePosition("at 20.1234, -87.4567"));
    EXPECT_TRUE(VizuAtlas::looksLikePosition("N 20.12345"));
    EXPECT_TRUE(VizuAtlas::looksLikePosition("20°12.5'"));
    // Same digits as the accepted N 20.12345, but the N is glued into SN, so it does not mark a
    // position.
    EXPECT_FALSE(VizuAtlas::looksLikePosition("SN20.12345 version"));
    EXPECT_FALSE(VizuAtlas::looksLikePosition("depth 20 m"));
}

TEST(VizuAtlasChecks, QuoteAndTrim) {
    // The slash after \x01 also ends that hex escape. Slash, DEL and é come through unescaped.
    EXPECT_EQ(AtlasJSON::quote("a\"\t\x01/\x7F\u00e9\\"), "\"a\\\"\\t\\u0001/\x7F\u00e9\\\\\"");
    EXPECT_EQ(AtlasJSON::quote(""), "\"\"");
    EXPECT_EQ(JSText::trim("\u00A0a b\u3000"), "a b");
    EXPECT_EQ(JSText::trim("\u2028 \uFEFF"), "");
    EXPECT_EQ(JSText::trim("x"), "x");
}

TEST(VizuAtlasChecks, ClosedObjectAndStringList) {
    // Other exception types are not caught here and would fail the test.
    const auto message = [](auto&& run) {
        try {
            run();
        } catch (const VizuAtlasError& e) {
            return e.code() + "|" + e.message();
        }
        return std::string("passed");
    };
    // The first key list is required, the second optional. A key holding null counts as present.
    const json object = {{"a", nullptr}, {"b", 1}};
    EXPECT_EQ(message([&] { VizuAtlas::closed(&object, {"a"}, {"b"}, "p"); }), "passed");
    EXPECT_EQ(message([&] { VizuAtlas::closed(&object, {"a"}, {}, "p"); }),
              "invalid-catalog|p: unexpected b");
    // Both x and y are absent; the one listed first is reported.
    EXPECT_EQ(message([&] {
                  VizuAtlas::closed(&object, {"x", "a", "y"}, {"b"}, "p");
              }),
              "invalid-catalog|p: missing x");
    const json list = json::array();
    EXPECT_EQ(message([&] { VizuAtlas::closedIn("invalid-visit", &list, {}, {}, "v"); }),
              "invalid-visit|v: not an object");

    struct Case {
        const char* name;
        // Braces around plain strings build a JSON array, but empty braces would give null, hence
        // json::array() in the empty rows.
        json value;
        bool nonEmpty;
        std::string result;
    } lists[] = {
        {"repeated", {"a", "a"}, false, "invalid-catalog|l: repeated"},
        {"number", {"a", 1}, false, "invalid-catalog|l: not a list of strings"},
        {"empty string", {""}, false, "invalid-catalog|l: not a list of strings"},
        {"empty allowed", json::array(), false, "passed"},
        {"empty refused", json::array(), true, "invalid-catalog|l: empty"},
        {"null", nullptr, false, "invalid-catalog|l: not a list of strings"},
    };
    for (const Case& c : lists) {
        EXPECT_EQ(message([&] { VizuAtlas::strList(&c.value, "l", c.nonEmpty); }), c.result)
            << c.name;
    }
}

} // namespace

} // namespace ostrakel_tests::vizu_atlas_checks_test_cpp
