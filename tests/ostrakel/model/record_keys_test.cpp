// Stored member names of the plan records, pinned letter by letter, and round trips through the
// data folder's text and the account server's coding.
#include "ostrakel/model/dive_level.hpp"
#include "ostrakel/model/equipment_kit.hpp"
#include "ostrakel/model/equipment_snapshot.hpp"
#include "ostrakel/model/manual_setpoint.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/model/plan_settings.hpp"
#include "ostrakel/model/previous_dive.hpp"
#include "ostrakel/model/stop_padding.hpp"
#include "ostrakel/physics/cylinder.hpp"
#include "ostrakel/util/any_json.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/sync_coding.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace ostrakel_tests::record_keys_test_cpp {

using namespace ostrakel;

namespace {

using nlohmann::json;
using Keys = std::vector<std::string>;

// Fills one tissue state shared by the plan result and previous dive fixtures. Both base tensions
// must be filled before the assignments below, since those copy the arrays as they stand at that
// moment; filling pHe later would leave the crush and gradient arrays with their initial contents.
TissueState tissues() {
    TissueState state;
    state.pN2.fill(0.7509);
    state.pHe.fill(0.125);
    state.maxCrushN2 = state.pHe;
    state.maxCrushHe = state.pHe;
    state.onsetTension = state.pN2;
    // The two radius arrays get different numbers, so a reader or writer that mixed up the
    // nitrogen and helium members would break the equality check.
    state.regenRadiusN2.fill(0.55);
    state.regenRadiusHe.fill(0.45);
    state.initialGradN2 = state.pHe;
    state.initialGradHe = state.pHe;
    state.allowedGradN2 = state.pHe;
    state.allowedGradHe = state.pHe;
    return state;
}

// The key list for this record names optional members such as manualSetpoint and vizuLeg, so the
// step passes values for them as well. Arguments are positional, and a new constructor parameter
// has to be matched here and in the key list.
PlanStep fullStep() {
    return PlanStep(4, StepKind::gasSwitch, 21, 21, 3, 34.5, 1, "EAN50", 1.55, 11.0, 18, true, 1.0,
                    1.3, 1.2, 3, true);
}

// The negative cylinder index checks that a signed number survives the text and the sync coding.
GasUsage usage() {
    return GasUsage(-1, "O2", 480.5, 80.1, 119.9, true);
}

// Both 16-value lists are filled although the reader accepts a point without them, because the
// exact name check expects pN2 and pHe to be written.
ProfilePoint fullPoint() {
    return ProfilePoint(2.5, 45, 3, std::vector<double>(16, 1.2), std::vector<double>(16, 0.8));
}

// Nests the other fixtures, so one round trip of the result also covers its steps, gas usage,
// warnings, profile and tissues. The warning text holds double quotes, which have to be escaped in
// the JSON text and restored on reading.
PlanResult fullResult() {
    return PlanResult("ZHL-16C GF 30/70 (bailout)", {fullStep()}, 62.5, 37.5, 30, 21, 7, 45.5, 24.5,
                      61.25, {usage()}, 480.5, 120.25,
                      {PlanWarning(WarningSeverity::danger, "Gas \"Tx\" short")}, {fullPoint()},
                      tissues(), std::vector<double>(16, 1.05), std::vector<double>(16, 12.5),
                      std::string("no ascent"));
}

Cylinder fullCylinder() {
    // The parse result is dereferenced without a check, so the literal must stay a well-formed
    // identifier.
    Cylinder cylinder(*Uuid::parse("5B0E2F1A-0C3D-4E8F-9A7B-6C5D4E3F2A1B"), Gas(0.32, 0),
                      GasRole::deco, 11.1, 207.5, true);
    // From here on the fixture sets the five members a stored cylinder may lack. Leaving one unset
    // would no longer match the full name list of this record.
    cylinder.switchPpO2 = 1.4;
    cylinder.workingPressureBar = 232;
    cylinder.body = CylinderBody{.modelId = "s80", .stampedMassKg = 14.5};
    cylinder.analysisO2 = 31.5;
    cylinder.analysisHe = 0.5;
    return cylinder;
}

EquipmentKit fullKit() {
    EquipmentKit kit("JJ side", BreathingMode::ccr, {fullCylinder()}, 2.5, 232);
    // A fixed id makes two separate calls of this function compare equal, which the damaged
    // rebreather test relies on: it writes one kit and compares the reading with another.
    kit.id = *Uuid::parse("9D8C7B6A-5F4E-4D3C-8B2A-1F0E9D8C7B6A");
    kit.ocConfiguration = EquipmentConfiguration::sidemount;
    kit.suit = SuitType::dry;
    kit.wetsuitMm = 7;
    kit.undersuitG = 400;
    kit.weightsKg = 6.5;
    kit.rebreather = Rebreather{"jj", "My JJ", 180, 2, 2};
    return kit;
}

// Wraps the full kit and an acceptance whose last argument, 1'700'000'000'123, does not fit in 32
// bits, so a narrowing anywhere in the text or sync coding would show up as an inequality.
EquipmentSnapshot fullSnapshot() {
    return EquipmentSnapshot(fullKit(), {"", "0A1B2C3D-4E5F-4061-8273-94A5B6C7D8E9"}, 2.5, true,
                             GasSetAcceptance("agency", "tdi", "ext", "violation", {"end"},
                                              {{"depth", "60"}}, "set-key", 1'700'000'000'123));
}

// Collects the member names of a JSON object for comparison. Sorting here and in sorted() makes
// the comparison independent of the order in which a writer emits members or a list names them.
// The result stays a vector, so a name listed twice by mistake still fails against the object.
Keys sortedKeys(const json& object) {
    Keys keys;
    for (const auto& [key, value] : object.items()) {
        keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Takes its argument by value, so sorting leaves the constant settings list and the case tables
// untouched.
Keys sorted(Keys keys) {
    std::sort(keys.begin(), keys.end());
    return keys;
}

/// One record type: a fully filled value, its writer and reader, and the member names the
/// stored files and peers use.
struct RecordCase {
    // Besides labelling failures, this text selects special treatment in the missing-member test,
    // which looks for "ManualSetpoint" and "EquipmentKit". Renaming a case means changing those
    // comparisons too.
    const char* name;
    // Builds a new JSON value on each call, so a test may erase members from the result without
    // affecting the next one.
    std::function<json()> write;
    // Decodes and compares with the captured value. An exception from the reader passes through to
    // the caller, which lets tests tell a refusal from a mere difference.
    std::function<bool(const json&)> readsBackEqual;
    // May be listed in any order, since the tests sort it, but must contain the optional members
    // that the fixture fills.
    Keys keys;
};

// Hides the record type behind two std::function members, so records of unrelated types fit in one
// vector. T is deduced from both the value and the reader, and a reader returning another type
// does not compile.
template <class T>
RecordCase recordCase(const char* name, T value, T (*read)(const json&), Keys keys) {
    // Each lambda keeps its own copy of the same value. That is what allows the DiveLevel case to
    // use a random id: the id is drawn once, and writing and comparing both see it.
    return RecordCase{name, [value] { return json(toJson(value)); },
                      [value, read](const json& j) { return read(j) == value; }, std::move(keys)};
}

// Builds the whole table anew on each call. PlanSettings is kept out and tested separately,
// because its reader accepts an object with almost all members absent and would not fit the strict
// missing-member test. A new record type gets all the shared checks by being added here.
std::vector<RecordCase> recordCases() {
    return {
        recordCase("PlanStep", fullStep(), planStepFromJson,
                   {"id", "kind", "startDepth", "endDepth", "durationMin", "runtimeMin",
                    "cylinderIndex", "gasName", "ppO2", "endM", "ceilingM", "isLoop", "paddingMin",
                    "manualSetpoint", "manualSetpointFrom", "vizuLeg", "inVizu"}),
        recordCase("GasUsage", usage(), gasUsageFromJson,
                   {"cylinderIndex", "gasName", "litres", "barUsed", "barRemaining", "sufficient"}),
        recordCase("PlanWarning", PlanWarning(WarningSeverity::warning, "ppO2 1.62 bar at 21 m"),
                   planWarningFromJson, {"severity", "text"}),
        recordCase("ProfilePoint", fullPoint(), profilePointFromJson,
                   {"timeMin", "depthM", "ceilingM", "pN2", "pHe"}),
        recordCase("PlanResult", fullResult(), planResultFromJson,
                   {"modelLabel", "steps", "runtimeMin", "decoTimeMin", "stopTimeMin", "firstStopM",
                    "ndlAtBottomMin", "maxDepthM", "cns", "otu", "gasUsage", "ccrO2Litres",
                    "ccrDiluentLitres", "warnings", "profile", "tissuesAtEnd", "tissueLoadAtEnd",
                    "gfAtSurface", "error"}),
        recordCase("DiveLevel", DiveLevel(Uuid::random(), 45.5, 25, 2, 4.5, 3), diveLevelFromJson,
                   {"id", "depthM", "durationMin", "cylinderIndex", "travelRateMpm", "vizuLeg"}),
        recordCase("PreviousDive", PreviousDive(tissues(), 35.5, 120.25, 95), previousDiveFromJson,
                   {"tissues", "cns", "otu", "surfaceIntervalMin"}),
        recordCase("StopPadding", StopPadding{9, 2}, stopPaddingFromJson, {"depthM", "minutes"}),
        recordCase("ManualSetpoint", ManualSetpoint{.setpoint = 1.4, .depthM = 9},
                   manualSetpointFromJson, {"setpoint", "depthM"}),
        recordCase("Cylinder", fullCylinder(), cylinderFromJson,
                   {"id", "gas", "role", "volumeL", "startPressureBar", "enabled", "switchPpO2",
                    "workingPressureBar", "body", "analysisO2", "analysisHe"}),
        recordCase("EquipmentKit", fullKit(), equipmentKitFromJson,
                   {"id", "name", "mode", "ocConfiguration", "cylinders", "oxygenVolume",
                    "oxygenPressure", "suit", "wetsuitMm", "undersuitG", "weightsKg",
                    "rebreather"}),
        recordCase(
            "EquipmentSnapshot", fullSnapshot(), equipmentSnapshotFromJson,
            {"kit", "levelCylinderIds", "bubbleCheckMin", "gasSetProposed", "gasSetAccepted"}),
    };
}

/// Every field of the planner settings set away from its default, every optional present.
PlanSettings fullSettings() {
    // Assigns each of the 22 names in optionalSettingsKeys, because the name test expects all 65
    // members from this value. A new optional setting needs an assignment here, an entry in both
    // lists and a higher total.
    PlanSettings s;
    s.model = DecoModel::buhlmannGF(35, 80);
    s.ocConfiguration = EquipmentConfiguration::sidemount;
    s.mode = BreathingMode::ccr;
    s.bailoutSAC = 22.5;
    s.bailoutAfterMinutes = 14.5;
    // The parse result is assigned without dereferencing, so a malformed literal would leave the
    // field empty and surface as a missing member name.
    s.bailoutLostCylinderId = Uuid::parse("0A1B2C3D-4E5F-4061-8273-94A5B6C7D8E9");
    s.undersuitKind = "fleece";
    s.undersuitName = "Thick one";
    s.gfsHigh = 85;
    // Presence is what counts here: the nested settings keep their defaults, but the optional now
    // holds a value and its member is written.
    s.scr = ScrSettings{};
    s.ccrStopsAscentRate = 4.5;
    // An optional that holds false is still present, so the writer must test for presence and not
    // for truth; otherwise this member would vanish from the output.
    s.bailoutTurnPoint = false;
    s.bailoutExitMode = "retrace";
    s.stopPadding = {{9, 2}};
    s.manualSetpoints = {ManualSetpoint{}};
    s.gasSetDiluentMode = GasSelectionMode::agency;
    s.gasSetGasMode = GasSelectionMode::density;
    s.gasSetProposed = true;
    s.gasSetAgency = "tdi";
    s.gasSetProgram = "ext";
    s.gasSetAccepted = GasSetAcceptance("user");
    s.sacBottomFactor = 1.4;
    s.sacDecoFactor = 1.8;
    s.sacBottomCalc = 27;
    s.sacDecoCalc = 24;
    // This field is stored under the name sacRule, not under its own name.
    s.sacRuleStored = 2;
    return s;
}

/// The members of the stored settings object, in the order the writer of the other record
/// style emits them.
const Keys settingsKeys = {"bailoutSAC",
                           "bailoutDelayMinutes",
                           "bailoutLevel",
                           "bailoutAfterMinutes",
                           "bailoutLostCylinderId",
                           "setpointByDepth",
                           "descentLowSetpoint",
                           "descentSwitchDepth",
                           "ascentLowSetpoint",
                           "ascentSwitchDepth",
                           "ocConfiguration",
                           "model",
                           "mode",
                           "bottomSetpoint",
                           "decoSetpoint",
                           "descentRate",
                           "ascentRate",
                           "finalAscentRate",
                           "lastStopDepth",
                           "stopIncrement",
                           "decoSwitchPpO2",
                           "bottomPpO2Max",
                           "sacBottom",
                           "sacDeco",
                           "reserveBar",
                           "safetyStop",
                           "safetyStopMinutes",
                           "safetyStopDepth",
                           "o2Narcotic",
                           "endLimit",
                           "airBreaks",
                           "airBreakOnMinutes",
                           "airBreakOffMinutes",
                           "gasSwitchMinutes",
                           "ccrO2Lpm",
                           "ccrDiluentLpm",
                           "loopVolumeL",
                           "ccrO2CylinderL",
                           "ccrO2CylinderBar",
                           "suit",
                           "wetsuitMm",
                           "undersuitG",
                           "weightsKg",
                           "bubbleCheckMin",
                           "bubbleCheckDepth",
                           "gfsHigh",
                           "scr",
                           "ccrStopsAscentRate",
                           "bailoutTurnPoint",
                           "bailoutExitMode",
                           "stopPadding",
                           "manualSetpoints",
                           "gasSetDiluentMode",
                           "gasSetGasMode",
                           "gasSetProposed",
                           "gasSetAgency",
                           "gasSetProgram",
                           "gasSetAccepted",
                           "sacBottomFactor",
                           "sacDecoFactor",
                           "sacBottomCalc",
                           "sacDecoCalc",
                           "sacRule",
                           "undersuitKind",
                           "undersuitName"};

/// The members that only an optional field writes.
const std::set<std::string> optionalSettingsKeys = {"bailoutSAC",
                                                    "bailoutAfterMinutes",
                                                    "bailoutLostCylinderId",
                                                    "undersuitKind",
                                                    "undersuitName",
                                                    "gfsHigh",
                                                    "scr",
                                                    "ccrStopsAscentRate",
                                                    "bailoutTurnPoint",
                                                    "bailoutExitMode",
                                                    "stopPadding",
                                                    "manualSetpoints",
                                                    "gasSetDiluentMode",
                                                    "gasSetGasMode",
                                                    "gasSetProposed",
                                                    "gasSetAgency",
                                                    "gasSetProgram",
                                                    "gasSetAccepted",
                                                    "sacBottomFactor",
                                                    "sacDecoFactor",
                                                    "sacBottomCalc",
                                                    "sacDecoCalc"};

} // namespace

// Compares complete name lists, so a missing, an added and a renamed member all fail.
TEST(RecordKeys, EveryRecordWritesExactlyItsStoredNames) {
    for (const auto& c : recordCases()) {
        EXPECT_EQ(sortedKeys(c.write()), sorted(c.keys)) << c.name;
    }
    EXPECT_EQ(sortedKeys(toJson(fullSettings())), sorted(settingsKeys));
    // Guards the list itself. An added non-optional member moves this count to 66 and the default
    // count below to 44; an added optional one moves only this count.
    EXPECT_EQ(settingsKeys.size(), 65u);
}

// Derives the expected names by taking the optional ones out of the full list: 65 minus 22 leaves
// 43. The name sacRule stays in, so default settings must write it even though its field can be
// emptied.
TEST(RecordKeys, DefaultSettingsWriteEveryNonOptionalMemberAndTheRule) {
    Keys expected;
    for (const auto& key : settingsKeys) {
        if (!optionalSettingsKeys.contains(key)) {
            expected.push_back(key);
        }
    }
    EXPECT_EQ(expected.size(), 43u);
    EXPECT_EQ(sortedKeys(toJson(PlanSettings{})), sorted(expected));
}

// Compares values after decoding, not bytes, so the encodings may change their layout as long as
// the records come back equal.
TEST(RecordKeys, EveryRecordRoundTripsThroughFileTextAndSyncCoding) {
    for (const auto& c : recordCases()) {
        // One written value feeds all three routes, so a failure points to the route and not to a
        // difference between two writes.
        const json written = c.write();
        // The data folder's text.
        EXPECT_TRUE(c.readsBackEqual(json::parse(written.dump()))) << c.name;
        // The account server's bytes, and the record carried as a synced value.
        EXPECT_TRUE(c.readsBackEqual(SyncCoding::decode(SyncCoding::encode(written)))) << c.name;
        EXPECT_TRUE(c.readsBackEqual(toJson(SyncCoding::json(written)))) << c.name;
    }
    // The default value covers the omitted optionals, the full one the present optionals; either
    // alone would miss half of the reader's branches.
    for (const PlanSettings& s : {PlanSettings{}, fullSettings()}) {
        const json written = toJson(s);
        EXPECT_EQ(planSettingsFromJson(json::parse(written.dump())), s);
        EXPECT_EQ(planSettingsFromJson(SyncCoding::decode(SyncCoding::encode(written))), s);
        EXPECT_EQ(planSettingsFromJson(toJson(SyncCoding::json(written))), s);
    }
}

// Removes one member at a time from an otherwise complete record, so a refusal can only come from
// that member.
TEST(RecordKeys, StrictRecordsRefuseEachMissingNonOptionalMember) {
    // These names apply to all records alike. A name may stand here only if no record in the table
    // requires it: vizuLeg is optional in both PlanStep and DiveLevel, whereas depthM could not be
    // listed because StopPadding requires it.
    const std::set<std::string> optionalMembers = {"manualSetpoint",
                                                   "manualSetpointFrom",
                                                   "vizuLeg",
                                                   "pN2",
                                                   "pHe",
                                                   "error",
                                                   "travelRateMpm",
                                                   "switchPpO2",
                                                   "workingPressureBar",
                                                   "body",
                                                   "analysisO2",
                                                   "analysisHe",
                                                   "gasSetProposed",
                                                   "gasSetAccepted"};
    // Members with defaults for older records; everything else must be there.
    const std::set<std::string> tolerantKit = {
        "id", "ocConfiguration", "suit", "wetsuitMm", "undersuitG", "weightsKg", "rebreather"};
    for (const auto& c : recordCases()) {
        // Skipped as a whole because its depthM may be missing while the same name is required in
        // other records, which the shared name set cannot express.
        if (std::string(c.name) == "ManualSetpoint") {
            continue; // every member has a default
        }
        for (const auto& key : c.keys) {
            // The kit's tolerated names count only for the kit. Its id may be missing, but the id
            // of a PlanStep, DiveLevel or Cylinder may not.
            const bool mayBeMissing =
                optionalMembers.contains(key) ||
                (std::string(c.name) == "EquipmentKit" && tolerantKit.contains(key));
            json without = c.write();
            without.erase(key);
            if (mayBeMissing) {
                // Only the absence of an exception matters; the comparison result is dropped,
                // since a record that lost a filled member need not equal the original.
                EXPECT_NO_THROW(c.readsBackEqual(without)) << c.name << "." << key;
            } else {
                // The reader must report the gap as DecodingError; an exception of the JSON
                // library's own type would fail here.
                EXPECT_THROW(c.readsBackEqual(without), DecodingError) << c.name << "." << key;
            }
        }
    }
}

TEST(RecordKeys, SettingsRefuseEveryWrongKindButTheEightLenientMembers) {
    const std::set<std::string> lenient = {"undersuitKind", "undersuitName",  "gasSetDiluentMode",
                                           "gasSetGasMode", "gasSetProposed", "gasSetAgency",
                                           "gasSetProgram", "gasSetAccepted"};
    // Expected result for an object without sacRule. Such an object reads with the stored rule
    // empty, so it is cleared here before comparing with what the reader returns.
    PlanSettings legacy;
    legacy.sacRuleStored.reset();
    // The full settings supply the names and the kinds to violate, so optional members are tested
    // too.
    const json full = toJson(fullSettings());
    for (const auto& [key, value] : full.items()) {
        // A text where anything else is stored, a number where a text is.
        const json wrong = value.is_string() ? json(7) : json("7");
        // A single pair with a text first becomes an object, for example {"gfsHigh": "7"}. All
        // other members are absent and take their defaults, so the outcome depends on this one
        // alone.
        const json one = {{key, wrong}};
        if (lenient.contains(key)) {
            // A lenient member of the wrong kind is read as if it were absent, so the result
            // equals settings read from an empty object.
            EXPECT_EQ(planSettingsFromJson(one), legacy) << key;
        } else {
            EXPECT_THROW(planSettingsFromJson(one), DecodingError) << key;
        }
    }
}

// Wrong kinds are judged more strictly than gaps: suit or weightsKg may be missing from a kit, yet
// a value of the wrong kind there refuses the whole kit. Only the rebreather is dropped while the
// rest is kept.
TEST(RecordKeys, KitDropsOnlyADamagedRebreather) {
    const json full = toJson(fullKit());
    for (const auto& [key, value] : full.items()) {
        // Starts from an intact copy each time, so damage does not pile up across members.
        json damaged = full;
        damaged[key] = value.is_string() ? json(7) : json("7");
        if (key == "rebreather") {
            auto expected = fullKit();
            expected.rebreather.reset();
            EXPECT_EQ(equipmentKitFromJson(damaged), expected);
        } else {
            EXPECT_THROW(equipmentKitFromJson(damaged), DecodingError) << key;
        }
    }
}

} // namespace ostrakel_tests::record_keys_test_cpp
