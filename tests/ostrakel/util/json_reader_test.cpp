// Bounded JSON parsing refuses malformed, deep and oversized text.
#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>

namespace ostrakel_tests::json_reader_test_cpp {

using ostrakel::JsonLimits;
using ostrakel::JsonReadError;
using ostrakel::parseJson;

// Holds parseJson to its bounds on nesting depth, text length and number of values, and to the
// results of nlohmann's own parser for text within them. A refusal is thrown, as JsonReadError or,
// for the value bound, caught as JsonTooLargeError, with a message that stays short however long
// the input is. Very deep and very wide inputs check that neither shape exhausts the stack or
// slows the reader down.
TEST(JsonReader, ParsesOrdinaryDocuments) {
    auto value = parseJson(R"({"a":[1,2,{"b":"c"}],"d":null})");
    EXPECT_EQ(value["a"][2]["b"], "c");
    EXPECT_TRUE(value["d"].is_null());
}

TEST(JsonReader, RefusesBadInput) {
    struct Case {
        const char* name;
        std::string text;
        // Depth comes first, then length in bytes: {64, 4} refuses the 7 bytes of "[1,2,3]". An
        // empty {} takes the defaults, which must already refuse 100 nested arrays, since that
        // text is balanced and otherwise valid.
        JsonLimits limits;
    };
    const Case cases[] = {
        {"malformed", "{\"a\":", {}},
        {"trailing garbage", "{} x", {}},
        {"empty", "", {}},
        {"too deep arrays", std::string(100, '[') + std::string(100, ']'), {}},
        {"too deep objects", std::string(3, '{'), {2, 1024}},
        {"too long", "[1,2,3]", {64, 4}},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(parseJson(c.text, c.limits), JsonReadError) << c.name;
    }
}

TEST(JsonReader, DepthLimitIsExact) {
    JsonLimits limits{3, 1024};
    // Only containers add a level: the number inside three arrays does not count as a fourth.
    EXPECT_NO_THROW(parseJson("[[[1]]]", limits));
    EXPECT_THROW(parseJson("[[[[1]]]]", limits), JsonReadError);
}

TEST(JsonReader, ValueLimitIsExactAndSaysTooLarge) {
    // Every value counts, the containers themselves included.
    const struct Case {
        const char* name;
        std::string text;
        // The smallest bound that still accepts the text. For the object it is 5: the object, 1,
        // the array, true and null; member names are not counted.
        std::size_t values;
    } cases[] = {
        {"numbers", "[1,2,3]", 4},
        {"object members", R"({"a":1,"b":[true,null]})", 5},
        {"one scalar", "17", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Depth and length keep their defaults, so the value count alone decides between this call
        // and the next, which allows one value fewer.
        EXPECT_NO_THROW(parseJson(c.text, {.maxValues = c.values}));
        try {
            parseJson(c.text, {.maxValues = c.values - 1});
            ADD_FAILURE() << "read past the bound";
        } catch (const ostrakel::JsonTooLargeError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "JSON text holds more than " + std::to_string(c.values - 1) + " values");
        }
    }
}

TEST(JsonReader, HugeNestingDoesNotOverflowTheStack) {
    // A reader that called itself for each bracket would need a million stack frames before it
    // reached the end, so the depth bound has to act while reading.
    std::string deep(1'000'000, '[');
    EXPECT_THROW(parseJson(deep), JsonReadError);
}

TEST(JsonReader, ReadsAsThePlainParserDoes) {
    const char* texts[] = {
        R"({"a":1,"a":2,"b":{"a":[]}})", // a repeated name keeps the later value
        R"([[],{},[{}],{"x":[[1]]},"",null,true,false])",
        R"({"n":-1,"u":18446744073709551615,"f":1.5e-3,"s":"\u00e9\ud83d\ude00"})",
        " \t\n[ 1 , 2 ]\r\n",
        "\"top\"",
        "42",
    };
    for (const char* text : texts) {
        // The library's parser is the reference, so an expected value need not be spelled out for
        // each text.
        EXPECT_EQ(parseJson(text), nlohmann::json::parse(text)) << text;
    }
}

// Many siblings in one container: the reader's work per value must not depend on the width of
// its container (a quadratic reader takes minutes here).
TEST(JsonReader, WideContainers) {
    constexpr int count = 100'000;
    std::string array = "[";
    std::string object = "{";
    for (int i = 0; i < count; ++i) {
        array += i == 0 ? "{}" : ",{}";
        object += (i == 0 ? "\"k" : ",\"k") + std::to_string(i) + "\":{}";
    }
    array += "]";
    object += "}";

    const auto readArray = parseJson(array);
    ASSERT_TRUE(readArray.is_array());
    EXPECT_EQ(readArray.size(), std::size_t(count));
    EXPECT_EQ(readArray.back(), nlohmann::json::object());

    const auto readObject = parseJson(object);
    ASSERT_TRUE(readObject.is_object());
    EXPECT_EQ(readObject.size(), std::size_t(count));
    // Numbering starts at 0, so k99999 is the last of the 100,000 members.
    EXPECT_EQ(readObject.at("k99999"), nlohmann::json::object());

    // The same width with one over-deep member at the end, or broken at the end, is refused.
    struct Case {
        const char* name;
        std::string text;
    };
    // Each text is cut before its closing bracket and extended or left open. The limit used below
    // is depth 3: the outer array plus "[[[]]]" makes 4 levels, and so do the outer object, d, e
    // and f.
    const Case refused[] = {
        {"deep last element", array.substr(0, array.size() - 1) + ",[[[]]]]"},
        {"deep last member", object.substr(0, object.size() - 1) + ",\"d\":{\"e\":{\"f\":{}}}}"},
        {"unclosed array", array.substr(0, array.size() - 1)},
        {"unclosed object", object.substr(0, object.size() - 1)},
    };
    for (const auto& c : refused) {
        EXPECT_THROW(parseJson(c.text, {3, 64u << 20}), JsonReadError) << c.name;
    }
}

TEST(JsonReader, ErrorTextsQuoteOnlyAShortPrefixOfTheInput) {
    // A single token of a million digits: an error that quoted it whole would be as long as the
    // input.
    const std::string digits(1'000'000, '7');
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"long number, then garbage", "[" + digits + "x]"},
        {"long number that overflows", "[" + digits + "e999999]"},
        {"long string with a control character", "[\"" + digits + "\x01\"]"},
        {"long string with a bad escape", "[\"" + digits + "\\x\"]"},
    };
    for (const auto& c : cases) {
        try {
            (void)parseJson(c.text);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const JsonReadError& e) {
            const std::string what = e.what();
            // The size bound catches a message that quotes too much; the ellipsis below shows that
            // a prefix was quoted and visibly cut, so a message without any quotation fails too.
            EXPECT_LT(what.size(), 300u) << c.name;
            EXPECT_NE(what.find("\u2026"), std::string::npos) << c.name << ": " << what;
        }
    }
    // A short token is quoted whole, as the parser words it.
    try {
        (void)parseJson("[1,x]");
        ADD_FAILURE() << "accepted";
    } catch (const JsonReadError& e) {
        EXPECT_NE(std::string(e.what()).find("last read: '1,x'"), std::string::npos) << e.what();
    }
}

} // namespace ostrakel_tests::json_reader_test_cpp
