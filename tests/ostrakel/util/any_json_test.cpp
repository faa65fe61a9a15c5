// AnyJSON reads nlohmann values, compares and hashes by value, converts back and survives depth.
#include "ostrakel/util/any_json.hpp"

#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <unordered_set>

namespace ostrakel_tests::any_json_test_cpp {

using ostrakel::AnyJSON;
using ostrakel::DecodingError;
using ostrakel::EncodingError;
using ostrakel::JsonKeyLess;
using ostrakel::kMaxJsonNesting;
using Array = AnyJSON::Array;
using Object = AnyJSON::Object;
using Kind = AnyJSON::Kind;

namespace {

// Checks a JSON value type that is read from nlohmann values, compared and hashed by value, and
// written back. Equality, hashing and key order are tested together because sets and object
// members depend on their agreement. Both conversions refuse what JSON cannot express and nesting
// beyond kMaxJsonNesting, each with its own error type. The two nesting helpers build a number
// wrapped in a chosen count of arrays, one for each direction of conversion.
AnyJSON nestedArrays(std::size_t depth) {
    AnyJSON value = 1;
    for (std::size_t i = 0; i < depth; ++i) {
        Array outer;
        // Moving the inner value keeps each round cheap. Copying it would repeat the whole chain
        // at each level, which is too slow for the 200,000 levels used below.
        outer.push_back(std::move(value));
        value = std::move(outer);
    }
    return value;
}

nlohmann::json nestedJsonArrays(std::size_t depth) {
    // Depth 0 leaves this bare number, so depth counts the arrays around it.
    nlohmann::json value = 1;
    for (std::size_t i = 0; i < depth; ++i) {
        nlohmann::json outer = nlohmann::json::array();
        outer.push_back(std::move(value));
        value = std::move(outer);
    }
    return value;
}

} // namespace

TEST(AnyJson, ReadsEachKindWithoutMixingNumbersAndBooleans) {
    const AnyJSON value = AnyJSON::fromJson(nlohmann::json::parse(R"([1, "1", true, null, {}])"));
    // The reference points into value, which must therefore stay alive and keep its array while
    // items is used.
    const Array& items = *value.asArray();
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].kind(), Kind::number);
    EXPECT_EQ(*items[0].asNumber(), 1.0);
    EXPECT_EQ(items[1].kind(), Kind::string);
    EXPECT_EQ(*items[1].asString(), "1");
    EXPECT_EQ(items[2].kind(), Kind::boolean);
    EXPECT_TRUE(*items[2].asBool());
    EXPECT_TRUE(items[3].isNull());
    EXPECT_EQ(items[4].kind(), Kind::object);
    EXPECT_TRUE(items[4].asObject()->empty());
    EXPECT_EQ(value, (Array{1.0, "1", true, nullptr, Object{}}));

    const AnyJSON big =
        AnyJSON::fromJson(nlohmann::json::parse("[9007199254740993, 18446744073709551615]"));
    // Numbers are held as doubles. 9007199254740993 is 2^53 + 1, which a double cannot hold, so it
    // becomes 2^53; likewise 2^64 - 1 becomes 2^64.
    EXPECT_EQ(*big.asArray()->at(0).asNumber(), 9007199254740992.0);
    EXPECT_EQ(*big.asArray()->at(1).asNumber(), 18446744073709551616.0);
}

TEST(AnyJson, EqualityFollowsValuesNotSpelling) {
    struct Case {
        const char* name;
        AnyJSON a;
        AnyJSON b;
        bool equal;
    };
    // Texts and keys compare by Unicode canonical equivalence: U+00E9 equals e followed by U+0301,
    // and the kelvin sign equals K. A missing member differs from one that is null.
    const Case cases[] = {
        {"member order", Object{{"a", 1}, {"b", 2}}, Object{{"b", 2}, {"a", 1.0}}, true},
        {"array order", Array{1, 2}, Array{2, 1}, false},
        {"array length", Array{1, 2}, Array{1, 2, 2}, false},
        {"zeros", 0.0, -0.0, true},
        {"number and boolean", 1, true, false},
        {"null and false", nullptr, false, false},
        {"number and text", 1, "1", false},
        {"precomposed accent", "\u00e9", "e\u0301", true},
        {"kelvin sign", "\u212a", "K", true},
        {"different accents", "\u00e9", "\u00e8", false},
        {"equivalent keys", Object{{"caf\u00e9", 1}}, Object{{"cafe\u0301", 1}}, true},
        {"equivalent keys, other value", Object{{"caf\u00e9", 1}}, Object{{"cafe\u0301", 2}},
         false},
        {"different keys", Object{{"a", 1}}, Object{{"b", 1}}, false},
        {"missing key", Object{{"a", 1}}, Object{{"a", 1}, {"b", nullptr}}, false},
        {"nested", Object{{"x", Array{Object{{"y", "z"}}}}},
         Object{{"x", Array{Object{{"y", "z"}}}}}, true},
    };
    std::hash<AnyJSON> hash;
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.name;
        EXPECT_EQ(c.b == c.a, c.equal) << c.name;
        // Equal values must share a hash or hashed containers would keep both. Unequal values are
        // not checked, because collisions are allowed.
        if (c.equal) {
            EXPECT_EQ(hash(c.a), hash(c.b)) << c.name;
        }
    }
    const AnyJSON nan = std::nan("");
    // NaN follows the floating-point rule and is unequal even to itself.
    EXPECT_FALSE(nan == nan);
}

TEST(AnyJson, WorksAsASetMember) {
    std::unordered_set<AnyJSON> set;
    set.insert(Object{{"a", 1}, {"b", Array{true, nullptr}}});
    set.insert(Object{{"b", Array{true, nullptr}}, {"a", 1.0}});
    set.insert("\u00e9");
    set.insert("e\u0301");
    set.insert(-0.0);
    set.insert(0);
    // Six inserts form three pairs of equal values: the objects despite member order, the two
    // spellings of the accent, and the two zeros despite their sign bit.
    EXPECT_EQ(set.size(), 3u);
}

TEST(AnyJson, KeysFollowUtf16Order) {
    const JsonKeyLess less;
    EXPECT_TRUE(less("B", "a"));
    EXPECT_TRUE(less("a", "ab"));
    EXPECT_FALSE(less("ab", "a"));
    // A key is not less than itself, which an ordered container needs to recognise a duplicate.
    EXPECT_FALSE(less("a", "a"));
    // U+1F600 is a surrogate pair (D83D DE00) and so sorts before U+FF21 and U+E000.
    EXPECT_TRUE(less("\U0001F600", "\uFF21"));
    EXPECT_TRUE(less("\U0001F600", "\uE000"));
    // U+10000 starts with the unit D800, just above D7FF. Comparing UTF-8 bytes would agree here
    // but not in the two checks above, where the emoji starts with F0 and the other characters
    // with EF or EE.
    EXPECT_TRUE(less("\uD7FF", "\U00010000"));
    EXPECT_TRUE(less("\u00e9", "\U0001F600"));
    EXPECT_TRUE(less("\uE000", "\uFFFF"));
    const Object object{{"\uFF21", 1}, {"\U0001F600", 2}, {"a", 3}, {"B", 4}};
    std::vector<std::string> keys;
    for (const auto& member : object) {
        keys.push_back(member.first);
    }
    // Iteration follows the first units 0042, 0061, D83D and FF21, not the order in which the
    // members were given.
    EXPECT_EQ(keys, (std::vector<std::string>{"B", "a", "\U0001F600", "\uFF21"}));
}

TEST(AnyJson, WritesWholeNumbersAsIntegers) {
    struct Case {
        double x;
        bool integer;
    };
    // Whole numbers become integers only below 9e15 in magnitude: 8999999999999999 does, 9e15
    // itself stays floating point. This lies under 2^53, so each integer written is exact.
    const Case cases[] = {{3.0, true},    {-0.0, true},
                          {2.5, false},   {8999999999999999.0, true},
                          {9e15, false},  {-8999999999999999.0, true},
                          {1e300, false}, {0.1, false}};
    for (const auto& c : cases) {
        const nlohmann::json j = toJson(AnyJSON(c.x));
        EXPECT_EQ(j.is_number_integer(), c.integer) << c.x;
        EXPECT_EQ(j.get<double>(), c.x) << c.x;
    }
    // The integer form has no negative zero, so the sign is dropped. The value still compares
    // equal when read back.
    EXPECT_EQ(toJson(AnyJSON(-0.0)).dump(), "0");
    const AnyJSON record = Object{{"n", 2.0}, {"s", "x"}, {"a", Array{nullptr, false}}};
    EXPECT_EQ(toJson(record), nlohmann::json::parse(R"({"a":[null,false],"n":2,"s":"x"})"));
    EXPECT_EQ(AnyJSON::fromJson(toJson(record)), record);
}

TEST(AnyJson, RefusesValuesWithoutJsonForm) {
    EXPECT_THROW(toJson(AnyJSON(std::nan(""))), EncodingError);
    // The infinity sits inside an object inside an array, so the check has to reach each nested
    // value, not only the top one.
    EXPECT_THROW(toJson(AnyJSON(Array{1, Object{{"x", -INFINITY}}})), EncodingError);
    EXPECT_THROW(AnyJSON::fromJson(nlohmann::json::binary({1, 2, 3})), DecodingError);
    EXPECT_THROW(AnyJSON::fromJson(nlohmann::json(std::nan(""))), DecodingError);
}

TEST(AnyJson, CopiesAreIndependent) {
    AnyJSON original = Object{{"list", Array{1, 2}}};
    AnyJSON copy = original;
    // The change is made two levels down, so a copy that shared its inner array with the original
    // would show three items in both.
    copy.asObject()->at("list").asArray()->push_back(3);
    EXPECT_EQ(original.find("list")->asArray()->size(), 2u);
    EXPECT_EQ(copy.find("list")->asArray()->size(), 3u);
    EXPECT_EQ(original.find("missing"), nullptr);
    // Calling find on a value that is not an object gives a null pointer, the same answer as for a
    // missing member.
    EXPECT_EQ(AnyJSON(1).find("list"), nullptr);
}

TEST(AnyJson, DeepNestingNeitherCrashesNorPasses) {
    // Far beyond any stack: destroying, comparing and hashing must not recurse that deep.
    {
        const AnyJSON deep = nestedArrays(200'000);
        const AnyJSON twin = nestedArrays(200'000);
        EXPECT_TRUE(deep == twin);
        // The two differ only at the innermost level, so the comparison must go all the way down
        // to tell them apart.
        EXPECT_FALSE(deep == nestedArrays(199'999));
        EXPECT_EQ(std::hash<AnyJSON>{}(deep), std::hash<AnyJSON>{}(twin));
        EXPECT_THROW(toJson(deep), EncodingError);
    }
    // The limit is inclusive in both directions: kMaxJsonNesting arrays pass and one more is
    // refused.
    EXPECT_NO_THROW(toJson(nestedArrays(kMaxJsonNesting)));
    EXPECT_THROW(toJson(nestedArrays(kMaxJsonNesting + 1)), EncodingError);
    EXPECT_NO_THROW(AnyJSON::fromJson(nestedJsonArrays(kMaxJsonNesting)));
    EXPECT_THROW(AnyJSON::fromJson(nestedJsonArrays(kMaxJsonNesting + 1)), DecodingError);
    // At this depth the limit must stop the descent early, so that the caller gets an error and
    // not an exhausted stack.
    EXPECT_THROW(AnyJSON::fromJson(nestedJsonArrays(100'000)), DecodingError);
}

} // namespace ostrakel_tests::any_json_test_cpp
