// Planner settings as JSON: what is written, tolerant reading, refusals and round trips.
#include "ostrakel/model/plan_settings.hpp"

#include "ostrakel/util/json_errors.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <string>

namespace ostrakel_tests::plan_settings_json_test_cpp {

namespace {

using namespace ostrakel;
using nlohmann::json;

// Checks how planner settings pass between PlanSettings and JSON through toJson and
// planSettingsFromJson. Reading cases mostly start from literal text, which read() parses before
// handing it to the decoder. Two fixtures supply the values to compare with: legacyDefaults() is
// what an empty object decodes to, and fullyFilled() moves the fields off their defaults so that a
// dropped or swapped member shows. The cases share no state, and each builds its own settings.
PlanSettings read(std::string_view text) {
    return planSettingsFromJson(json::parse(text));
}

// New settings hold sacRuleStored = 1, but JSON without a sacRule member decodes to no stored
// rule. Clearing that one field gives the value expected from an empty object.
PlanSettings legacyDefaults() {
    PlanSettings s;
    s.sacRuleStored.reset();
    return s;
}

/// Every optional field present, every number away from its default.
PlanSettings fullyFilled() {
    // The one-member check in MissingAndNullMembersTakeDefaults relies on these values: a field
    // left at its default here would make that check fail for its key. A new field needs a line
    // here with a differing value.
    PlanSettings s;
    s.model = DecoModel::buhlmannGF(35, 80);
    s.ocConfiguration = EquipmentConfiguration::sidemount;
    s.mode = BreathingMode::ccr;
    s.bottomSetpoint = 1.25;
    s.decoSetpoint = 1.4;
    s.setpointByDepth = true;
    s.descentLowSetpoint = 0.6;
    s.descentSwitchDepth = 30.5;
    s.ascentLowSetpoint = 0.9;
    s.ascentSwitchDepth = 6;
    s.bailoutSAC = 22.5;
    s.bailoutDelayMinutes = 2;
    s.bubbleCheckMin = 1;
    s.bubbleCheckDepth = 18;
    s.bailoutLevel = 2;
    s.bailoutAfterMinutes = 14.5;
    s.bailoutLostCylinderId = Uuid::parse("0A1B2C3D-4E5F-4061-8273-94A5B6C7D8E9");
    s.descentRate = 20;
    s.ascentRate = 10;
    s.finalAscentRate = 1;
    s.lastStopDepth = 6;
    s.stopIncrement = 3.048;
    s.decoSwitchPpO2 = 1.55;
    s.bottomPpO2Max = 1.2;
    s.sacBottom = 18.5;
    s.sacDeco = 13;
    s.reserveBar = 60;
    s.safetyStop = false;
    s.safetyStopMinutes = 5;
    s.safetyStopDepth = 4.5;
    s.o2Narcotic = false;
    s.endLimit = 33;
    s.airBreaks = true;
    s.airBreakOnMinutes = 12;
    s.airBreakOffMinutes = 6;
    s.gasSwitchMinutes = 0.5;
    s.ccrO2Lpm = 0.9;
    s.ccrDiluentLpm = 0.6;
    s.loopVolumeL = 5.5;
    s.ccrO2CylinderL = 2;
    s.ccrO2CylinderBar = 232;
    s.suit = SuitType::dry;
    s.wetsuitMm = 7;
    s.undersuitG = 400;
    s.weightsKg = 6.5;
    s.undersuitKind = "fleece";
    s.undersuitName = "Thick one";
    s.gfsHigh = 85;
    s.scr = ScrSettings{.type = ScrType::active, .ratio = 0.2, .flowLpm = 12, .vo2Lpm = 1.1};
    s.ccrStopsAscentRate = 4.5;
    s.bailoutTurnPoint = false;
    s.bailoutExitMode = "free";
    // Each pair is a depth and its minutes, and the written array is expected to keep this order.
    s.stopPadding = {{9, 2}, {6, 3}};
    s.manualSetpoints = {ManualSetpoint{.setpoint = 1.6, .depthM = 6}};
    s.gasSetDiluentMode = GasSelectionMode::agency;
    s.gasSetGasMode = GasSelectionMode::density;
    s.gasSetProposed = true;
    s.gasSetAgency = "tdi";
    s.gasSetProgram = "ext";
    // The last argument does not fit in 32 bits, so the round trip also shows that acceptedAt
    // keeps its full integer width.
    s.gasSetAccepted = GasSetAcceptance("agency", "tdi", "ext", "violation", {"end"},
                                        {{"depth", "60"}}, "set-key", 1'700'000'000'123);
    s.sacBottomFactor = 1.4;
    s.sacDecoFactor = 1.8;
    s.sacBottomCalc = 27;
    s.sacDecoCalc = 24;
    // Written as the member sacRule, not under the field's own name. The value 3 differs both from
    // the default of 1 and from an absent rule.
    s.sacRuleStored = 3;
    return s;
}

TEST(PlanSettingsJson, DefaultsWriteFortyThreeMembers) {
    const json written = toJson(PlanSettings{});
    // Unset optionals are left out. Of the 65 members that filled settings write, 22 are unset by
    // default, which leaves 43. sacRule is among those because new settings hold rule 1.
    EXPECT_EQ(written.size(), 43u);
    EXPECT_EQ(written.at("sacRule"), 1);
    EXPECT_EQ(written.at("model"), json::parse(R"({"vpmB": {"conservatism": 2}})"));
    EXPECT_EQ(written.at("mode"), "oc");
    EXPECT_EQ(written.at("ocConfiguration"), "backmount");
    EXPECT_EQ(written.at("suit"), "wet");
    EXPECT_EQ(written.at("bailoutLevel"), -1);
    // nlohmann json compares -1 and -1.0 as equal, so the check above would accept a double. This
    // one pins the written kind.
    EXPECT_TRUE(written.at("bailoutLevel").is_number_integer());
    EXPECT_FALSE(written.contains("sacRuleStored"));
    for (const auto& [key, value] : written.items()) {
        EXPECT_FALSE(value.is_null()) << key;
    }
}

TEST(PlanSettingsJson, EveryFieldWrittenUnderItsName) {
    const json written = toJson(fullyFilled());
    EXPECT_EQ(written.size(), 65u);
    EXPECT_EQ(written.at("bailoutLostCylinderId"), "0A1B2C3D-4E5F-4061-8273-94A5B6C7D8E9");
    // Comparing with parsed text ignores member order and treats 35 and 35.0 as equal, so names,
    // nesting and values are what is pinned here.
    EXPECT_EQ(written.at("model"), json::parse(R"({"buhlmannGF": {"low": 35, "high": 80}})"));
    EXPECT_EQ(written.at("stopPadding"),
              json::parse(R"([{"depthM": 9, "minutes": 2}, {"depthM": 6, "minutes": 3}])"));
    EXPECT_EQ(written.at("manualSetpoints"), json::parse(R"([{"setpoint": 1.6, "depthM": 6}])"));
    EXPECT_EQ(written.at("scr"), json::parse(R"({"type": "active", "ratio": 0.2,
                                                 "flowLpm": 12, "vo2Lpm": 1.1})"));
    EXPECT_EQ(written.at("gasSetDiluentMode"), "agency");
    EXPECT_EQ(written.at("gasSetAccepted").at("acceptedAt"), 1'700'000'000'123);
    EXPECT_EQ(written.at("sacRule"), 3);
    EXPECT_EQ(written.at("bailoutTurnPoint"), false);
    EXPECT_EQ(written.at("gfsHigh"), 85);
}

TEST(PlanSettingsJson, RoundTrips) {
    PlanSettings legacy = fullyFilled();
    // The missing sacRule has to come back as unset, not as the constructed default of 1, while
    // the other breathing rate fields survive.
    legacy.sacRuleStored.reset();
    PlanSettings emptyLists;
    // A present but empty list differs from an absent one, so it must be written as [] and read
    // back as a list.
    emptyLists.stopPadding.emplace();
    emptyLists.manualSetpoints.emplace();
    for (const PlanSettings& s : {PlanSettings{}, fullyFilled(), legacy, emptyLists}) {
        const json written = toJson(s);
        EXPECT_EQ(planSettingsFromJson(written), s) << written.dump();
        // The check above hands the json value straight back. This one goes through text, which
        // also covers how numbers are printed and parsed again.
        EXPECT_EQ(planSettingsFromJson(json::parse(written.dump())), s);
    }
    EXPECT_EQ(toJson(emptyLists).at("stopPadding"), json::array());
}

TEST(PlanSettingsJson, MissingAndNullMembersTakeDefaults) {
    EXPECT_EQ(read("{}"), legacyDefaults());
    // Reading an empty object is not the same as constructing: without sacRule the settings stay
    // on rule 0, whose factors leave the breathing rates as stored.
    EXPECT_NE(read("{}"), PlanSettings{});
    EXPECT_EQ(read(R"({"sacRule": 0})"), legacyDefaults());
    EXPECT_EQ(read(R"({"sacRule": null})"), legacyDefaults());
    EXPECT_EQ(read(R"({"sacRule": 1})"), PlanSettings{});
    // A whole number is taken as an integer even when it is written as a double. The value 1.5 is
    // refused, as WrongKindsRefused shows.
    EXPECT_EQ(read(R"({"sacRule": 1.0})"), PlanSettings{});

    // Null in every member reads like a missing one.
    json allNull = json::object();
    const json filled = toJson(fullyFilled());
    for (const auto& [key, value] : filled.items()) {
        allNull[key] = nullptr;
    }
    EXPECT_EQ(planSettingsFromJson(allNull), legacyDefaults());

    // Each member alone: only its field changes.
    const PlanSettings full = fullyFilled();
    const json fullJson = toJson(full);
    for (const auto& [key, value] : fullJson.items()) {
        // The double braces give an object with one member, because nlohmann json turns a list of
        // pairs that start with a string into an object. Single braces would give an array.
        const PlanSettings one = planSettingsFromJson(json{{key, value}});
        // This fails for a member that reading ignores. The next check shows that the value
        // reached its own field and not a neighbouring one.
        EXPECT_NE(one, legacyDefaults()) << key;
        EXPECT_EQ(toJson(one).at(key), value) << key;
    }
}

TEST(PlanSettingsJson, ValuesTakenUnchecked) {
    // Decoding checks kinds, not ranges, so code that uses these numbers must cope with a zero
    // increment or a negative rate. paddingAt and withPadding do so for stopIncrement.
    const PlanSettings s = read(R"({"stopIncrement": 0, "descentRate": -4, "gfsHigh": 250,
        "bailoutLevel": 99, "stopPadding": [], "model": {"vpmB": {"conservatism": 9}},
        "mode": "ccr", "suit": "dry", "ocConfiguration": "ccr"})");
    EXPECT_EQ(s.stopIncrement, 0);
    EXPECT_EQ(s.descentRate, -4);
    EXPECT_EQ(s.gfsHigh, std::optional<std::int64_t>(250));
    EXPECT_EQ(s.bailoutLevel, 99);
    ASSERT_TRUE(s.stopPadding);
    EXPECT_TRUE(s.stopPadding->empty()) << "an empty list stays a list";
    EXPECT_EQ(s.model, DecoModel::vpmB(9));
    EXPECT_EQ(s.mode, BreathingMode::ccr);
    EXPECT_EQ(s.suit, SuitType::dry);
    EXPECT_EQ(s.ocConfiguration, EquipmentConfiguration::ccr);
}

TEST(PlanSettingsJson, FlatModelAcceptedAndWrittenNested) {
    // The flat form keeps the model's name in "type" beside its parameters. It is accepted on
    // reading, but writing gives the nested form, so saving such settings again changes their
    // shape.
    const PlanSettings s = read(R"({"model": {"type": "buhlmannGF", "low": 40, "high": 80}})");
    EXPECT_EQ(s.model, DecoModel::buhlmannGF(40, 80));
    EXPECT_EQ(toJson(s).at("model"), json::parse(R"({"buhlmannGF": {"low": 40, "high": 80}})"));
}

TEST(PlanSettingsJson, WrongKindsRefused) {
    // Enumeration names are matched with case, so "CCR" fails where "ccr" is read. Booleans,
    // numbers and strings are not converted into one another, and integer members refuse fractions
    // such as 85.2. Inside nested values a missing member may be refused too: a padding entry
    // needs its minutes, and vpmB its conservatism.
    const char* refused[] = {
        R"({"mode": "scr"})",
        R"({"mode": "CCR"})",
        R"({"suit": 1})",
        R"({"ocConfiguration": "Backmount"})",
        R"({"bailoutExitMode": 7})",
        R"({"sacBottom": "20"})",
        R"({"safetyStop": 1})",
        R"({"bailoutLevel": 1.5})",
        R"({"bailoutLevel": "1"})",
        R"({"gfsHigh": 85.2})",
        R"({"sacRule": "1"})",
        R"({"sacRule": 1.5})",
        R"({"bailoutSAC": true})",
        R"({"bailoutTurnPoint": "yes"})",
        R"({"bailoutLostCylinderId": "not-a-uuid"})",
        R"({"bailoutLostCylinderId": 12})",
        R"({"model": {"type": "VPMB", "conservatism": 2}})",
        R"({"model": {"vpmB": {}}})",
        R"({"model": "vpmB"})",
        R"({"scr": {"type": "closed"}})",
        R"({"scr": []})",
        R"({"stopPadding": [{"depthM": 9}]})",
        R"({"stopPadding": {"depthM": 9, "minutes": 2}})",
        R"({"manualSetpoints": [{"setpoint": "1.3"}]})",
        R"([])",
        R"("settings")",
    };
    for (const char* text : refused) {
        // An exception of an unrelated type fails as well, so a raw nlohmann type error must not
        // escape from the decoder.
        EXPECT_THROW(read(text), DecodingError) << text;
    }
    try {
        // The first entry is complete and the second lacks minutes, so the path in the message has
        // to carry the zero-based index 1.
        read(R"({"stopPadding": [{"depthM": 9, "minutes": 2}, {"depthM": 6}]})");
        FAIL();
    } catch (const DecodingError& e) {
        EXPECT_NE(std::string(e.what()).find("PlanSettings.stopPadding[1]"), std::string::npos)
            << e.what();
    }
    try {
        // The type is unknown and conservatism is missing as well. The message has to report the
        // type.
        read(R"({"model": {"type": "VPMB"}})");
        FAIL();
    } catch (const DecodingError& e) {
        EXPECT_NE(std::string(e.what()).find("unknown deco model"), std::string::npos) << e.what();
    }
}

TEST(PlanSettingsJson, LenientMembersReadAsAbsent) {
    // An unusable value in these members counts as missing and does not stop the rest of the
    // settings from being read. Unknown members are ignored whatever they hold.
    const char* lenient[] = {
        R"({"undersuitKind": 7})",
        R"({"undersuitName": 7})",
        R"({"gasSetDiluentMode": "mixes"})",
        R"({"gasSetGasMode": "mixes"})",
        R"({"gasSetGasMode": 1})",
        R"({"gasSetProposed": "yes"})",
        R"({"gasSetAgency": 3})",
        R"({"gasSetProgram": ["ext"]})",
        R"({"gasSetAccepted": {"origin": 5}})",
        R"({"gasSetAccepted": "accepted"})",
        R"({"unknownMember": {"anything": [1, 2]}, "anotherOne": "x"})",
    };
    for (const char* text : lenient) {
        EXPECT_EQ(read(text), legacyDefaults()) << text;
    }
    // Leniency works member by member: the unusable diluent mode leaves the gas mode beside it in
    // force.
    const PlanSettings mixed =
        read(R"({"gasSetGasMode": "density", "gasSetDiluentMode": "mixes"})");
    EXPECT_EQ(mixed.gasSetGasMode, GasSelectionMode::density);
    EXPECT_FALSE(mixed.gasSetDiluentMode);
}

TEST(PlanSettingsJson, NonFiniteValuesRefuseToWrite) {
    // As constexpr values, nan and inf can be read in the lambdas without a capture. A capture
    // would prevent their conversion to plain function pointers.
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        void (*apply)(PlanSettings&);
    } cases[] = {
        {"sacBottom", [](PlanSettings& s) { s.sacBottom = nan; }},
        {"stopIncrement", [](PlanSettings& s) { s.stopIncrement = inf; }},
        {"bailoutSAC", [](PlanSettings& s) { s.bailoutSAC = -inf; }},
        {"stopPadding",
         [](PlanSettings& s) {
             s.stopPadding = {{6, nan}};
         }},
        {"manualSetpoints",
         [](PlanSettings& s) {
             s.manualSetpoints = {{nan, 21}};
         }},
        {"scr", [](PlanSettings& s) { s.scr = ScrSettings{.ratio = nan}; }},
    };
    for (const auto& c : cases) {
        PlanSettings s;
        c.apply(s);
        // JSON has no notation for NaN or infinity, and nlohmann json prints them as null. Null
        // reads back as a missing member, so writing it would silently replace the number with a
        // default.
        EXPECT_THROW(toJson(s), EncodingError) << c.name;
    }
}

} // namespace

} // namespace ostrakel_tests::plan_settings_json_test_cpp
