// The ordered JSON reader: member order and duplicates, number texts, escapes and failures.
#include "ostrakel/util/ordered_json.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace ostrakel_tests::ordered_json_test_cpp {

namespace {

using ostrakel::OrderedJSON;

// Checks OrderedJSON, a reader that keeps what an ordinary JSON object loses: the order of
// members, repeated names and the text of each number. parse gives an empty result for malformed
// or over-deep input and otherwise a value to be read through asObject, asArray, asNumber and
// asString or by chained lookups. It is looser than the JSON standard about numbers and raw
// control characters in strings, yet strict about structure.
TEST(OrderedJson, KeepsMembersInOrderWithDuplicates) {
    const auto doc = OrderedJSON::parse(R"({"b":1,"a":1,"a":2})");
    ASSERT_TRUE(doc);
    const auto& members = *doc->asObject();
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].first, "b");
    EXPECT_EQ(members[2].first, "a");
    // Lookup by name takes the first of equal names, so 1 and not 2; the later one is reached only
    // through the member list.
    EXPECT_EQ((*doc)["a"].asNumber()->value, 1);
}

TEST(OrderedJson, LookupsChainToNull) {
    const auto doc = OrderedJSON::parse(R"({"x":{"y":[1]},"s":"t","n":1,"b":true,"z":null})");
    ASSERT_TRUE(doc);
    EXPECT_EQ((*doc)["x"]["y"]["q"].kind(), OrderedJSON::Kind::null);
    EXPECT_EQ((*doc)["missing"]["deeper"].kind(), OrderedJSON::Kind::null);
    // Looking a name up in a string, number, boolean or null also gives null, so a chain needs no
    // check at each step.
    for (const char* key : {"s", "n", "b", "z"}) {
        EXPECT_EQ((*doc)[key]["k"].kind(), OrderedJSON::Kind::null) << key;
    }
    // An array is not indexed by a numeric name: "0" finds nothing although the array has one
    // element.
    EXPECT_EQ((*doc)["x"]["y"]["0"].kind(), OrderedJSON::Kind::null);
}

TEST(OrderedJson, StringsOfAnArray) {
    const auto doc = OrderedJSON::parse(R"(["x", 1, null, "y", {"a":"b"}])");
    ASSERT_TRUE(doc);
    // Other kinds are skipped and nested values are not searched, so the "b" inside the object is
    // missing.
    EXPECT_EQ(doc->strings(), (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(OrderedJSON::parse(R"({"a":"b"})")->strings().empty());
}

TEST(OrderedJson, NumbersKeepTheirText) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12.50", 12.5}, {"+1", 1},     {"007", 7},     {"1.", 1},      {".5", 0.5},
        {"-0", -0.0},    {"1e3", 1000}, {"2E-2", 0.02}, {"-.5e+1", -5}, {"1.e2", 100},
    };
    for (const auto& c : cases) {
        const auto doc = OrderedJSON::parse(c.text);
        ASSERT_TRUE(doc) << c.text;
        ASSERT_NE(doc->asNumber(), nullptr) << c.text;
        EXPECT_EQ(doc->asNumber()->value, c.value) << c.text;
        // The text comes back as written, so "12.50" keeps its final zero and "+1" its sign, which
        // the double cannot show.
        EXPECT_EQ(doc->asNumber()->text, c.text);
    }
    // A number beyond the range of double is no error: it becomes infinity when too large and zero
    // when too small.
    EXPECT_TRUE(std::isinf(OrderedJSON::parse("1e999")->asNumber()->value));
    EXPECT_EQ(OrderedJSON::parse("1e-999")->asNumber()->value, 0.0);
}

TEST(OrderedJson, EscapesAndInvalidUtf8) {
    const struct {
        const char* json;
        std::string text;
    } cases[] = {
        {R"("\u00e9")", "\xC3\xA9"},
        {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
        {R"("\ud83d")", "\xEF\xBF\xBD"},
        {R"("\ude00")", "\xEF\xBF\xBD"},
        {R"("\ud83dx")", "\xEF\xBF\xBDx"},
        {R"("\ud83d\u0041")", "\xEF\xBF\xBD"
                              "A"},
        {R"("\"\/\\\b\f\n\r\t")", "\"/\\\b\f\n\r\t"},
        {"\"raw\ttab\nline\"", "raw\ttab\nline"},
        {"\"bad \xFF byte\"", "bad \xEF\xBF\xBD byte"},
    };
    for (const auto& c : cases) {
        const auto doc = OrderedJSON::parse(c.json);
        ASSERT_TRUE(doc) << c.json;
        ASSERT_NE(doc->asString(), nullptr);
        EXPECT_EQ(*doc->asString(), c.text) << c.json;
    }
}

TEST(OrderedJson, ByteOrderMarkAndWhiteSpace) {
    EXPECT_TRUE(OrderedJSON::parse("\xEF\xBB\xBF{}")->asObject()->empty());
    EXPECT_TRUE(OrderedJSON::parse("\xEF\xBB\xBF [ ] \r\n")->asArray()->empty());
    // A byte order mark is skipped but is no value, so alone it counts as an empty document.
    EXPECT_FALSE(OrderedJSON::parse("\xEF\xBB\xBF"));
    EXPECT_FALSE(OrderedJSON::parse(" \t\n"));
    EXPECT_FALSE(OrderedJSON::parse(""));
}

TEST(OrderedJson, MalformedDocumentsYieldNothing) {
    // A number needs a digit, and another after its exponent sign or letter, so "." and "1e" fail.
    // A complete value followed by more text, as in "[1]x", fails as a whole.
    const char* cases[] = {
        "[1,]", R"({"a":1,})", "[,1]",      "{a:1}",       R"({"a" 1})", "[1 2]",      "-",
        ".",    "1e",          R"("\q")",   R"("\u12")",   R"("open)",   "true false", "truex",
        "tru",  "}",           "nul",       R"({"a":1}})", "[1]x",       "+",          "1.2.3",
        "--1",  R"({"a"})",    R"({"a":})", "[",
    };
    for (const char* text : cases) {
        EXPECT_FALSE(OrderedJSON::parse(text)) << text;
    }
}

TEST(OrderedJson, DeepAndWideInputsStayBounded) {
    const std::size_t depth = OrderedJSON::maxDepth;
    // The deepest nesting allowed still parses and one level more does not.
    EXPECT_TRUE(OrderedJSON::parse(std::string(depth, '[') + std::string(depth, ']')));
    EXPECT_FALSE(OrderedJSON::parse(std::string(depth + 1, '[') + std::string(depth + 1, ']')));
    EXPECT_FALSE(OrderedJSON::parse(std::string(100000, '[')));

    std::string wide = "[";
    for (int i = 0; i < 100000; ++i) {
        // Siblings add width but no depth: 100,000 objects in one array are only two levels.
        wide += i == 0 ? "{}" : ",{}";
    }
    wide += "]";
    const auto doc = OrderedJSON::parse(wide);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->asArray()->size(), 100000u);
}

} // namespace

} // namespace ostrakel_tests::ordered_json_test_cpp
