// Problem report payload: personal keys removed, the plan's inputs, the settings summary,
// cut version texts, the request body and sorted pretty JSON.
#include "ostrakel/sync/report_payload.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <set>
#include <string>

using nlohmann::json;
namespace ReportPayload = ostrakel::ReportPayload;

namespace {

std::set<std::string> keysOf(const json& object) {
    std::set<std::string> keys;
    for (const auto& [key, value] : object.items()) {
        keys.insert(key);
    }
    return keys;
}

std::string repeated(std::string_view unit, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += unit;
    }
    return out;
}

} // namespace

TEST(ReportPayload, ScrubRemovesWholeSensitiveKeysAtAnyDepth) {
    const json result = json::parse(R"({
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
    const json expected = json::parse(R"({
        "steps": [
            {"depthM": 30, "noteId": 4},
            {"depthM": 21, "text": "name"},
            "name",
            [{"emailed": true}]
        ],
        "siteName": "Blue Hole",
        "warnings": []
    })");
    EXPECT_EQ(ReportPayload::scrub(result), expected);

    for (const auto key : ReportPayload::sensitiveKeys) {
        EXPECT_TRUE(ReportPayload::isSensitiveKey(key)) << key;
    }
    EXPECT_TRUE(ReportPayload::isSensitiveKey("EmergencyContact"));
    EXPECT_FALSE(ReportPayload::isSensitiveKey("keys"));
    EXPECT_FALSE(ReportPayload::isSensitiveKey(""));
}

TEST(ReportPayload, PlanInputsCopyTheCalculationMembersOnly) {
    const json cavePlan = json::parse(R"({
        "id": "A1", "name": "Sunday cave", "siteId": "S1", "savedAt": 1000,
        "settings": {"gfLow": 30, "gfHigh": 70},
        "levels": [{"depthM": 30, "durationMin": 20}],
        "cylinders": [{"volumeL": 12, "undersuitName": "Fourth Element"}],
        "env": {"altitudeM": 0},
        "previous": {"depthM": 20, "surfaceIntervalMin": 90},
        "vizu": {"team": [{"name": "Ann", "rmv": 15}, {"Name": "Bob", "rmv": 18}]}
    })");
    const json expected = json::parse(R"({
        "settings": {"gfLow": 30, "gfHigh": 70},
        "levels": [{"depthM": 30, "durationMin": 20}],
        "cylinders": [{"volumeL": 12}],
        "env": {"altitudeM": 0},
        "previous": {"depthM": 20, "surfaceIntervalMin": 90},
        "vizu": {"team": [{"rmv": 15}, {"rmv": 18}]}
    })");
    EXPECT_EQ(ReportPayload::planInputs(cavePlan), expected);

    const auto withoutVizu = ReportPayload::planInputs(json{{"levels", json::array()}});
    ASSERT_TRUE(withoutVizu);
    EXPECT_EQ(keysOf(*withoutVizu), std::set<std::string>{"levels"});

    EXPECT_FALSE(ReportPayload::planInputs(std::nullopt));
    EXPECT_FALSE(ReportPayload::planInputs(json::array({1, 2})));
    EXPECT_FALSE(ReportPayload::planInputs(json("plan")));
}

TEST(ReportPayload, SettingsLine) {
    struct Case {
        const char* name;
        json settings;
        json expected;
    };
    const Case cases[] = {
        {"all members present",
         {{"model", "zhl16c"},
          {"gf", {30, 70}},
          {"water", "salt"},
          {"units", "metric"},
          {"rmv", 18.5},
          {"other", 1}},
         {{"model", "zhl16c"},
          {"gf", {30, 70}},
          {"water", "salt"},
          {"units", "metric"},
          {"rmv", 18.5}}},
        {"model object gives its type",
         {{"model", {{"type", "vpmb"}, {"conservatism", 2}}}},
         {{"model", "vpmb"},
          {"gf", nullptr},
          {"water", nullptr},
          {"units", nullptr},
          {"rmv", nullptr}}},
        {"model type of any kind",
         {{"model", {{"type", 3}}}},
         {{"model", 3}, {"gf", nullptr}, {"water", nullptr}, {"units", nullptr}, {"rmv", nullptr}}},
        {"model object without type, model number, rmv text",
         {{"model", {{"conservatism", 2}}}, {"rmv", "18"}},
         {{"model", nullptr},
          {"gf", nullptr},
          {"water", nullptr},
          {"units", nullptr},
          {"rmv", nullptr}}},
        {"non-finite rmv",
         {{"model", 1}, {"rmv", std::numeric_limits<double>::infinity()}},
         {{"model", nullptr},
          {"gf", nullptr},
          {"water", nullptr},
          {"units", nullptr},
          {"rmv", nullptr}}},
        {"personal keys inside copied members",
         {{"water", {{"kind", "fresh"}, {"name", "Lake of Ann"}}}},
         {{"model", nullptr},
          {"gf", nullptr},
          {"water", {{"kind", "fresh"}}},
          {"units", nullptr},
          {"rmv", nullptr}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReportPayload::settingsLine(c.settings), c.expected) << c.name;
    }
    EXPECT_FALSE(ReportPayload::settingsLine(std::nullopt));
    EXPECT_FALSE(ReportPayload::settingsLine(json("zhl16c")));
}

TEST(ReportPayload, BuildShapesThePayload) {
    const std::string fifty = repeated("1234567890", 5);
    const json payload = ReportPayload::build(
        fifty, std::nullopt, repeated("abcd", 10), json{{"levels", json::array()}, {"name", "x"}},
        json{{"runtimeMin", 45}, {"notes", "private"}}, json{{"model", "zhl16c"}});

    EXPECT_EQ(keysOf(payload), (std::set<std::string>{"schema", "appVersion", "engineVersion",
                                                      "platform", "plan", "settings"}));
    EXPECT_EQ(payload["schema"], "trevanor-report-payload/1");
    EXPECT_EQ(payload["appVersion"], fifty.substr(0, 40));
    EXPECT_EQ(payload["engineVersion"], "");
    EXPECT_EQ(payload["platform"], repeated("abcd", 8));
    EXPECT_EQ(payload["plan"],
              (json{{"inputs", {{"levels", json::array()}}}, {"result", {{"runtimeMin", 45}}}}));
    EXPECT_EQ(payload["settings"]["model"], "zhl16c");

    const json empty = ReportPayload::build(std::nullopt, std::nullopt, std::nullopt,
                                            json("not a plan"), std::nullopt, json::array());
    EXPECT_EQ(empty["appVersion"], "");
    EXPECT_EQ(empty["platform"], "");
    EXPECT_EQ(empty["plan"], (json{{"inputs", nullptr}, {"result", nullptr}}));
    EXPECT_EQ(empty["settings"], nullptr);
}

TEST(ReportPayload, VersionsAreCutByVisibleCharacters) {
    const std::string accented = repeated("e\u0301", 45); // e + combining acute: one character
    const std::string emoji = repeated("\U0001F469\u200D\U0001F52C", 45); // one ZWJ sequence
    const std::string cyrillic = repeated("ж", 45);
    struct Case {
        const char* name;
        std::string version;
        std::string expected;
    };
    const Case cases[] = {
        {"combining marks stay with their letter", accented, repeated("e\u0301", 40)},
        {"emoji sequences stay whole", emoji, repeated("\U0001F469\u200D\U0001F52C", 40)},
        {"multi-byte letters count once", cyrillic, repeated("ж", 40)},
        {"short text unchanged", "1.2 (345)", "1.2 (345)"},
    };
    for (const auto& c : cases) {
        const json payload = ReportPayload::build(c.version, c.version, std::nullopt, std::nullopt,
                                                  std::nullopt, std::nullopt);
        EXPECT_EQ(payload["appVersion"], c.expected) << c.name;
        EXPECT_EQ(payload["engineVersion"], c.expected) << c.name;
    }
}

TEST(ReportPayload, ReportBody) {
    const std::string longVersion = repeated("9", 50);
    const json body = ReportPayload::reportBody("wrong stop", "6 m stop", "no stop", "Linux",
                                                longVersion, "2.0", std::nullopt);
    EXPECT_EQ(body, (json{{"text", "wrong stop"},
                          {"expected", "6 m stop"},
                          {"got", "no stop"},
                          {"platform", "Linux"},
                          {"app_version", longVersion},
                          {"engine_version", "2.0"}}));

    const json payload =
        ReportPayload::build("1", "2", "Linux", std::nullopt, std::nullopt, std::nullopt);
    const json withPayload = ReportPayload::reportBody("t", "e", "g", "Linux", "1", "2", payload);
    EXPECT_EQ(withPayload.size(), 7u);
    EXPECT_EQ(withPayload["payload"], payload);
}

TEST(ReportPayload, SerializeSortsKeysAndIndents) {
    json value = json::object();
    value["zeta"] = json{{"b", 1}, {"a", json::array({json{{"y", true}, {"x", nullptr}}})}};
    value["alpha"] = 21.0;
    value["mid"] = 1.5;
    EXPECT_EQ(ReportPayload::serialize(value), R"({
  "alpha": 21,
  "mid": 1.5,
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

TEST(ReportPayload, SerializeRefusesWhatCannotBeWrittenFaithfully) {
    EXPECT_EQ(ReportPayload::serialize(json{{"rmv", std::numeric_limits<double>::quiet_NaN()}}),
              "");
    EXPECT_EQ(ReportPayload::serialize(
                  json{{"a", json::array({-std::numeric_limits<double>::infinity()})}}),
              "");
    EXPECT_EQ(ReportPayload::serialize(json{{"text", std::string("bad \xff byte")}}), "");
    EXPECT_EQ(ReportPayload::serialize(json(1e300)), "1e+300");
}
