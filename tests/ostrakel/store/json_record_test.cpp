// Untyped stored records: the packed form gives back exactly what was read, changes go through
// the setters, comparison is by value, and a key sort computes each key once.
#include "ostrakel/store/json_record.hpp"

#include "ostrakel/store/record_coding.hpp"
#include "ostrakel/util/json_errors.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace ostrakel_tests::json_record_test_cpp {

namespace {

using namespace ostrakel;
using nlohmann::json;

// Decoding accepts only an object with a non-empty text under "id", so this helper suits texts
// that have one. Other values have to go through JsonRecord::fromJson.
JsonRecord read(const std::string& text) {
    return RecordCoding<JsonRecord>::decode(json::parse(text));
}

/// A record with texts, lists and objects at each edge of a packed length's forms, and integers
/// and fractions at each edge of a packed number's widths.
std::string everyPackedForm() {
    std::string text = R"({"id":"forms")";
    // Each pair sits on both sides of a boundary, at 32, 256 and 65536, so a length written in too
    // small a form would show up as a wrong or cut text.
    for (const std::size_t n : {31u, 32u, 255u, 256u, 65535u, 65536u}) {
        text += fmt::format(R"(,"s{}":"{}")", n, std::string(n, 'x'));
    }
    // Lists and objects have their own first boundary, between 15 and 16, and then the one at
    // 65536. Both kinds are built with the same count.
    for (const std::size_t n : {15u, 16u, 65535u, 65536u}) {
        text += fmt::format(R"(,"a{}":[)", n);
        for (std::size_t i = 0; i < n; ++i) {
            text += i == 0 ? "1" : ",1";
        }
        // The doubled brace is how fmt writes a single one: this closes the list and opens the
        // object.
        text += fmt::format(R"(],"o{}":{{)", n);
        for (std::size_t i = 0; i < n; ++i) {
            // Each name carries its index, so none repeats and the object really has n members;
            // repeated names would collapse and miss the boundary.
            text += fmt::format(R"({}"k{}":{})", i == 0 ? "" : ",", i, i % 3);
        }
        text += "}";
    }
    // The integers step across each width on both sides of zero, such as 255 and 256 or -128 and
    // -129. 9007199254740993 is 2 to the power of 53 plus 1, the first whole number a double
    // cannot hold. Among the fractions, 0.5 is exact in single precision while 0.1 is not, and
    // 1e39 is beyond its range.
    text += R"(,"i":[0,127,128,255,256,65535,65536,4294967295,4294967296,9007199254740993,)"
            R"(18446744073709551615,-1,-32,-33,-128,-129,-32768,-32769,-2147483648,)"
            R"(-2147483649,-9223372036854775808],)"
            R"("f":[0.5,0.1,-2.5,3.4028234663852886e38,1e39,1e-45,-0.0,2.0,1e300]})";
    return text;
}

TEST(JsonRecord, GivesBackWhatWasReadAsItWouldBeWritten) {
    struct Case {
        const char* name;
        std::string text;
        // Also selects the path: an empty id marks a value that decoding would refuse, so the
        // record is then made and read back with fromJson.
        std::string id;
        // The expected id in lower case, beyond ASCII too: "ÄBé" gives "äbé".
        std::string matchId;
    };
    // Only an id at the top level counts, wherever it stands among the members: the second row
    // must give "Outer", not the nested "inner" or "x".
    const std::vector<Case> cases = {
        {"plain", R"({"id":"A1","name":"Reef","depthM":18.5})", "A1", "a1"},
        {"id not first, nested ids kept apart",
         R"({"z":{"id":"inner"},"a":[{"id":"x"}],"id":"Outer","m":null})", "Outer", "outer"},
        {"numbers as the store writes them",
         R"({"id":"n","whole":3.0,"big":1152921504606846976,"tiny":1e-300,"neg":-0.0,)"
         R"("third":0.1,"half":0.5,"huge":1.7976931348623157e308,"minus":-42})",
         "n", "n"},
        {"unicode and escapes", R"({"id":"ÄБ\u00e9","text":"tab\tnul\u0000end","k\"":"/"})", "ÄБé",
         "äбé"},
        {"an id longer than one length byte", R"({"id":")" + std::string(300, 'Q') + R"("})",
         std::string(300, 'Q'), std::string(300, 'q')},
        {"empty containers", R"({"id":"e","o":{},"a":[],"s":"","t":true,"f":false})", "e", "e"},
        {"every packed form", everyPackedForm(), "forms", "forms"},
        {"an id that is not a text", R"({"id":7,"n":[1,2.5]})", "", ""},
        {"not an object", R"([{"id":"x"},1.5,"t",null])", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const json parsed = json::parse(c.text);
        // Records through the store's decoding; the other values as they are held.
        const JsonRecord record = c.id.empty() ? JsonRecord::fromJson(parsed) : read(c.text);
        // What the store writes is what the tree form wrote: same spelling of every number.
        const json expected = toJson(AnyJSON::fromJson(parsed));
        json encoded;
        RecordCoding<JsonRecord>::encode(record, encoded);
        // The printed texts are compared because the library's == takes 3 and 3.0 for the same
        // value and would hide a change in spelling.
        EXPECT_EQ(encoded.dump(), expected.dump());
        EXPECT_EQ(record.json().dump(), expected.dump());
        EXPECT_EQ(record.value(), AnyJSON::fromJson(parsed));
        EXPECT_EQ(record.id(), c.id);
        EXPECT_EQ(record.matchId(), c.matchId);
        // Packed again from its value, it is the same record.
        EXPECT_EQ(JsonRecord(record.value()), record);
        EXPECT_EQ(c.id.empty() ? JsonRecord::fromJson(encoded)
                               : RecordCoding<JsonRecord>::decode(encoded),
                  record);
    }
}

// The constructor takes values that decoding refuses, and id() answers with an empty text for
// them. An id that is missing, not a text or empty therefore looks the same to a caller.
TEST(JsonRecord, HoldsValuesThatAreNotRecordsAsTheyAre) {
    struct Case {
        const char* name;
        AnyJSON value;
    };
    const std::vector<Case> cases = {
        {"null", AnyJSON()},
        {"a number", AnyJSON(5.0)},
        {"an array", AnyJSON(AnyJSON::Array{AnyJSON("id"), AnyJSON(1.0)})},
        {"a number id", AnyJSON(AnyJSON::Object{{"id", AnyJSON(7.0)}, {"b", AnyJSON(true)}})},
        {"no id", AnyJSON(AnyJSON::Object{{"name", AnyJSON("x")}})},
        {"an empty id", AnyJSON(AnyJSON::Object{{"id", AnyJSON("")}, {"v", AnyJSON(1.0)}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const JsonRecord record(c.value);
        EXPECT_EQ(record.value(), c.value);
        EXPECT_EQ(record.json(), toJson(c.value));
        // The pointer is tested before use since there may be no such member. The array row holds
        // the text "id" as an element, which must not be mistaken for a name.
        const AnyJSON* id = c.value.find("id");
        EXPECT_EQ(record.id(), id && id->asString() ? *id->asString() : std::string());
    }
    EXPECT_EQ(JsonRecord().value(), AnyJSON());
    EXPECT_EQ(JsonRecord().id(), "");
    EXPECT_EQ(JsonRecord(), JsonRecord(AnyJSON()));
}

TEST(JsonRecord, ChangesOnlyThroughItsSetters) {
    JsonRecord record = read(R"({"id":"A","n":1})");
    // value() is kept as a separate copy here, so editing it must not reach the record.
    AnyJSON copy = record.value();
    (*copy.asObject())["n"] = AnyJSON(2.0);
    EXPECT_EQ(record, read(R"({"id":"A","n":1})")) << "a copy changes nothing";

    record.update([](AnyJSON& value) { (*value.asObject())["n"] = AnyJSON(3.0); });
    EXPECT_EQ(record, read(R"({"id":"A","n":3})"));
    record.setValue(AnyJSON(AnyJSON::Object{{"id", AnyJSON("B")}}));
    EXPECT_EQ(record.id(), "B");

    // A change that fails leaves the record as it was.
    const JsonRecord before = record;
    // The function alters the value before it throws. The record can only stay unchanged if update
    // works on a value of its own and stores it after the function returns.
    EXPECT_THROW(record.update([](AnyJSON& value) {
        (*value.asObject())["n"] = AnyJSON(9.0);
        throw std::runtime_error("stopped");
    }),
                 std::runtime_error);
    EXPECT_EQ(record, before);
    AnyJSON deep;
    // The loop runs kMaxJsonNesting + 2 times, wrapping the value in one more array each time.
    // With a limit of 3 it would build 5 levels, well past what may be stored.
    for (std::size_t i = 0; i <= kMaxJsonNesting + 1; ++i) {
        deep = AnyJSON(AnyJSON::Array{std::move(deep)});
    }
    EXPECT_THROW(record.setValue(deep), EncodingError);
    EXPECT_EQ(record, before);
}

// JSON has no spelling for NaN or the infinities. A record may hold them in memory, with or
// without an id, and the error comes only when json() or encode has to write them.
TEST(JsonRecord, HoldsANumberThatIsNotFiniteUntilItIsWritten) {
    for (const double x :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(x);
        for (const bool withId : {true, false}) {
            AnyJSON value(AnyJSON::Object{{"nested", AnyJSON(AnyJSON::Array{AnyJSON(x)})}});
            if (withId) {
                (*value.asObject())["id"] = AnyJSON("N");
            }
            const JsonRecord record(value);
            EXPECT_EQ(record.id(), withId ? "N" : "");
            const double held = *record.value().find("nested")->asArray()->front().asNumber();
            // NaN is unequal even to itself, so it needs its own test; the infinities compare
            // normally and keep their sign.
            EXPECT_TRUE(std::isnan(x) ? std::isnan(held) : held == x);
            EXPECT_THROW(record.json(), EncodingError);
            json out;
            EXPECT_THROW(RecordCoding<JsonRecord>::encode(record, out), EncodingError);
        }
    }
}

TEST(JsonRecord, ComparesAsValues) {
    // Canonically equivalent texts are one value, as for the tree form.
    EXPECT_EQ(read(R"({"id":"A","t":"\u00e9"})"), read(R"({"id":"A","t":"e\u0301"})"));
    // Neither the order of members nor the spelling of a number counts: 2.0 equals 2 and 1 equals
    // 1.0.
    EXPECT_EQ(read(R"({"id":"A","n":2.0,"b":1})"), read(R"({"b":1.0,"id":"A","n":2})"));
    EXPECT_NE(read(R"({"id":"A","n":2})"), read(R"({"id":"A","n":2.5})"));
    // Equality respects case, although both records would have the same matchId.
    EXPECT_NE(read(R"({"id":"A"})"), read(R"({"id":"a"})"));
    EXPECT_NE(read(R"({"id":"A"})"), JsonRecord());
}

TEST(JsonRecord, RefusesWhatTheTreeFormRefuses) {
    // One array more than kMaxJsonNesting is built, and the object around them adds a further
    // level. The brackets are written first and the object's opening is then inserted in front.
    std::string deep;
    for (std::size_t i = 0; i <= kMaxJsonNesting; ++i) {
        deep += "[";
    }
    deep.insert(0, R"({"id":"d","v":)");
    for (std::size_t i = 0; i <= kMaxJsonNesting; ++i) {
        deep += "]";
    }
    deep += "}";
    EXPECT_THROW(read(deep), DecodingError);
    // The library reads a list holding one name and value pair as an object, so this is
    // {"id":"b"}. Binary data has no JSON text form, so the value is built in memory instead of
    // going through read().
    json binary = {{"id", "b"}};
    binary["bytes"] = json::binary({1, 2, 3});
    EXPECT_THROW(RecordCoding<JsonRecord>::decode(binary), DecodingError);
    // Four ways to lack a usable id: not an object, an empty text, a number, and no such member.
    for (const char* text : {R"([])", R"({"id":""})", R"({"id":3})", R"({"name":"x"})"}) {
        EXPECT_THROW(read(text), DecodingError) << text;
    }
}

TEST(JsonRecord, SortsByAKeyComputedOncePerRecord) {
    std::vector<JsonRecord> records;
    for (const char* text : {R"({"id":"a","d":2})", R"({"id":"b","d":1})", R"({"id":"c","d":2})",
                             R"({"id":"d","d":3})", R"({"id":"e","d":1})"}) {
        records.push_back(read(text));
    }
    int keys = 0;
    stableSortByKey(
        records,
        [&keys](const JsonRecord& record) {
            ++keys;
            return record.json().at("d").get<int>();
        },
        std::greater<>{});
    // Five records need exactly five key computations. Calling the function inside the comparison
    // would run it more often, and each call here unpacks the whole record.
    EXPECT_EQ(keys, 5);
    std::string order;
    for (const auto& record : records) {
        order += record.id();
    }
    // The keys are a=2, b=1, c=2, d=3 and e=1. Sorted from high to low, d comes first, then a
    // before c and b before e, as they stood in the input.
    EXPECT_EQ(order, "dacbe") << "equal keys keep their order";
}

} // namespace

} // namespace ostrakel_tests::json_record_test_cpp
