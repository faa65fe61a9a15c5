// The plan record codec: style recognition, required and optional keys, own-style round trips
// in both date forms, and the Android-style writer over a kept record.
#include "ostrakel/store/plan_record_codec.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_apply.hpp"
#include "ostrakel/store/plan_record_codec_internal.hpp"
#include "ostrakel/util/any_json.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "tests/ostrakel/atlas/atlas_route_fixture.hpp"
#include "tests/support/checkout_paths.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

namespace ostrakel_tests::plan_record_codec_test_cpp {

using namespace ostrakel;
using nlohmann::json;

namespace {

// Reads a record from the plan_record test data. A file that can't be opened gives an empty text,
// on which json::parse throws, so a missing fixture fails the test instead of passing as an empty
// record.
json fixture(const char* name) {
    std::ifstream in(std::string(TREVANOR_TEST_DATA_DIR) + "/plan_record/" + name);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return json::parse(text);
}

// A plan with every optional field set, saved on a whole millisecond so that both date
// forms keep it exactly.
PlanInput fullPlan() {
    // Nothing below sets equipmentSnapshots, yet several tests need at least one, so they must
    // come out of this line.
    PlanInput plan = PlanInput::sampleTech().switchingEquipment(EquipmentConfiguration::sidemount);
    plan.savedAt = Date::fromMillisecondsSince1970(1'700'000'123'456.0);
    plan.previous = PreviousDive(TissueState{}, 12.5, 30, 90);
    plan.siteId = "site-42";
    plan.certAck = std::vector<std::string>{"deco", "trimix"};
    plan.rebreather = Rebreather{.model = "JJ", .name = "mine", .scrubberMinutes = 180.0};
    plan.equipmentChoice = std::string(PlanInput::equipmentOwn);
    // Only the second cylinder is given a value here; the tests use the first one to see that an
    // unset switchPpO2 leaves no key.
    plan.cylinders[1].switchPpO2 = 1.6;
    VizuPlan vizu;
    vizu.points = {VizuPoint{.id = "e", .distanceM = 0, .depthM = 4},
                   VizuPoint{.id = "t", .distanceM = 400, .depthM = 18}};
    vizu.lineMarkStepM = 50.0;
    plan.vizu = std::move(vizu);
    return plan;
}

// Every member of `subset` is in `whole` with the same value; arrays element by element.
void expectContains(const json& whole, const json& subset, const std::string& path = "") {
    // Extra members of an object are allowed, extra elements of an array are not: {"a":1,"b":2}
    // contains {"a":1}, but [1,2] does not contain [1]. A failed ASSERT leaves only the current
    // call, so the callers go on with the other members.
    if (subset.is_object()) {
        ASSERT_TRUE(whole.is_object()) << path;
        for (const auto& [key, value] : subset.items()) {
            ASSERT_TRUE(whole.contains(key)) << path << "." << key;
            expectContains(whole.at(key), value, path + "." + key);
        }
    } else if (subset.is_array()) {
        ASSERT_TRUE(whole.is_array()) << path;
        ASSERT_EQ(whole.size(), subset.size()) << path;
        for (std::size_t i = 0; i < subset.size(); ++i) {
            expectContains(whole[i], subset[i], path + "[" + std::to_string(i) + "]");
        }
    } else {
        EXPECT_EQ(AnyJSON::fromJson(whole), AnyJSON::fromJson(subset)) << path;
    }
}

// The Android fixtures are read in the sync form because they hold savedAt as milliseconds since
// 1970.
PlanInput readAndroid(const char* name) {
    return planInputFromJson(fixture(name), DateCoding::sync);
}

json writeAndroid(const PlanInput& plan) {
    // The writer alone; sealing is a step of its own, tested below.
    return detail::planRecordJson(plan, DateCoding::sync, nullptr);
}

} // namespace

// The style is decided on the raw JSON, before anything is decoded, so odd shapes have to be
// answered with false and not with an exception.
TEST(PlanRecordCodec, RecognisesTheRecordStyle) {
    struct Case {
        const char* name;
        const char* record;
        bool android;
    };
    // A record is of the Android style when its model has a "type" and no member named after a
    // model beside it. Even an empty "vpmB" object next to the type makes the model a nested one.
    const Case cases[] = {
        {"flat VPM-B model", R"({"settings": {"model": {"type": "vpmB", "conservatism": 2}}})",
         true},
        {"flat Bühlmann model", R"({"settings": {"model": {"type": "buhlmannGF"}}})", true},
        {"nested model", R"({"settings": {"model": {"buhlmannGF": {"low": 30, "high": 70}}}})",
         false},
        {"type beside a nested model",
         R"({"settings": {"model": {"type": "vpmB", "buhlmannGF": {"low": 30}}}})", false},
        {"type beside vpmB", R"({"settings": {"model": {"type": "vpmB", "vpmB": {}}}})", false},
        {"no model", R"({"settings": {"mode": "oc"}})", false},
        {"model not an object", R"({"settings": {"model": "vpmB"}})", false},
        {"settings not an object", R"({"settings": [1]})", false},
        {"no settings", R"({"id": "x"})", false},
        {"not an object", R"([{"settings": {"model": {"type": "vpmB"}}}])", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlanRecordStyle::isAndroidRecord(AnyJSON::fromJson(json::parse(c.record))),
                  c.android)
            << c.name;
    }
}

TEST(PlanRecordCodec, WritesTheOwnStyleAndReadsItBackInBothDateForms) {
    const PlanInput plan = fullPlan();
    struct Case {
        DateCoding dates;
        json savedAt;
    };
    // The same moment in two forms: 1'700'000'123'456 ms since 1970 in the sync form is
    // 721'692'923.456 s since 2001 in the store form.
    const Case cases[] = {
        {DateCoding::store, json(plan.savedAt.secondsSince2001)},
        {DateCoding::sync, json(std::int64_t{1'700'000'123'456})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.dates));
        const json record = toJson(plan, c.dates);
        std::vector<std::string> keys;
        for (const auto& item : record.items()) {
            keys.push_back(item.key());
        }
        // Sorted, so that the comparison is about which keys are there and not about the order
        // they are written in. The fourteen are the seven required keys and the seven optional
        // ones.
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(keys, (std::vector<std::string>{"certAck", "cylinders", "env", "equipmentChoice",
                                                  "equipmentSnapshots", "id", "levels", "name",
                                                  "previous", "rebreather", "savedAt", "settings",
                                                  "siteId", "vizu"}));
        EXPECT_EQ(record["id"], plan.id.text());
        EXPECT_EQ(record["settings"]["model"], toJson(plan.settings.model)); // nested form
        EXPECT_FALSE(record["settings"]["model"].contains("type"));
        EXPECT_EQ(record["savedAt"], c.savedAt);
        // Goes through text and not just through the JSON value, so the numbers must also survive
        // being printed and parsed for the plans to be equal.
        const PlanInput back = planInputFromText(record.dump(), c.dates);
        EXPECT_EQ(back, plan);
        // Only a record of the Android style is kept with the plan; one in the own style leaves
        // androidRecord unset.
        EXPECT_FALSE(back.androidRecord);
    }
    // Optional fields absent leave their keys out.
    PlanInput bare = plan;
    bare.previous.reset();
    bare.equipmentSnapshots.reset();
    bare.siteId.reset();
    bare.vizu.reset();
    bare.certAck.reset();
    bare.rebreather.reset();
    bare.equipmentChoice.reset();
    const json record = toJson(bare, DateCoding::store);
    // Fourteen keys less the seven optional ones: id, name, env, cylinders, levels, settings and
    // savedAt remain. A null written for an absent field would raise the count.
    EXPECT_EQ(record.size(), 7u);
    EXPECT_FALSE(record["cylinders"][0].contains("switchPpO2"));
    EXPECT_EQ(planInputFromJson(record, DateCoding::store), bare);
}

TEST(PlanRecordCodec, RefusesRecordsWithoutTheirRequiredKeys) {
    const json record = toJson(fullPlan(), DateCoding::store);
    // Each required key is tried missing, null and of a wrong type, each time on a fresh copy of
    // the whole record, so that nothing else can be the reason for the refusal.
    for (const char* key : {"id", "name", "env", "cylinders", "levels", "settings", "savedAt"}) {
        SCOPED_TRACE(key);
        json missing = record;
        missing.erase(key);
        EXPECT_THROW(planInputFromJson(missing, DateCoding::store), DecodingError);
        json null = record;
        null[key] = nullptr;
        EXPECT_THROW(planInputFromJson(null, DateCoding::store), DecodingError);
        json wrong = record;
        // A list holding true fits none of the seven: it is no text, number or object, and as a
        // list its element is no cylinder or level.
        wrong[key] = json::array({true});
        EXPECT_THROW(planInputFromJson(wrong, DateCoding::store), DecodingError);
    }
    json lowerId = record;
    // Identifiers are accepted in lower case too, which records written in the Android style
    // depend on.
    lowerId["id"] = fullPlan().id.lowercaseText();
    EXPECT_NO_THROW(planInputFromJson(lowerId, DateCoding::store));
    json badId = record;
    badId["id"] = "not-a-uuid";
    EXPECT_THROW(planInputFromJson(badId, DateCoding::store), DecodingError);
    // Text is a date of the sync form only.
    json textDate = record;
    textDate["savedAt"] = "2024-05-01T10:00:00Z";
    EXPECT_THROW(planInputFromJson(textDate, DateCoding::store), DecodingError);
    // 10:00 UTC on 1 May 2024 is 1'714'557'600 s after the start of 1970. The sync form takes both
    // this text and a number of milliseconds.
    EXPECT_EQ(planInputFromJson(textDate, DateCoding::sync).savedAt,
              Date::fromSecondsSince1970(1'714'557'600));
    EXPECT_THROW(planInputFromJson(json::array(), DateCoding::store), DecodingError);
}

TEST(PlanRecordCodec, RefusesListsNoPlanCouldUse) {
    const json record = toJson(fullPlan(), DateCoding::store);
    struct Case {
        const char* key;
        std::size_t most;
    };
    // The limits are inclusive: 128 cylinders and 256 levels are read, 129 and 257 are refused.
    for (const Case c : {Case{"cylinders", 128}, Case{"levels", 256}}) {
        SCOPED_TRACE(c.key);
        json atLimit = record;
        json over = record;
        // The first element serves as the pattern for all the others, so the full plan must have
        // at least one cylinder and one level.
        const json element = record[c.key][0];
        atLimit[c.key] = json::array();
        over[c.key] = json::array();
        // Each entry its own identity, so that only the count can be refused.
        auto fresh = [&] {
            json copy = element;
            copy["id"] = Uuid::random().text();
            return copy;
        };
        for (std::size_t i = 0; i < c.most; ++i) {
            // The same entry goes into both lists, so they differ in nothing but the one entry
            // added to the longer list after the loop.
            const json next = fresh();
            atLimit[c.key].push_back(next);
            over[c.key].push_back(next);
        }
        over[c.key].push_back(fresh());
        EXPECT_NO_THROW(planInputFromJson(atLimit, DateCoding::store));
        EXPECT_THROW(planInputFromJson(over, DateCoding::store), DecodingError);
    }
}

TEST(PlanRecordCodec, ReadsOptionalKeysTolerantlyButNotCarelessly) {
    const json record = toJson(fullPlan(), DateCoding::store);
    for (const char* key : {"previous", "equipmentSnapshots", "siteId", "vizu", "certAck",
                            "rebreather", "equipmentChoice"}) {
        SCOPED_TRACE(key);
        json null = record;
        // A null for an optional key must read just as if the key were missing. Comparing the two
        // plans also shows that neither form throws.
        null[key] = nullptr;
        json missing = record;
        missing.erase(key);
        EXPECT_EQ(planInputFromJson(null, DateCoding::store),
                  planInputFromJson(missing, DateCoding::store));
    }

    // An unreadable rebreather costs the rebreather only.
    json badRebreather = record;
    badRebreather["rebreather"] = json::array({1});
    const PlanInput read = planInputFromJson(badRebreather, DateCoding::store);
    EXPECT_FALSE(read.rebreather);
    // The field next to the unreadable rebreather shows that the rest of the record was still
    // read.
    EXPECT_EQ(read.siteId, "site-42");

    // Any other malformed optional value fails the record.
    for (const auto& [key, value] : {std::pair<const char*, json>{"previous", 5},
                                     {"vizu", "cave"},
                                     {"certAck", {1}},
                                     {"siteId", 3},
                                     {"equipmentSnapshots", {1, 2}},
                                     {"equipmentChoice", false}}) {
        // Starts from the full valid record each time, so that the one wrong value alone decides
        // the result.
        json bad = record;
        bad[key] = value;
        EXPECT_THROW(planInputFromJson(bad, DateCoding::store), DecodingError) << key;
    }
}

TEST(PlanRecordCodec, KeepsAnAndroidRecordAndWritesItBackWithItsUnknownKeys) {
    const json original = fixture("android_plan.json");
    const PlanInput plan = readAndroid("android_plan.json");
    ASSERT_TRUE(plan.androidRecord);
    EXPECT_TRUE(PlanRecordStyle::isAndroidRecord(plan));
    // The whole record as read is kept with the plan, unknown keys included; the writer later lays
    // the plan's fields over it.
    EXPECT_EQ(*plan.androidRecord, AnyJSON::fromJson(original));
    EXPECT_EQ(plan.settings.model, DecoModel::vpmB(2));
    EXPECT_FALSE(plan.previous);
    EXPECT_FALSE(plan.certAck);
    EXPECT_EQ(plan.savedAt, Date::fromMillisecondsSince1970(1'700'000'000'000.0));

    const json written = writeAndroid(plan);
    // Unknown keys at every depth, kept identifiers in their letter case, kept nulls.
    expectContains(written, original);
    // A plan without snapshots writes an empty object here, neither a null nor a missing key. This
    // is why the plan read back below differs from the first one in that field.
    EXPECT_EQ(written["equipmentSnapshots"], json::object());
    EXPECT_EQ(written["settings"]["bailoutSAC"], nullptr);
    EXPECT_EQ(written["settings"]["gfsHigh"], nullptr);
    // The original can't have had this key, or expectContains would have failed or the key would
    // be here. The writer adds no null for it, unlike for the settings above, and the same goes
    // for the level's vizuLeg.
    EXPECT_FALSE(written["settings"].contains("scr"));
    EXPECT_FALSE(written["levels"][0].contains("vizuLeg"));

    // Read again, the plan is the same; written again, so is the record.
    PlanInput again = planInputFromJson(written, DateCoding::sync);
    // The empty snapshot object written for a plan without snapshots reads as an empty map.
    ASSERT_TRUE(again.equipmentSnapshots);
    EXPECT_TRUE(again.equipmentSnapshots->empty());
    // asNewRecord gives the plan without its kept record. The two plans keep different ones, the
    // original and the rewritten JSON, so comparing them directly would fail although their fields
    // agree.
    PlanInput withoutSnapshots = PlanRecordStyle::asNewRecord(again);
    withoutSnapshots.equipmentSnapshots.reset();
    EXPECT_EQ(withoutSnapshots, PlanRecordStyle::asNewRecord(plan));
    // The writer has reached a fixed point: reading its output and writing it again changes
    // nothing, so repeated syncs do not make the record grow or drift.
    EXPECT_EQ(writeAndroid(again), written);
    EXPECT_EQ(planInputFromText(written.dump(), DateCoding::sync), again);
}

TEST(PlanRecordCodec, AndroidStyleKeepsEveryFieldOfThePlan) {
    // Every field set, written over a kept record of another plan: nothing of the kept plan
    // may leak into the fields, and nothing of the plan may be lost, in either date form.
    PlanInput plan = fullPlan();
    // Puts the fixture's record under a plan it was not read from. From here on the writer treats
    // the plan as one of the Android style, since it chooses the style by the kept record.
    plan.androidRecord = AnyJSON::fromJson(fixture("android_plan.json"));
    for (const auto dates : {DateCoding::store, DateCoding::sync}) {
        SCOPED_TRACE(static_cast<int>(dates));
        const json written = detail::planRecordJson(plan, dates, nullptr);
        EXPECT_TRUE(PlanRecordStyle::isAndroidRecord(AnyJSON::fromJson(written)));
        // An unknown key of the fixture, which shows that the output was really merged over the
        // kept record.
        EXPECT_EQ(written["androidVersion"], 57);
        const PlanInput back = planInputFromText(written.dump(), dates);
        ASSERT_TRUE(back.androidRecord);
        // back keeps the record just written while plan keeps the fixture, so both are compared
        // without their kept records.
        EXPECT_EQ(PlanRecordStyle::asNewRecord(back), PlanRecordStyle::asNewRecord(plan));
        // Written again from what was read, the record settles.
        EXPECT_EQ(detail::planRecordJson(back, dates, nullptr), written);
    }
}

TEST(PlanRecordCodec, AndroidWriterFollowsThePlansEdits) {
    const PlanInput plan = readAndroid("android_plan.json");
    // Passed to each case as an argument, because the lambdas must capture nothing to convert to
    // the plain function pointers of Case.
    const Cylinder added(Uuid::random(), Gas(1.0, 0), GasRole::deco, 7, 200, true);
    struct Case {
        const char* name;
        void (*edit)(PlanInput&, const Cylinder&);
        void (*check)(const json&, const Cylinder&);
    };
    const Case cases[] = {
        {"cylinder removed", [](PlanInput& p, const Cylinder&) { p.cylinders.pop_back(); },
         [](const json& w, const Cylinder&) { EXPECT_EQ(w["cylinders"].size(), 1u); }},
        {"cylinder added", [](PlanInput& p, const Cylinder& c) { p.cylinders.push_back(c); },
         [](const json& w, const Cylinder& c) {
             // The fixture has two cylinders, so the added one is at index 2. It has no kept
             // counterpart and is written in its own form, except that the unset switchPpO2
             // becomes a null where the own style leaves the key out.
             json own = toJson(c);
             own["switchPpO2"] = nullptr;
             EXPECT_EQ(AnyJSON::fromJson(w["cylinders"][2]), AnyJSON::fromJson(own));
         }},
        {"switch ppO2 cleared",
         [](PlanInput& p, const Cylinder&) { p.cylinders[1].switchPpO2.reset(); },
         [](const json& w, const Cylinder&) {
             // Clearing a known field writes a null over the kept value, while the unknown colour
             // and the id's letter case come through from the kept cylinder.
             EXPECT_EQ(w["cylinders"][1]["switchPpO2"], nullptr);
             EXPECT_EQ(w["cylinders"][1]["androidColor"], "#00ff00");
             EXPECT_EQ(w["cylinders"][1]["id"], "A1B2C3D4-0000-4000-8000-000000000002");
         }},
        {"site cleared", [](PlanInput& p, const Cylinder&) { p.siteId.reset(); },
         [](const json& w, const Cylinder&) { EXPECT_EQ(w["siteId"], nullptr); }},
        {"model changed",
         [](PlanInput& p, const Cylinder&) { p.settings.model = DecoModel::buhlmannGF(40, 80); },
         [](const json& w, const Cylinder&) {
             // Compares the whole object, so a key left over from the kept VPM-B model, such as
             // its conservatism, would fail the case.
             EXPECT_EQ(w["settings"]["model"],
                       json::parse(R"({"type": "buhlmannGF", "low": 40, "high": 80})"));
         }},
        {"saved again",
         [](PlanInput& p, const Cylinder&) { p.savedAt = Date::fromMillisecondsSince1970(5); },
         [](const json& w, const Cylinder&) { EXPECT_EQ(w["savedAt"], 5); }},
        {"previous dive set",
         [](PlanInput& p, const Cylinder&) { p.previous = PreviousDive(TissueState{}, 1, 2, 3); },
         [](const json& w, const Cylinder&) {
             // The fixture's plan has no previous dive, so the whole object must come from the
             // plan.
             EXPECT_EQ(AnyJSON::fromJson(w["previous"]),
                       AnyJSON::fromJson(toJson(PreviousDive(TissueState{}, 1, 2, 3))));
         }},
        {"plan identifier", [](PlanInput&, const Cylinder&) {},
         [](const json& w, const Cylinder&) {
             // With no edit at all, the id keeps the lower case of the fixture and the absent
             // previous dive is written as a null.
             EXPECT_EQ(w["id"], "5d1c6a52-8f0e-4c1e-9a55-1f2e3d4c5b6a");
             EXPECT_EQ(w["previous"], nullptr);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case edits a copy of its own, so that the edits do not add up from case to case.
        PlanInput edited = plan;
        c.edit(edited, added);
        c.check(writeAndroid(edited), added);
    }

    // A kept plan id in upper case is written back so, though the plan's own form is lower.
    json upper = fixture("android_plan.json");
    upper["id"] = "5D1C6A52-8F0E-4C1E-9A55-1F2E3D4C5B6A";
    EXPECT_EQ(writeAndroid(planInputFromJson(upper, DateCoding::sync))["id"],
              "5D1C6A52-8F0E-4C1E-9A55-1F2E3D4C5B6A");
}

TEST(PlanRecordCodec, AndroidWriterLeavesKeptValuesWhereNoNullIsDue) {
    PlanInput plan = readAndroid("android_cave_plan.json");
    // No "siteId" in the kept record: clearing it writes no key at all.
    EXPECT_FALSE(writeAndroid(plan).contains("siteId"));

    json withDensity = fixture("android_cave_plan.json");
    // Puts the value into the kept record as well as into the plan, so that clearing it in the
    // plan leaves the two in disagreement.
    withDensity["env"]["waterDensity"] = 1.0;
    plan = planInputFromJson(withDensity, DateCoding::sync);
    ASSERT_TRUE(plan.env.waterDensity());
    plan.env.setWaterDensity(std::nullopt);
    // No null list names it, so the merge keeps what the kept record has.
    EXPECT_EQ(writeAndroid(plan)["env"]["waterDensity"], 1.0);

    // The own style of the same plan has none of it.
    const json own = toJson(PlanRecordStyle::asNewRecord(plan), DateCoding::sync);
    EXPECT_FALSE(own["env"].contains("waterDensity"));
    EXPECT_TRUE(own["settings"]["model"].contains("buhlmannGF"));
    EXPECT_FALSE(own["vizu"].contains("androidVizuExtra"));
    EXPECT_FALSE(own.contains("previous"));
    EXPECT_EQ(own["id"], plan.id.text());
}

TEST(PlanRecordCodec, AndroidWriterKeepsLevelsSharingAnIdentifierApart) {
    // Two levels with one identifier: the second must not gain the first one's cave leg.
    json record = fixture("android_cave_plan.json");
    // A copy of the first level with the same id, but without a leg and at another depth. Matching
    // kept levels by id alone would pair both with the first and hand its leg, 1, to the second.
    json second = record["levels"][0];
    second.erase("vizuLeg");
    second["depthM"] = 15;
    record["levels"].push_back(second);
    const PlanInput plan = planInputFromJson(record, DateCoding::sync);
    ASSERT_EQ(plan.levels.size(), 2u);
    const json written = writeAndroid(plan);
    EXPECT_EQ(written["levels"][0]["vizuLeg"], 1);
    EXPECT_FALSE(written["levels"][1].contains("vizuLeg"));
    // The levels must also read back equal, which shows that the second one kept its depth of 15
    // and its missing leg.
    EXPECT_EQ(planInputFromJson(written, DateCoding::sync).levels, plan.levels);

    // Clearing the first one's leg writes a null over exactly that kept level.
    PlanInput cleared = plan;
    // The first kept level has a leg, so only there does an unset one need a null. Without it the
    // merge would bring the old leg 1 back.
    cleared.levels[0].vizuLeg.reset();
    const json clearedWritten = writeAndroid(cleared);
    EXPECT_EQ(clearedWritten["levels"][0]["vizuLeg"], nullptr);
    EXPECT_EQ(planInputFromJson(clearedWritten, DateCoding::sync).levels, cleared.levels);
}

TEST(PlanRecordCodec, AndroidWriterKeepsOrClearsEquipmentSnapshots) {
    // A record of the Android style with snapshots: the own record with the flat model and a
    // lower-case id, as that edition writes it.
    const PlanInput source = fullPlan();
    json record = toJson(PlanRecordStyle::asNewRecord(source), DateCoding::sync);
    // The flat model, with its "type", is what makes the reader take this record for one of the
    // Android style; the lower-case id alone would not.
    record["settings"]["model"] = toJson(source.settings.model.androidJSON());
    record["id"] = source.id.lowercaseText();
    // Takes the first snapshot of the map, whichever key it has, so the full plan must carry at
    // least one.
    const std::string name = source.equipmentSnapshots->begin()->first;
    // Set in the kept record so that there is something to clear; the note in the next line is an
    // unknown key that must outlive the clearing.
    record["equipmentSnapshots"][name]["gasSetProposed"] = true;
    record["equipmentSnapshots"][name]["androidKitNote"] = "kept";

    PlanInput plan = planInputFromJson(record, DateCoding::sync);
    ASSERT_TRUE(plan.androidRecord);
    ASSERT_TRUE(plan.equipmentSnapshots);

    // The plan's snapshot lost its proposal flag: the kept flag is cleared by a null.
    plan.equipmentSnapshots.mutate().begin()->second.gasSetProposed.reset();
    json written = writeAndroid(plan);
    EXPECT_EQ(written["equipmentSnapshots"][name]["gasSetProposed"], nullptr);
    EXPECT_EQ(written["equipmentSnapshots"][name]["androidKitNote"], "kept");

    // A plan without snapshots leaves the kept ones as they are.
    plan.equipmentSnapshots.reset();
    // Snapshots differ from the cave plan here: a plan without any leaves the kept ones in place,
    // whereas a missing cave plan is written as a null.
    written = writeAndroid(plan);
    EXPECT_EQ(AnyJSON::fromJson(written["equipmentSnapshots"]),
              *plan.androidRecord->find("equipmentSnapshots"));
}

TEST(PlanRecordCodec, AndroidWriterMergesTheCavePlan) {
    const PlanInput plan = readAndroid("android_cave_plan.json");
    ASSERT_TRUE(plan.vizu);
    json written = writeAndroid(plan);
    // Unknown members survive both on the cave plan itself and on its single points, while the
    // known ones come from the plan.
    EXPECT_EQ(written["vizu"]["androidVizuExtra"], json::parse(R"({"k": 1})"));
    EXPECT_EQ(written["vizu"]["points"][0]["androidPin"], 1);
    EXPECT_EQ(written["vizu"]["lineMarkStepM"], 50);
    EXPECT_EQ(written["levels"][0]["vizuLeg"], 1);

    // A known key the plan dropped goes; unknown ones stay.
    PlanInput edited = plan;
    edited.vizu.mutate().lineMarkStepM.reset();
    written = writeAndroid(edited);
    // The key is removed and not set to null, unlike atlasRoute and nav further down. A reader of
    // the record sees the difference only in whether the key is there.
    EXPECT_FALSE(written["vizu"].contains("lineMarkStepM"));
    EXPECT_EQ(written["vizu"]["androidVizuExtra"], json::parse(R"({"k": 1})"));

    // With an atlas route, the points are the plan's alone and the route is written whole.
    edited = plan;
    // Even an empty route changes how the points are written: they are no longer merged with the
    // kept ones, so the unknown member of the first point goes.
    edited.vizu.mutate().atlasRoute = VizuAtlasRoute{};
    written = writeAndroid(edited);
    EXPECT_FALSE(written["vizu"]["points"][0].contains("androidPin"));
    // Builds the expected points from the plan alone, each through its own toJson, to show that
    // nothing of the kept points is mixed in.
    json points = json::array();
    for (const auto& point : edited.vizu->points) {
        points.push_back(json(toJson(point)));
    }
    EXPECT_EQ(AnyJSON::fromJson(written["vizu"]["points"]), AnyJSON::fromJson(points));
    EXPECT_TRUE(written["vizu"]["atlasRoute"].is_object());

    // A kept route the plan no longer has is cleared by a null, and navigation with it.
    json keptRoute = written;
    // The record just written already has a route; an empty navigation object is added so that
    // both have a kept value to clear.
    keptRoute["vizu"]["nav"] = json::object();
    const PlanInput withRoute = planInputFromJson(keptRoute, DateCoding::sync);
    PlanInput cleared = withRoute;
    // Both are dropped from the plan but stay in its kept record. A merge without the nulls would
    // bring them back at the next read.
    cleared.vizu.mutate().atlasRoute.reset();
    cleared.vizu.mutate().nav.reset();
    written = writeAndroid(cleared);
    EXPECT_EQ(written["vizu"]["atlasRoute"], nullptr);
    EXPECT_EQ(written["vizu"]["nav"], nullptr);

    // Without a cave plan, a kept one is cleared.
    edited = plan;
    edited.vizu.reset();
    EXPECT_EQ(writeAndroid(edited)["vizu"], nullptr);
}

TEST(PlanRecordCodec, SealsOnceAndWritesTheSealedPlanWithoutSealingAgain) {
    for (const bool android : {false, true}) {
        SCOPED_TRACE(android);
        const PlanInput plan = android ? readAndroid("android_plan.json") : fullPlan();
        int calls = 0;
        // A sealing step that would never settle: it changes every plan it is given.
        const detail::PlanSealing seal = [&calls](const PlanInput& p) {
            ++calls;
            PlanInput sealed = p;
            sealed.name += " sealed";
            return std::optional<PlanInput>(sealed);
        };
        const json written = detail::planRecordJson(plan, DateCoding::sync, seal);
        // The writer asks for sealing once and writes the answer as it is. Asking again until
        // nothing changed would never end with this step, as each call adds another " sealed" to
        // the name.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(written["name"], plan.name + " sealed");
        // The sealed plan is a copy of the one given, kept record included, so sealing does not
        // change the style it is written in.
        EXPECT_EQ(written.contains("androidVersion"), android);

        calls = 0;
        // An empty answer means there is nothing to seal, and the plan itself is written, just as
        // when no sealing step is given.
        const json unchanged = detail::planRecordJson(
            plan, DateCoding::sync, [&calls](const PlanInput&) -> std::optional<PlanInput> {
                ++calls;
                return std::nullopt;
            });
        EXPECT_EQ(calls, 1);
        // Despite its name, writeAndroid writes the own style for a plan without a kept record, so
        // it serves both passes of the loop.
        EXPECT_EQ(unchanged, writeAndroid(plan));
    }
}

TEST(PlanRecordCodec, WritesAPlanSealedToItsAtlasRoute) {
    using namespace ostrakel::testing;
    PlanInput sample = PlanInput::sampleTech();
    sample.savedAt = Date::fromMillisecondsSince1970(1'700'000'000'000.0);
    // A route of two sections, 100 and 50 long. Straight after applyTo the plan agrees with its
    // route, so sealed() has nothing to give back.
    const PlanInput applied = VizuAtlasRoutes::applyTo(
        sample, atlasRoute(5.0, {atlasSection("s1", 100.0, 12.0), atlasSection("s2", 50.0, 15.0)}));
    ASSERT_FALSE(VizuAtlasRoutes::sealed(applied));
    // The line cut short after the first section: the route must record the cut.
    PlanInput cut = applied;
    // Two points are left, the ends of the first section, while the route still describes both
    // sections. This mismatch is what sealing has to settle.
    cut.vizu.mutate().points.resize(2);
    const auto sealed = VizuAtlasRoutes::sealed(cut);
    ASSERT_TRUE(sealed);
    ASSERT_NE(*sealed, cut);
    for (const auto dates : {DateCoding::store, DateCoding::sync}) {
        SCOPED_TRACE(static_cast<int>(dates));
        const json written = toJson(cut, dates);
        // toJson seals by itself: the cut plan and its sealed form give the same record, and
        // reading it gives the sealed plan and not the cut one.
        EXPECT_EQ(written, toJson(*sealed, dates));
        EXPECT_EQ(planInputFromJson(written, dates), *sealed);
    }
    // For a plan that already agrees with its route, the sealing inside toJson changes nothing
    // compared with writing without it.
    EXPECT_EQ(toJson(applied, DateCoding::store),
              detail::planRecordJson(applied, DateCoding::store, nullptr));
}

TEST(PlanRecordCodec, RefusesValuesJsonCannotCarry) {
    for (const bool android : {false, true}) {
        PlanInput plan = android ? readAndroid("android_plan.json") : fullPlan();
        // JSON has no form for NaN or infinity, and nlohmann::json prints them as null. Refusing
        // them at writing keeps a plan from being saved with a required number silently lost.
        plan.cylinders[0].volumeL = std::numeric_limits<double>::quiet_NaN();
        EXPECT_THROW(toJson(plan, DateCoding::sync), EncodingError) << android;
        // Takes a fresh plan, so that the infinite date is the only fault and the NaN volume can't
        // be what raises the error.
        plan = android ? readAndroid("android_plan.json") : fullPlan();
        plan.savedAt = Date{std::numeric_limits<double>::infinity()};
        EXPECT_THROW(toJson(plan, DateCoding::store), EncodingError) << android;
    }
}

TEST(PlanRecordCodec, BoundsTheNestingOfOutsideText) {
    const json record = toJson(fullPlan(), DateCoding::sync);
    // Replaces the closing brace with an unknown member of nested empty arrays: a depth of 2 ends
    // the text with ,"unknown":[[]]}. The record stays valid JSON, so only the depth can be
    // refused.
    const auto nested = [&record](int depth) {
        std::string text = record.dump();
        text.pop_back();
        text += ",\"unknown\":" + std::string(depth, '[') + std::string(depth, ']') + "}";
        return text;
    };
    // The limit lies somewhere between 40 and 100 nested arrays. Unknown members count towards it
    // although no field of the plan is read from them.
    EXPECT_NO_THROW(planInputFromText(nested(40), DateCoding::sync));
    EXPECT_THROW(planInputFromText(nested(100), DateCoding::sync), JsonReadError);
    // Nesting this deep could use up the stack of a parser that recurses without a bound, so it
    // has to end in the same error as a depth of 100.
    EXPECT_THROW(planInputFromText(nested(100000), DateCoding::sync), JsonReadError);
    EXPECT_THROW(planInputFromText(record.dump(), DateCoding::sync, 100), JsonReadError);
    // Text that is not whole JSON gives a JsonReadError, while a DecodingError is for JSON that
    // was read but is no plan.
    EXPECT_THROW(planInputFromText("{\"id\": ", DateCoding::sync), JsonReadError);
}

TEST(PlanRecordCodec, ErrorTextsQuoteOnlyAShortPrefixOfOutsideText) {
    const json record = toJson(fullPlan(), DateCoding::store);
    // A million characters, so that a message quoting the value in full would be far above the
    // limit of 200 checked below.
    const std::string huge(1'000'000, 'q');
    for (const char* where : {"/env/water", "/cylinders/0/role", "/cylinders/0/id",
                              "/settings/mode", "/settings/bailoutLostCylinderId"}) {
        json bad = record;
        // Assigning through a JSON pointer replaces the value, or adds the member if the record
        // has none, so a path works for an optional field that is unset too.
        bad[json::json_pointer(where)] = huge;
        // A plain try block and not EXPECT_THROW, because the text of the error is what is
        // checked.
        try {
            (void)planInputFromJson(bad, DateCoding::store);
            ADD_FAILURE() << where << ": accepted";
        } catch (const DecodingError& e) {
            const std::string what = e.what();
            EXPECT_LT(what.size(), 200u) << where;
            // The ellipsis must come straight after the quoted letters, so the message shows both
            // a piece of the value and that it was cut.
            EXPECT_NE(what.find("qqq\u2026"), std::string::npos) << where << ": " << what;
        }
    }
}

} // namespace ostrakel_tests::plan_record_codec_test_cpp
