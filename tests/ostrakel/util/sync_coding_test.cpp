// The shared sync writer: exact round trips, sorted keys, record hashes and record conversion.
#include "ostrakel/util/sync_coding.hpp"

#include "ostrakel/util/date_coding.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/sha256.hpp"
#include "ostrakel/util/uuid.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace ostrakel_tests::sync_coding_test_cpp {

using ostrakel::AnyJSON;
using ostrakel::Date;
using ostrakel::DateCoding;
using ostrakel::EncodingError;
using ostrakel::sha256Hex;
using Array = AnyJSON::Array;
using Object = AnyJSON::Object;
namespace SyncCoding = ostrakel::SyncCoding;

namespace {

// Pins down the exact text that the sync writer produces, since record hashes are taken over that
// text and a changed byte would change the hash. Values go in either as AnyJSON or as nlohmann
// JSON, and both must come out alike; this helper reads the text back for the round-trip checks.
// Later tests cover hashing, the conversion of records to values and back, and the refusal of
// input that has no valid text or is nested too deeply.
AnyJSON readBack(const std::string& text) {
    return AnyJSON::fromJson(SyncCoding::decode(text));
}

} // namespace

TEST(SyncCoding, NumbersRoundTripExactly) {
    struct Case {
        double x;
        const char* text;
    };
    // Each double gets the fewest digits that read back to the same value, with an exponent where
    // that is shorter: 0.0001 becomes 1e-04 and 9e15 becomes 9e+15, but 9007199254740994 stays in
    // plain digits. Whole numbers have no decimal point.
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {2.0, "2"},
        {-17.0, "-17"},
        {8999999999999999.0, "8999999999999999"},
        {9e15, "9e+15"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {-2.5, "-2.5"},
        {12345678.9, "12345678.9"},
        {0.0001, "1e-04"},
        {1e16, "1e+16"},
        {9007199254740994.0, "9007199254740994"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::min(), "2.2250738585072014e-308"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {-1.5e-7, "-1.5e-07"},
    };
    for (const auto& c : cases) {
        const std::string text = SyncCoding::encode(AnyJSON(c.x));
        EXPECT_EQ(text, c.text);
        const AnyJSON back = readBack(text);
        ASSERT_NE(back.asNumber(), nullptr) << text;
        // Bit for bit, except that negative zero comes back as zero.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*back.asNumber()),
                  std::bit_cast<std::uint64_t>(c.x == 0 ? 0.0 : c.x))
            << text;
    }
}

TEST(SyncCoding, TextsRoundTripWithEscapesAndNonAscii) {
    // The length 10 keeps the text after the zero byte. The last entry has e and its accent as two
    // code points, which must not be merged into one.
    const std::string texts[] = {
        "",
        "plain",
        std::string("nul\0inside", 10),
        "\x01\x1f\"\\/\t\n\r\b\f",
        "\u00e9\u6f22\U0001F600\x7f",
        "e\u0301 decomposed stays decomposed",
    };
    for (const auto& text : texts) {
        const std::string written = SyncCoding::encode(AnyJSON(text));
        const AnyJSON back = readBack(written);
        ASSERT_NE(back.asString(), nullptr) << written;
        EXPECT_EQ(*back.asString(), text) << written;
    }
    EXPECT_EQ(SyncCoding::encode(AnyJSON("a\"\\\x0b/\u00e9")), "\"a\\\"\\\\\\u000b/\u00e9\"");
    // The byte 0xFE cannot occur in UTF-8, so there is no valid text to write.
    EXPECT_THROW(SyncCoding::encode(AnyJSON("\xfe")), EncodingError);
}

TEST(SyncCoding, WritesCompactWithKeysSorted) {
    const AnyJSON value = Object{{"b", 1},
                                 {"a", Array{true, nullptr, "x"}},
                                 {"B", Object{}},
                                 {"\uFF21", 1},
                                 {"\U0001F600", 2}};
    // Keys sort by UTF-16 code units, not by UTF-8 bytes. U+1F600 starts with the surrogate D83D
    // and so precedes FF21, although its first UTF-8 byte, F0, is higher than EF. Upper-case B
    // comes before a.
    const std::string expected =
        "{\"B\":{},\"a\":[true,null,\"x\"],\"b\":1,\"\U0001F600\":2,\"\uFF21\":1}";
    EXPECT_EQ(SyncCoding::encode(value), expected);
    // A record written straight from nlohmann gives the same bytes.
    nlohmann::json record = nlohmann::json::object();
    // nlohmann's default object keeps its keys in byte order, so the writer has to reorder them
    // here. The doubles 2.0 and 1.0 must also come out as 2 and 1, like the integers above.
    record["\uFF21"] = 1;
    record["\U0001F600"] = 2.0;
    record["b"] = 1.0;
    record["a"] = nlohmann::json::array({true, nullptr, "x"});
    record["B"] = nlohmann::json::object();
    EXPECT_EQ(SyncCoding::encode(record), expected);
    EXPECT_EQ(readBack(expected), value);
}

TEST(SyncCoding, WritesRecordIntegersExactly) {
    // These integers do not all fit a double: 9223372036854775807 would round up to
    // 9223372036854775808. The writer therefore has to print nlohmann integers directly, without
    // going through AnyJSON's double.
    const nlohmann::json record = {{"max", std::numeric_limits<std::int64_t>::max()},
                                   {"min", std::numeric_limits<std::int64_t>::min()},
                                   {"u", std::numeric_limits<std::uint64_t>::max()}};
    EXPECT_EQ(SyncCoding::encode(record),
              R"({"max":9223372036854775807,"min":-9223372036854775808,"u":18446744073709551615})");
    // JSON has no form for NaN or binary data, and in the last case C3 announces a continuation
    // byte that 28 is not. Each is refused rather than replaced by something else.
    EXPECT_THROW(SyncCoding::encode(nlohmann::json(std::nan(""))), EncodingError);
    EXPECT_THROW(SyncCoding::encode(nlohmann::json::binary({1})), EncodingError);
    EXPECT_THROW(SyncCoding::encode(nlohmann::json{{"k", "\xc3\x28"}}), EncodingError);
}

TEST(SyncCoding, HashesTheWrittenText) {
    EXPECT_EQ(SyncCoding::hash(AnyJSON()),
              "74234e98afe7498fb5daf1f36ac2d78acc339464f950703b8c019892f982b90b");
    EXPECT_EQ(SyncCoding::hash(Object{{"a", 1}}),
              "015abd7f5cc57a2dd94b7590f04ad8084273905ee33ec5cebeae62276a97f862");
    EXPECT_EQ(SyncCoding::hash(Object{{"a", 1}}), sha256Hex("{\"a\":1}"));
    // The hash sees only the written text, so 2 and 2.0 agree and the order of keys does not
    // matter, while the order of array elements does.
    EXPECT_EQ(SyncCoding::hash(2), SyncCoding::hash(2.0));
    EXPECT_EQ(SyncCoding::hash(Object{{"x", 1}, {"y", 2}}),
              SyncCoding::hash(Object{{"y", 2}, {"x", 1}}));
    EXPECT_NE(SyncCoding::hash(Array{1, 2}), SyncCoding::hash(Array{2, 1}));
    // Hashing does not throw for a value that cannot be written; it falls back to the hash of the
    // empty text, so all such values share one hash.
    EXPECT_EQ(SyncCoding::hash(Array{std::nan("")}), sha256Hex(""));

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
    // Sorting applies inside nested objects too, so depthM comes before durationMin, and Zeta
    // leads because upper case sorts before lower case. The depth 30.0 loses its fraction.
    const std::string text = "{\"Zeta\":true,\"big\":12345678.9,\"depthM\":42.5,\"gf\":1e-04,"
                             "\"levels\":[{\"depthM\":30,\"durationMin\":20}],\"name\":\"Grotte "
                             "\\\"Bleue\\\"\\n\",\"note\":null,\"site\":\"Font Estramar \u00e9\"}";
    EXPECT_EQ(SyncCoding::encode(record), text);
    // Worked out with an independent SHA-256 tool over the text above.
    EXPECT_EQ(SyncCoding::hash(record),
              "266ef8d2cdb5cdee2e3badb49b7a43868429597689a5b2e9ac84e4859e3b9fd4");
}

TEST(SyncCoding, RecordsBecomeValuesWithMillisecondDates) {
    // The time is in milliseconds and far below 2^53, so a double holds it exactly and the
    // comparison after the way back can ask for equality.
    const Date savedAt = Date::fromMillisecondsSince1970(1'714'558'830'123.0);
    // Parsed from lower case but written in upper case, so the converted record shows the writer's
    // own form of the id.
    const auto id = *ostrakel::Uuid::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    const nlohmann::json record = {{"id", id},
                                   {"savedAt", encodeDate(savedAt, DateCoding::sync)},
                                   {"depthM", 30.0},
                                   {"count", 3}};
    const AnyJSON value = SyncCoding::json(record);
    EXPECT_EQ(value, (Object{{"id", "E621E1F8-C36C-495A-93FC-0C247A3E6E5F"},
                             {"savedAt", 1'714'558'830'123.0},
                             {"depthM", 30},
                             {"count", 3}}));
    // And back: the value written as nlohmann JSON reads as the record did.
    const nlohmann::json back = toJson(value);
    // AnyJSON keeps numbers as doubles, so whole ones have to be turned back into integers here
    // for the record to have its old types.
    EXPECT_TRUE(back["savedAt"].is_number_integer());
    EXPECT_EQ(decodeDate(back["savedAt"], DateCoding::sync), savedAt);
    EXPECT_EQ(back["id"].get<ostrakel::Uuid>(), id);
    EXPECT_TRUE(back["count"].is_number_integer());

    EXPECT_THROW(SyncCoding::json(nlohmann::json{{"x", std::nan("")}}), EncodingError);
    EXPECT_THROW(SyncCoding::json(nlohmann::json{{"x", "\xff"}}), EncodingError);
    // Keys are checked for valid UTF-8 as well as values.
    EXPECT_THROW(SyncCoding::json(nlohmann::json{{"\xff", 1}}), EncodingError);
}

TEST(SyncCoding, DeepValuesAreRefusedNotOverflowed) {
    AnyJSON deep = 1;
    // Builds the nesting from the inside out and moves the value at each step; copying it would
    // walk the whole depth again every time.
    for (int i = 0; i < 100'000; ++i) {
        Array outer;
        outer.push_back(std::move(deep));
        deep = std::move(outer);
    }
    // Unlimited recursion over 100,000 levels could exhaust the call stack, which cannot be
    // caught, so the writer has to give up with an exception. The hash below turns that into the
    // hash of the empty text.
    EXPECT_THROW(SyncCoding::encode(deep), EncodingError);
    EXPECT_EQ(SyncCoding::hash(deep), sha256Hex(""));

    // The same depth built from objects in nlohmann's type, because the writer and the conversion
    // to AnyJSON each have to limit it for that input too.
    nlohmann::json deepJson = 1;
    for (int i = 0; i < 100'000; ++i) {
        nlohmann::json outer = nlohmann::json::object();
        outer["k"] = std::move(deepJson);
        deepJson = std::move(outer);
    }
    EXPECT_THROW(SyncCoding::encode(deepJson), EncodingError);
    EXPECT_THROW(SyncCoding::json(deepJson), EncodingError);
    // Reading needs its own limit: the brackets are never closed, and the reader must fail with
    // its typed error rather than descend through all of them.
    EXPECT_THROW(SyncCoding::decode(std::string(100'000, '[')), ostrakel::JsonReadError);
}

} // namespace ostrakel_tests::sync_coding_test_cpp
