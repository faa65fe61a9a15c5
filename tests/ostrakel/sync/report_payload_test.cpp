// Problem report payload: personal keys removed, the plan's inputs, the settings summary,
// cut version texts, the request body and sorted pretty JSON.
#include "ostrakel/sync/report_payload.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/store/plan_record_codec.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <set>
#include <string>

namespace ostrakel_tests::report_payload_test_cpp {

using nlohmann::json;
using ostrakel::AnyJSON;
namespace ReportPayload = ostrakel::ReportPayload;

namespace {

/// A value written as JSON text, for readable fixtures.
AnyJSON parse(std::string_view text) {
    return AnyJSON::fromJson(json::parse(text));
}
/// The same from nlohmann's initializer lists.
AnyJSON value(const json& j) {
    return AnyJSON::fromJson(j);
}

// The set drops order, so tests compare which keys exist and not where they stand. A value that is
// no object gives an empty set, which then fails the caller's comparison.
std::set<std::string> keysOf(const AnyJSON& object) {
    std::set<std::string> keys;
    if (const auto* members = object.asObject()) {
        for (const auto& [key, member] : *members) {
            keys.insert(key);
        }
    }
    return keys;
}

// A missing key is reported here, and the test goes on with a default value instead of a null
// pointer. A caller that checks for null therefore cannot mistake an absent member for one that is
// present and null.
AnyJSON at(const AnyJSON& object, std::string_view key) {
    const auto* found = object.find(key);
    EXPECT_NE(found, nullptr) << key;
    return found ? *found : AnyJSON();
}

// The count is in units, not bytes: "abcd" ten times is 40 bytes long. Zero or less gives an empty
// text.
std::string repeated(std::string_view unit, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += unit;
    }
    return out;
}

} // namespace

// Keys match whole and in any letter case, so "Notes" and "NOTES" go while "noteId", "emailed" and
// "siteName" stay. Only keys are judged: the text "name" survives as a member's value and as an
// array element.
TEST(ReportPayload, ScrubRemovesWholeSensitiveKeysAtAnyDepth) {
    const AnyJSON result = parse(R"({
        "steps": [
            {"depthM": 30, "Notes": "my buddy Ann", "noteId": 4},
            {"depthM": 21, "NOTES": "x", "text": "name"},
            "name",
            [{"EMAIL": "a@b.c", "emailed": true}]
        ],
        "siteName": "Blue Hole",
        "Name": "Dive 1",
        "api_key": "k",
        "author": {"name": "Ann"},
        "warnings": []
    })");
    const AnyJSON expected = parse(R"({
        "steps": [
            {"depthM": 30, "noteId": 4},
            {"depthM": 21, "text": "name"},
            "name",
            [{"emailed": true}]
        ],
        "siteName": "Blue Hole",
        "warnings": []
    })");
    // A sensitive key takes its whole value along, as with the "author" object. Array elements
    // keep their places and the empty "warnings" array stays, so the cleaned result still has the
    // shape of the original.
    EXPECT_EQ(ReportPayload::scrub(result), expected);

    // Walks the list itself, so a key added there in a form that isSensitiveKey does not
    // recognise, for example with the wrong letter case, fails here.
    for (const auto key : ReportPayload::sensitiveKeys) {
        EXPECT_TRUE(ReportPayload::isSensitiveKey(key)) << key;
    }
    EXPECT_TRUE(ReportPayload::isSensitiveKey("EmergencyContact"));
    EXPECT_FALSE(ReportPayload::isSensitiveKey("keys"));
    EXPECT_FALSE(ReportPayload::isSensitiveKey(""));
}

TEST(ReportPayload, ScrubDropsWhatIsNestedTooDeeplyToCheck) {
    // The object with the personal key goes in first and each turn wraps it in one more array,
    // which leaves it beneath kMaxJsonNesting + 5 arrays.
    AnyJSON deep = AnyJSON::Object{{"name", "Ann"}, {"depthM", 30}};
    for (std::size_t i = 0; i < ostrakel::kMaxJsonNesting + 5; ++i) {
        deep = AnyJSON::Array{std::move(deep)};
    }
    const AnyJSON scrubbed = ReportPayload::scrub(deep);
    const AnyJSON* inner = &scrubbed;
    // Follows the first element down until it meets something that is no array, or an empty one.
    // Each array built above has just one element, so this path leads to the innermost value.
    while (inner->asArray() && !inner->asArray()->empty()) {
        inner = &inner->asArray()->front();
    }
    // The part beyond the limit becomes null as a whole. Even the harmless depthM is given up,
    // because nothing below that depth has been looked at.
    EXPECT_TRUE(inner->isNull()) << "the innermost object is not sent unchecked";
    // The unscrubbed value is passed here, so serialize has to keep its own nesting limit and
    // answers with the empty text it uses for a refusal.
    EXPECT_EQ(ReportPayload::serialize(deep), "");
}

// Members are picked by a fixed list, so "id", "siteId" and "savedAt" stay behind although they
// are not in the expected scrubbed form either. A new plan member has to be added to that list to
// be sent.
TEST(ReportPayload, PlanInputsCopyTheCalculationMembersOnly) {
    const AnyJSON cavePlan = parse(R"({
        "id": "A1", "name": "Sunday cave", "siteId": "S1", "savedAt": 1000,
        "settings": {"gfLow": 30, "gfHigh": 70},
        "levels": [{"depthM": 30, "durationMin": 20}],
        "cylinders": [{"volumeL": 12, "undersuitName": "Fourth Element"}],
        "env": {"altitudeM": 0},
        "previous": {"depthM": 20, "surfaceIntervalMin": 90},
        "vizu": {"team": [{"name": "Ann", "rmv": 15}, {"Name": "Bob", "rmv": 18}]}
    })");
    const AnyJSON expected = parse(R"({
        "settings": {"gfLow": 30, "gfHigh": 70},
        "levels": [{"depthM": 30, "durationMin": 20}],
        "cylinders": [{"volumeL": 12}],
        "env": {"altitudeM": 0},
        "previous": {"depthM": 20, "surfaceIntervalMin": 90},
        "vizu": {"team": [{"rmv": 15}, {"rmv": 18}]}
    })");
    // The picked members are scrubbed too: "undersuitName" leaves the cylinder, and "name" and
    // "Name" leave the team, while both rmv figures keep their order.
    EXPECT_EQ(ReportPayload::planInputs(cavePlan), expected);

    // A member the plan lacks is left out here, not written as null. settingsLine does the
    // opposite and always names its five members.
    const auto withoutVizu = ReportPayload::planInputs(parse(R"({"levels": []})"));
    ASSERT_TRUE(withoutVizu);
    EXPECT_EQ(keysOf(*withoutVizu), std::set<std::string>{"levels"});

    // No plan, an array and a bare text all give no inputs. build then writes null for them, as
    // BuildShapesThePayload checks.
    EXPECT_FALSE(ReportPayload::planInputs(std::nullopt));
    EXPECT_FALSE(ReportPayload::planInputs(parse("[1, 2]")));
    EXPECT_FALSE(ReportPayload::planInputs(AnyJSON("plan")));
}

// Looks through objects and arrays depth first and stops at the first hit; a plain value holds no
// key. Keys are compared exactly, unlike in isSensitiveKey, so the caller must give them in the
// case in which they are written.
bool holdsKey(const json& value, const std::set<std::string>& keys) {
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            if (keys.count(key) != 0 || holdsKey(member, keys)) {
                return true;
            }
        }
    } else if (value.is_array()) {
        for (const auto& member : value) {
            if (holdsKey(member, keys)) {
                return true;
            }
        }
    }
    return false;
}

TEST(ReportPayload, NoLocationLeavesWithTheCavePlan) {
    auto plan = ostrakel::PlanInput::sampleTech();
    ostrakel::VizuPlan cave;
    // The position sits two levels below the cave plan, inside the entrance's fix, so removing
    // top-level members alone would not be enough to pass.
    cave.entrance = ostrakel::VizuEntrance{
        .label = "Main spring",
        .fix = ostrakel::PlaceFix{
            .source = "phone", .meaning = "current", .latitude = 43.21, .longitude = 5.43}};
    plan.vizu = cave;
    const auto encoded = ostrakel::toJson(plan, ostrakel::DateCoding::store);
    // Without this check the test would also pass if the encoder stopped writing coordinates,
    // since there would be nothing left to remove.
    ASSERT_TRUE(holdsKey(encoded, {"latitude"})) << "the fixture must carry a position";
    const auto inputs = ReportPayload::planInputs(AnyJSON::fromJson(encoded));
    ASSERT_TRUE(inputs);
    // The check runs on the text that serialize produces, read back again. Should serialize refuse
    // and return an empty text, json::parse throws and the test fails.
    const auto sent = json::parse(ReportPayload::serialize(*inputs));
    // The cave plan itself must still be there, or the next check would hold merely because
    // everything had been dropped.
    EXPECT_TRUE(sent.contains("vizu"));
    EXPECT_FALSE(holdsKey(sent, {"fix", "latitude", "longitude"}));
    // Coordinates written by other clients go too, at any depth and in any case.
    const auto foreign = ReportPayload::scrub(
        parse(R"({"vizu": {"points": [{"Lat": 1, "LON": 2, "lng": 3, "depthM": 9}]}})"));
    EXPECT_EQ(foreign, parse(R"({"vizu": {"points": [{"depthM": 9}]}})"));
}

// The summary has five fixed members, and whatever cannot be used becomes null. Members outside
// the five, such as "other", are dropped.
TEST(ReportPayload, SettingsLine) {
    struct Case {
        const char* name;
        AnyJSON settings;
        AnyJSON expected;
    };
    // The model may be a text, or an object whose "type" is taken as it is, even the number 3. A
    // bare number as model gives null. rmv must be a finite number, so the text "18" and infinity
    // both give null. The object under "water" is copied but scrubbed on the way.
    const Case cases[] = {
        {"all members present",
         value({{"model", "zhl16c"},
                {"gf", {30, 70}},
                {"water", "salt"},
                {"units", "metric"},
                {"rmv", 18.5},
                {"other", 1}}),
         value({{"model", "zhl16c"},
                {"gf", {30, 70}},
                {"water", "salt"},
                {"units", "metric"},
                {"rmv", 18.5}})},
        {"model object gives its type", value({{"model", {{"type", "vpmb"}, {"conservatism", 2}}}}),
         value({{"model", "vpmb"},
                {"gf", nullptr},
                {"water", nullptr},
                {"units", nullptr},
                {"rmv", nullptr}})},
        {"model type of any kind", value({{"model", {{"type", 3}}}}),
         value({{"model", 3},
                {"gf", nullptr},
                {"water", nullptr},
                {"units", nullptr},
                {"rmv", nullptr}})},
        {"model object without type, rmv text",
         value({{"model", {{"conservatism", 2}}}, {"rmv", "18"}}),
         value({{"model", nullptr},
                {"gf", nullptr},
                {"water", nullptr},
                {"units", nullptr},
                {"rmv", nullptr}})},
        {"model number, non-finite rmv",
         AnyJSON(AnyJSON::Object{{"model", 1}, {"rmv", std::numeric_limits<double>::infinity()}}),
         value({{"model", nullptr},
                {"gf", nullptr},
                {"water", nullptr},
                {"units", nullptr},
                {"rmv", nullptr}})},
        {"personal keys inside copied members",
         value({{"water", {{"kind", "fresh"}, {"name", "Lake of Ann"}}}}),
         value({{"model", nullptr},
                {"gf", nullptr},
                {"water", {{"kind", "fresh"}}},
                {"units", nullptr},
                {"rmv", nullptr}})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReportPayload::settingsLine(c.settings), c.expected) << c.name;
    }
    // Without a settings object there is no summary at all, rather than one with five nulls.
    EXPECT_FALSE(ReportPayload::settingsLine(std::nullopt));
    EXPECT_FALSE(ReportPayload::settingsLine(AnyJSON("zhl16c")));
}

TEST(ReportPayload, BuildShapesThePayload) {
    // Fifty characters, ten more than a version may have, so the cut shows.
    const std::string fifty = repeated("1234567890", 5);
    const AnyJSON payload = ReportPayload::build(fifty, std::nullopt, repeated("abcd", 10),
                                                 value({{"levels", json::array()}, {"name", "x"}}),
                                                 value({{"runtimeMin", 45}, {"notes", "private"}}),
                                                 value({{"model", "zhl16c"}}));

    // Comparing the whole set also catches an extra member, not just a missing one.
    EXPECT_EQ(keysOf(payload), (std::set<std::string>{"schema", "appVersion", "engineVersion",
                                                      "platform", "plan", "settings"}));
    EXPECT_EQ(at(payload, "schema"), AnyJSON("trevanor-report-payload/1"));
    EXPECT_EQ(at(payload, "appVersion"), AnyJSON(fifty.substr(0, 40)));
    // A version that is not given becomes an empty text, not null.
    EXPECT_EQ(at(payload, "engineVersion"), AnyJSON(""));
    // The platform has a shorter limit than the versions: 40 characters go in and 32, eight times
    // "abcd", come out.
    EXPECT_EQ(at(payload, "platform"), AnyJSON(repeated("abcd", 8)));
    // "name" is gone from the inputs and "notes" from the result. runtimeMin shows that the result
    // is only scrubbed and not reduced to the plan's input members.
    EXPECT_EQ(at(payload, "plan"),
              value({{"inputs", {{"levels", json::array()}}}, {"result", {{"runtimeMin", 45}}}}));
    EXPECT_EQ(at(at(payload, "settings"), "model"), AnyJSON("zhl16c"));

    // Inputs of the wrong kind do not stop the payload. "plan" stays an object with two null
    // members, while "settings" becomes null itself.
    const AnyJSON empty = ReportPayload::build(std::nullopt, std::nullopt, std::nullopt,
                                               AnyJSON("not a plan"), std::nullopt, parse("[]"));
    EXPECT_EQ(at(empty, "appVersion"), AnyJSON(""));
    EXPECT_EQ(at(empty, "platform"), AnyJSON(""));
    EXPECT_EQ(at(empty, "plan"), value({{"inputs", nullptr}, {"result", nullptr}}));
    EXPECT_TRUE(at(empty, "settings").isNull());
}

TEST(ReportPayload, VersionsAreCutByVisibleCharacters) {
    struct Case {
        const char* name;
        std::string version;
        std::string expected;
    };
    // Each text has 45 visible characters and keeps 40. An accented e is two code points in three
    // bytes, so 135 bytes become 120; a cut by code points would leave only 20 letters.
    const Case cases[] = {
        {"combining marks stay with their letter", repeated("e\u0301", 45),
         repeated("e\u0301", 40)},
        {"emoji sequences stay whole", repeated("\U0001F469\u200D\U0001F52C", 45),
         repeated("\U0001F469\u200D\U0001F52C", 40)},
        {"multi-byte letters count once", repeated("ж", 45), repeated("ж", 40)},
        {"short text unchanged", "1.2 (345)", "1.2 (345)"},
    };
    // The same text goes in as both versions, since both must follow the same limit.
    for (const auto& c : cases) {
        const AnyJSON payload = ReportPayload::build(c.version, c.version, std::nullopt,
                                                     std::nullopt, std::nullopt, std::nullopt);
        EXPECT_EQ(at(payload, "appVersion"), AnyJSON(c.expected)) << c.name;
        EXPECT_EQ(at(payload, "engineVersion"), AnyJSON(c.expected)) << c.name;
    }
}

TEST(ReportPayload, ReportBody) {
    // Fifty characters pass through reportBody uncut; only build shortens versions.
    const std::string longVersion = repeated("9", 50);
    const AnyJSON body = ReportPayload::reportBody("wrong stop", "6 m stop", "no stop", "Linux",
                                                   longVersion, "2.0", std::nullopt);
    // The comparison is exact, so without a payload the key must be absent and not null.
    EXPECT_EQ(body, value({{"text", "wrong stop"},
                           {"expected", "6 m stop"},
                           {"got", "no stop"},
                           {"platform", "Linux"},
                           {"app_version", longVersion},
                           {"engine_version", "2.0"}}));

    const AnyJSON payload =
        ReportPayload::build("1", "2", "Linux", std::nullopt, std::nullopt, std::nullopt);
    const AnyJSON withPayload =
        ReportPayload::reportBody("t", "e", "g", "Linux", "1", "2", payload);
    // The six text members and "payload".
    EXPECT_EQ(keysOf(withPayload).size(), 7u);
    EXPECT_EQ(at(withPayload, "payload"), payload);
}

TEST(ReportPayload, SerializeSortsKeysAndIndents) {
    // Keys are given out of order at both levels. Sorting goes by byte value, which puts "Zed"
    // before "alpha", and the whole number 21.0 is written as 21.
    const AnyJSON object = AnyJSON::Object{
        {"zeta",
         AnyJSON::Object{{"b", 1},
                         {"a", AnyJSON::Array{AnyJSON::Object{{"y", true}, {"x", nullptr}}}}}},
        {"alpha", 21.0},
        {"mid", 1.5},
        {"Zed", AnyJSON::Array{}},
        {"empty", AnyJSON::Object{}},
        {"text", "line\n\"q\""}};
    EXPECT_EQ(ReportPayload::serialize(object), R"({
  "Zed": [],
  "alpha": 21,
  "empty": {},
  "mid": 1.5,
  "text": "line\n\"q\"",
  "zeta": {
    "a": [
      {
        "x": null,
        "y": true
      }
    ],
    "b": 1
  }
})");
}

// A refusal is an empty text, not an exception, so a caller has to check for it before sending.
TEST(ReportPayload, SerializeRefusesWhatCannotBeWrittenFaithfully) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(ReportPayload::serialize(AnyJSON::Object{{"rmv", nan}}), "");
    EXPECT_EQ(ReportPayload::serialize(AnyJSON::Object{{"a", AnyJSON::Array{-inf}}}), "");
    // The byte 0xFF never occurs in valid UTF-8. The text is refused rather than sent with the
    // byte replaced.
    EXPECT_EQ(ReportPayload::serialize(AnyJSON::Object{{"text", std::string("bad \xff byte")}}),
              "");
    // Size alone is no reason to refuse: a very large finite number is written with an exponent.
    EXPECT_EQ(ReportPayload::serialize(AnyJSON(1e300)), "1e+300");
    EXPECT_EQ(ReportPayload::serialize(AnyJSON(-0.0)), "0");
}

} // namespace ostrakel_tests::report_payload_test_cpp
