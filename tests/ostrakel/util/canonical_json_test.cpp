// Canonical text: byte-exact number, string and key forms, key order and its SHA-256.
#include "ostrakel/util/canonical_json.hpp"

#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/sha256.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ostrakel_tests::canonical_json_test_cpp {

using ostrakel::AnyJSON;
using ostrakel::EncodingError;
using ostrakel::SyncCoding::canonical;
using ostrakel::SyncCoding::canonicalHash;
using ostrakel::SyncCoding::canonicalNumber;
namespace SyncCoding = ostrakel::SyncCoding;
using Array = AnyJSON::Array;
using Object = AnyJSON::Object;

TEST(CanonicalJson, NumberForms) {
    struct Case {
        double x;
        const char* text;
    };
    const Case cases[] = {
        // Whole numbers below 9e15.
        {0.0, "0"},
        {-0.0, "0"},
        {3.0, "3"},
        {-42.0, "-42"},
        {8999999999999999.0, "8999999999999999"},
        {-8999999999999999.0, "-8999999999999999"},
        // Positional from 0.001 to below 1e7.
        {0.5, "0.5"},
        {0.001, "0.001"},
        {-0.001, "-0.001"},
        {0.1 + 0.2, "0.30000000000000004"},
        {9999999.5, "9999999.5"},
        {1234567.25, "1234567.25"},
        // Mantissa and exponent, from the shortest digits below 1e-4 and above 2^54.
        {0.00001, "1.0E-5"},
        {-0.00000015, "-1.5E-7"},
        {-2.5e-7, "-2.5E-7"},
        {1e17, "1.0E17"},
        {1.5e300, "1.5E300"},
        {std::numeric_limits<double>::max(), "1.7976931348623157E308"},
        {std::numeric_limits<double>::denorm_min(), "5.0E-324"},
        // Mantissa from the quotient by a power of ten, between those bounds.
        {0.0001, "1.0E-4"},
        {0.00012345, "1.2345E-4"},
        {0.000999, "9.99E-4"},
        {0.0005, "5.0E-4"},
        {10000000.5, "1.00000005E7"},
        {12345678.5, "1.23456785E7"},
        {12345678.9, "1.2345678900000001E7"},
        {9e15, "9.0E15"},
        {-9e15, "-9.0E15"},
        {1e16, "1.0E16"},
        {18014398509481984.0, "1.8014398509481984E16"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(canonicalNumber(c.x), c.text) << c.text;
    }
    EXPECT_THROW(canonicalNumber(std::nan("")), EncodingError);
    EXPECT_THROW(canonicalNumber(-INFINITY), EncodingError);
}

TEST(CanonicalJson, StringForms) {
    struct Case {
        const char* name;
        std::string text;
        std::string quoted;
    };
    const Case cases[] = {
        {"empty", "", R"("")"},
        {"quote backslash tab", "a\"b\\c\td", R"("a\"b\\c\td")"},
        {"short escapes", "\b\f\n\r", R"("\b\f\n\r")"},
        {"vertical tab", "\v", R"("\u000b")"},
        {"unit separator", "\x1f", R"("\u001f")"},
        {"nul", std::string(1, '\0'), R"("\u0000")"},
        {"unescaped", "/\x7f\u00e9\u6f22\U0001F600", "\"/\x7f\u00e9\u6f22\U0001F600\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SyncCoding::quoted(c.text), c.quoted) << c.name;
    }
    EXPECT_THROW(SyncCoding::quoted("\xff"), EncodingError);
    EXPECT_THROW(SyncCoding::quoted("\xc3"), EncodingError);
    EXPECT_THROW(SyncCoding::quoted("\xed\xa0\x80"), EncodingError); // an encoded surrogate
    EXPECT_THROW(SyncCoding::quoted("\xc0\xaf"), EncodingError);     // an overlong slash
}

TEST(CanonicalJson, ValueText) {
    struct Case {
        const char* name;
        AnyJSON value;
        std::string text;
    };
    const Case cases[] = {
        {"scalars", Array{nullptr, true, false, 2.0, "x"}, R"([null,true,false,2,"x"])"},
        {"empty containers", Array{Array{}, Object{}}, "[[],{}]"},
        {"sorted members", Object{{"b", 1}, {"a", Array{true, nullptr, "x"}}},
         R"({"a":[true,null,"x"],"b":1})"},
        {"upper case first", Object{{"a", 1}, {"B", 2}}, R"({"B":2,"a":1})"},
        {"surrogate pairs before late BMP", Object{{"\uFF21", 1}, {"\U0001F600", 2}},
         "{\"\U0001F600\":2,\"\uFF21\":1}"},
        {"raw line feed in key, escaped in value", Object{{"a\nb", "a\nb"}},
         "{\"a\nb\":\"a\\nb\"}"},
        {"backslash and quote key", Object{{"\\\"", 0}}, R"({"\\\"":0})"},
        {"tab key kept raw", Object{{"\t", 0}}, "{\"\t\":0}"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(canonical(c.value), c.text) << c.name;
    }
}

TEST(CanonicalJson, KnownRecordTextAndHash) {
    const AnyJSON record = Object{
        {"name", "Grotte \"Bleue\"\n"},
        {"depthM", 42.5},
        {"levels", Array{Object{{"durationMin", 20}, {"depthM", 30.0}}}},
        {"gf", 0.0001},
        {"Zeta", true},
        {"note", nullptr},
        {"big", 12345678.9},
        {"site", "Font Estramar \u00e9"},
    };
    EXPECT_EQ(canonical(record),
              "{\"Zeta\":true,\"big\":1.2345678900000001E7,\"depthM\":42.5,\"gf\":1.0E-4,"
              "\"levels\":[{\"depthM\":30,\"durationMin\":20}],\"name\":\"Grotte "
              "\\\"Bleue\\\"\\n\",\"note\":null,\"site\":\"Font Estramar \u00e9\"}");
    // Worked out with an independent SHA-256 tool over the text above.
    EXPECT_EQ(canonicalHash(record),
              "baeb26b6f4c002cd1f9963ed6c8a6f50966504f076b68ae744a6471ba33d4b74");
}

TEST(CanonicalJson, RefusesWhatHasNoCanonicalText) {
    const AnyJSON withNan = Object{{"x", Array{1, std::nan("")}}};
    EXPECT_THROW(canonical(withNan), EncodingError);
    EXPECT_THROW(canonical(AnyJSON(Object{{"\xff", 1}})), EncodingError);
    EXPECT_THROW(canonical(AnyJSON("\xff")), EncodingError);
    EXPECT_EQ(canonicalHash(withNan), ostrakel::sha256Hex(""));

    AnyJSON deep = 1;
    for (int i = 0; i < 100'000; ++i) {
        Object outer;
        outer.emplace("k", std::move(deep));
        deep = std::move(outer);
    }
    EXPECT_THROW(canonical(deep), EncodingError);
    EXPECT_EQ(canonicalHash(deep), ostrakel::sha256Hex(""));
}

} // namespace ostrakel_tests::canonical_json_test_cpp
