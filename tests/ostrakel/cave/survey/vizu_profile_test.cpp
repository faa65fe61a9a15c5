// The cave profile record: its stored JSON form, reading rules, equality, hashing and lookups.
#include "ostrakel/cave/survey/vizu_profile.hpp"

#include "ostrakel/util/json_reader.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>

namespace ostrakel_tests::vizu_profile_test_cpp {

using namespace ostrakel;
using nlohmann::json;

namespace {

VizuProfile read(const std::string& text) {
    // The empty std::type_identity argument only carries the type to read, so that overload
    // resolution picks the reader for a profile. Errors in the text leave as exceptions, which the
    // tests below rely on.
    return fromJson(parseJson(text), std::type_identity<VizuProfile>{});
}

VizuProfile full() {
    // Nearly every field differs from its default, because a field lost in writing or reading
    // would otherwise come back as its default and go unnoticed. A new field should get such a
    // value here as well.
    VizuProfile p;
    p.id = "7c9e6679-7425-40de-944b-e07fc1f90ae7";
    p.siteId = "site-1";
    p.siteName = "Dos Ojos";
    p.latitude = 20.3;
    p.longitude = -87.4;
    p.name = "Cave";
    p.stations = {
        VizuStation{.id = "0",
                    .name = "Entry",
                    .depthM = 2,
                    .distanceM = 0,
                    .x = 1,
                    .y = 2,
                    .z = -3,
                    .entrance = true,
                    .features = {VizuFeature{.kind = VizuFeatureKind::flow,
                                             .name = "out",
                                             .flow = VizuFlowDir::toFrom,
                                             .strength = VizuFlowStrength::strong,
                                             .depthM = 4,
                                             .note = "n",
                                             .towardId = "1"}},
                    .note = "note"},
        VizuStation{.id = "1", .depthM = 0, .depthKnown = false},
    };
    p.legs = {VizuLeg{.from = "0",
                      .to = "1",
                      .lengthM = 12.5,
                      .line = "main",
                      .kind = VizuLegKind::jump,
                      .side = VizuSide::left,
                      .features = {VizuFeature{.kind = VizuFeatureKind::restriction}},
                      .status = VizuLineStatus::primary,
                      .proposed = true,
                      .surface = true}};
    p.source = VizuProfileSource::walls;
    p.fileName = "cave.srv";
    p.licence = "CC0-1.0";
    p.author = "A";
    p.surveyDate = "2020";
    p.visibility = VizuVisibility::shared;
    p.licenceConfirmed = true;
    p.sharedId = "s1";
    p.notes = "notes";
    // Fixed times and a fixed id make two calls give equal profiles, which the equality and
    // hashing checks build on.
    p.createdAt = 1000;
    p.updatedAt = 2000;
    p.provenance = VizuProvenance{.kind = "photo", .errM = 2, .errRel = 0.1};
    return p;
}

TEST(VizuProfile, WrittenAndReadBackUnchanged) {
    const auto p = full();
    // Going through text, not just a JSON value in memory, also covers the printing and parsing of
    // numbers such as -87.4.
    const auto text = json(toJson(p)).dump();
    EXPECT_EQ(read(text), p);

    // The opposite case: optional fields are unset and must come back unset, not as 0 or an empty
    // text.
    VizuProfile plain;
    plain.stations = {VizuStation{.id = "a"}, VizuStation{.id = "b"}};
    plain.legs = {VizuLeg{.from = "a", .to = "b", .lengthM = 1}};
    EXPECT_EQ(read(json(toJson(plain)).dump()), plain);
}

TEST(VizuProfile, KeysWrittenOnlyWhenTheyCarrySomething) {
    VizuProfile p;
    // The two stations differ in depthKnown, so one profile shows both the key being left out and
    // the key being written.
    p.stations = {VizuStation{.id = "a"}, VizuStation{.id = "b", .depthKnown = false}};
    p.legs = {VizuLeg{.from = "a", .to = "b", .lengthM = 1}};
    const json j = toJson(p);
    // These fields are optional, and when unset their key is missing altogether instead of being
    // written as null.
    for (const char* key : {"siteId", "latitude", "longitude", "sharedId", "provenance"}) {
        EXPECT_FALSE(j.contains(key)) << key;
    }
    // These keys are written even when their value is empty, zero or false, so a reader of the
    // stored form can count on them.
    for (const char* key : {"id", "version", "siteName", "name", "stations", "legs", "source",
                            "fileName", "licence", "author", "surveyDate", "visibility",
                            "licenceConfirmed", "notes", "createdAt", "updatedAt"}) {
        EXPECT_TRUE(j.contains(key)) << key;
    }
    EXPECT_FALSE(j["stations"][0].contains("depthKnown"));
    // Only false is worth writing, since a station without the key reads as having a known depth.
    EXPECT_EQ(j["stations"][1]["depthKnown"], false);
    EXPECT_FALSE(j["stations"][0].contains("distanceM"));
    // A laid line is the default status and needs no key; the leg of the full profile below,
    // marked primary, does write one.
    EXPECT_FALSE(j["legs"][0].contains("status"));
    EXPECT_FALSE(j["legs"][0].contains("proposed"));
    EXPECT_FALSE(j["legs"][0].contains("surface"));
    EXPECT_FALSE(j["legs"][0].contains("side"));

    const json f = toJson(full());
    EXPECT_EQ(f["legs"][0]["status"], "primary");
    EXPECT_EQ(f["legs"][0]["proposed"], true);
    EXPECT_EQ(f["legs"][0]["surface"], true);
    EXPECT_EQ(f["createdAt"], 1000);
    // A stored leg whose surface mark is not a plain true counts as swum.
    const auto odd =
        read(R"({"legs": [{"from": "a", "to": "b", "lengthM": 1, "surface": "yes"}]})");
    ASSERT_EQ(odd.legs.size(), 1u);
    EXPECT_FALSE(odd.legs[0].surface);
}

TEST(VizuProfile, EmptyObjectReadsWithDefaults) {
    const auto p = read("{}");
    // Without a stored id the profile gets a new one in the usual 36-character form, with the hex
    // digits in lower case.
    EXPECT_EQ(p.id.size(), 36u);
    EXPECT_EQ(p.id.find_first_of("ABCDEF"), std::string::npos);
    EXPECT_EQ(p.version, 1);
    EXPECT_TRUE(p.name.empty());
    EXPECT_FALSE(p.siteId || p.latitude || p.longitude || p.sharedId || p.provenance);
    EXPECT_TRUE(p.stations.empty() && p.legs.empty());
    EXPECT_EQ(p.source, VizuProfileSource::manual);
    EXPECT_EQ(p.visibility, VizuVisibility::mine);
    EXPECT_FALSE(p.licenceConfirmed);
    EXPECT_EQ(p.createdAt, 0);
    EXPECT_EQ(p.updatedAt, 0);
    // A profile stored without an id is therefore a different one after each load, until it has
    // been saved with the id it was given.
    EXPECT_NE(read("{}").id, p.id); // a fresh identifier on every reading
}

TEST(VizuProfile, ScalarsOfTheWrongKindTakeTheirDefaults) {
    // A scalar of the wrong kind is dropped by itself and the rest is still read. Names of
    // enumeration values must match exactly, so "Shared" is not "shared", and 1 or "yes" do not
    // stand for true.
    const auto p = read(R"({"id": 5, "version": 2.5, "siteId": 3, "siteName": [],
        "latitude": "n", "name": null, "source": "gpx", "visibility": "Shared",
        "licenceConfirmed": 1, "createdAt": 1.5, "updatedAt": "2",
        "stations": [{"id": "a", "depthM": "deep", "distanceM": true, "entrance": "yes",
                      "depthKnown": 0, "name": 7}],
        "legs": [{"from": "a", "to": "b", "lengthM": 3, "kind": "walk", "side": "up",
                  "line": 4}]})");
    EXPECT_EQ(p.id.size(), 36u);
    // The version has to be a whole number: 2.5 is not cut down to 2 but replaced by the default
    // 1.
    EXPECT_EQ(p.version, 1);
    EXPECT_FALSE(p.siteId || p.latitude);
    EXPECT_EQ(p.source, VizuProfileSource::manual);
    EXPECT_EQ(p.visibility, VizuVisibility::mine);
    EXPECT_FALSE(p.licenceConfirmed);
    EXPECT_EQ(p.createdAt, 0);
    EXPECT_EQ(p.updatedAt, 0);
    ASSERT_EQ(p.stations.size(), 1u);
    EXPECT_EQ(p.stations[0].depthM, 0);
    EXPECT_FALSE(p.stations[0].distanceM);
    EXPECT_FALSE(p.stations[0].entrance);
    // The stored 0 is not the boolean false, so the station keeps the default of a known depth.
    EXPECT_TRUE(p.stations[0].depthKnown);
    ASSERT_EQ(p.legs.size(), 1u);
    EXPECT_EQ(p.legs[0].kind, VizuLegKind::line);
    EXPECT_FALSE(p.legs[0].side);
    EXPECT_EQ(p.legs[0].status, VizuLineStatus::laid);
    // What counts is whether the value is whole, not how it is spelt: 1e3 is read as 1000, while
    // 1.5 above became 0.
    EXPECT_EQ(read(R"({"createdAt": 1e3})").createdAt, 1000);
}

// One unreadable element used to empty its whole list, and a save then wrote the emptied
// profile back; now the profile is refused whole so that the store keeps it as it stands.
TEST(VizuProfile, AnUnreadableElementRefusesTheWholeProfile) {
    struct Case {
        const char* name;
        const char* text;
    };
    // Fields of one leg differ in strictness. An unknown kind or side falls back to its default,
    // but an unknown or null status refuses the profile, as does a proposed that is not a boolean.
    // A list may be null or missing, but not another type.
    const Case cases[] = {
        {"station without id", R"({"stations": [{"id": "a"}, {"name": "x"}]})"},
        {"station id not a text", R"({"stations": [{"id": 7}]})"},
        {"stations not a list", R"({"stations": {"id": "a"}})"},
        {"leg without length", R"({"legs": [{"from": "a", "to": "b"}]})"},
        {"leg with unknown status", R"({"legs": [{"from": "a", "to": "b", "lengthM": 1,
                                         "status": "cut"}]})"},
        {"leg with null status", R"({"legs": [{"from": "a", "to": "b", "lengthM": 1,
                                      "status": null}]})"},
        {"leg with null proposed", R"({"legs": [{"from": "a", "to": "b", "lengthM": 1,
                                        "proposed": null}]})"},
        {"leg with text proposed", R"({"legs": [{"from": "a", "to": "b", "lengthM": 1,
                                        "proposed": "yes"}]})"},
        {"feature of unknown kind", R"({"stations": [{"id": "a", "features": [{"kind": "x"}]}]})"},
        {"feature toward a number",
         R"({"legs": [{"from": "a", "to": "b", "lengthM": 1,
                       "features": [{"kind": "tee", "towardId": 7}]}]})"},
        {"features not a list", R"({"stations": [{"id": "a", "features": "sump"}]})"},
        {"provenance with text error", R"({"provenance": {"errM": "ten"}})"},
        {"provenance not an object", R"({"provenance": 3})"},
        {"not an object", "[]"},
    };
    for (const auto& c : cases) {
        // The type of the exception matters: callers can tell an unreadable profile by
        // DecodingError, so an error of another type fails this check as well.
        EXPECT_THROW(read(c.text), DecodingError) << c.name;
    }
}

TEST(VizuProfile, NullsCountAsMissingWhereTheFormAllowsIt) {
    // A null list is read as an empty one. The empty provenance object is different from a missing
    // one: it yields a provenance with the default kind "photo" and no error figures.
    const auto p = read(R"({"stations": null, "legs": [{"from": "a", "to": "b", "lengthM": 1,
        "features": null, "side": null}], "provenance": {},
        "siteId": null})");
    EXPECT_TRUE(p.stations.empty());
    ASSERT_EQ(p.legs.size(), 1u);
    EXPECT_TRUE(p.legs[0].features.empty());
    ASSERT_TRUE(p.provenance);
    EXPECT_EQ(p.provenance->kind, "photo");
    EXPECT_FALSE(p.provenance->errM);
    // In a feature only the kind must be valid. Flow, strength and depth of the wrong sort are
    // dropped one by one, while towardId may be null or missing but, as tested above, not a
    // number.
    const auto f = read(R"({"stations": [{"id": "a", "features": [{"kind": "tee",
        "towardId": null, "flow": "up", "strength": 3, "depthM": "x"}]}]})");
    // at() throws when an element is missing, so a lost station or feature shows up as a test
    // failure instead of undefined behaviour.
    const auto& feature = f.stations.at(0).features.at(0);
    EXPECT_FALSE(feature.towardId || feature.flow || feature.strength || feature.depthM);
}

TEST(VizuProfile, WritingANonFiniteNumberFails) {
    // JSON has no form for NaN or infinity, and the library would print null in their place.
    // Refusing to write keeps such a value from turning into something else on the next reading.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each case starts from a fresh full profile, so one bad number alone must cause the failure.
    // The cases cover a station, a leg, a feature nested in a station, and an optional field of
    // the profile itself.
    auto station = full();
    station.stations[1].depthM = nan;
    // The cast to void discards the result on purpose, as only the exception is of interest.
    EXPECT_THROW((void)toJson(station), EncodingError);
    auto leg = full();
    leg.legs[0].lengthM = inf;
    EXPECT_THROW((void)toJson(leg), EncodingError);
    auto feature = full();
    feature.stations[0].features[0].depthM = -inf;
    EXPECT_THROW((void)toJson(feature), EncodingError);
    auto position = full();
    position.latitude = nan;
    EXPECT_THROW((void)toJson(position), EncodingError);
}

TEST(VizuProfile, EqualityAndHashing) {
    const auto a = full();
    auto b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<VizuProfile>{}(a), std::hash<VizuProfile>{}(b));
    // The time of change is part of both equality and hash, so two profiles with the same cave but
    // different stamps are not equal.
    b.updatedAt += 1;
    EXPECT_NE(a, b);
    // Unequal values may share a hash in general. The check can be made because the inputs are
    // fixed, and it shows that the stamp enters the hash.
    EXPECT_NE(std::hash<VizuProfile>{}(a), std::hash<VizuProfile>{}(b));

    // The two zeros compare equal but have different bits. A hash over the raw bits would tell
    // them apart and break lookups in unordered containers, which need equal values to have equal
    // hashes.
    const VizuStation zero{.id = "s", .depthM = 0.0};
    const VizuStation negativeZero{.id = "s", .depthM = -0.0};
    EXPECT_EQ(zero, negativeZero);
    EXPECT_EQ(std::hash<VizuStation>{}(zero), std::hash<VizuStation>{}(negativeZero));

    VizuStation nanDepth{.id = "s", .depthM = std::numeric_limits<double>::quiet_NaN()};
    // NaN is not equal to itself, so a station with such a depth is not equal to itself either,
    // and a search by equality will not find it.
    EXPECT_NE(nanDepth, nanDepth);
}

TEST(VizuProfile, EnumerationsAndFlowFactor) {
    EXPECT_EQ(fromRawValue<VizuProfileSource>("walls"), VizuProfileSource::walls);
    // Names are matched with their case, and an unknown one gives an empty result, which leaves
    // the choice of a default to the caller.
    EXPECT_FALSE(fromRawValue<VizuVisibility>("Shared"));
    EXPECT_EQ(allCases<VizuProfileSource>().size(), 7u);
    EXPECT_EQ(rawValue(VizuFlowDir::toFrom), "toFrom");
    // All three factors can be held exactly in binary, so comparing without a tolerance is sound.
    EXPECT_EQ(factor(VizuFlowStrength::weak), 1.25);
    EXPECT_EQ(factor(VizuFlowStrength::medium), 1.5);
    EXPECT_EQ(factor(VizuFlowStrength::strong), 2.0);
}

TEST(VizuProfile, StationLookupAndNewIdentity) {
    VizuProfile p;
    // Ids may repeat in stored data; the lookup then returns the first match, the same choice the
    // graph makes for its index.
    p.stations = {VizuStation{.id = "7", .name = "first"},
                  VizuStation{.id = "7", .name = "second"}};
    EXPECT_EQ(p.station(std::nullopt), nullptr);
    EXPECT_EQ(p.station("8"), nullptr);
    // The lookup returns null for a missing or unknown id, so the pointer is checked before the
    // next line reads through it.
    ASSERT_NE(p.station("7"), nullptr);
    EXPECT_EQ(p.station("7")->name, "first");

    const auto id = vizuUUID();
    EXPECT_EQ(id.size(), 36u);
    // Position 14 is the first digit of the third group, after 8 + 1 + 4 + 1 characters; in a
    // random UUID this version digit is 4.
    EXPECT_EQ(id[14], '4');
    EXPECT_EQ(id.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);
    EXPECT_NE(vizuUUID(), id);
    // The bound only fits milliseconds since the epoch. A clock read in seconds would give a
    // number about a thousand times smaller and fail.
    EXPECT_GT(vizuNowMs(), 1'600'000'000'000);
}

} // namespace

} // namespace ostrakel_tests::vizu_profile_test_cpp
