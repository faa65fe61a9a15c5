// Equipment kits and snapshots: tolerant and strict JSON forms, capturing and applying kits.
#include "ostrakel/model/equipment_kit.hpp"

#include "ostrakel/model/equipment_snapshot.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/json_errors.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <limits>

namespace ostrakel_tests::equipment_kit_test_cpp {

using namespace ostrakel;

namespace {

// Checks that an equipment kit can be captured from a plan, stored as JSON and applied to a plan,
// and that a snapshot wrapping a kit survives storage too. Applying returns a changed plan or
// nothing: it fails when the mode or open-circuit configuration does not match, when a level finds
// no usable cylinder, or when a predicate from the caller refuses the plan. This predicate accepts
// every plan, so where it is passed a refusal comes from the kit's own rules. Levels refer to
// cylinders by index, so applying a kit has to work those indexes out anew.
bool anyDraft(const PlanInput&) {
    return true;
}

// Each call draws a new identifier, so two cylinders made with the same arguments are still
// different objects. The volume and pressure are the same for all of them.
Cylinder cylinder(Gas gas, GasRole role, bool enabled = true) {
    return Cylinder(Uuid::random(), gas, role, 11.1, 200, enabled);
}

// Builds a kit with every optional part filled in. Its cylinders get new identifiers at each call,
// so a test that compares kits has to keep one and copy it.
EquipmentKit rebreatherKit() {
    EquipmentKit kit(
        "JJ", BreathingMode::ccr,
        {cylinder(Gas(0.18, 0.45), GasRole::diluent), cylinder(Gas(0.21, 0.35), GasRole::bailout)},
        2, 232);
    kit.ocConfiguration = EquipmentConfiguration::sidemount;
    kit.suit = SuitType::dry;
    kit.wetsuitMm = 7;
    kit.undersuitG = 400;
    kit.weightsKg = 6;
    kit.rebreather = Rebreather{"jj", "My JJ", 180, 2, 2};
    return kit;
}

} // namespace

TEST(EquipmentKit, JsonRoundTripAndWrittenForm) {
    const auto kit = rebreatherKit();
    const auto json = toJson(kit);
    // Enumerations are written as lower-case names and not as numbers, which keeps stored kits
    // readable if the order of the values changes.
    EXPECT_EQ(json["mode"], "ccr");
    EXPECT_EQ(json["ocConfiguration"], "sidemount");
    EXPECT_EQ(json["suit"], "dry");
    EXPECT_EQ(json["id"], kit.id.text());
    EXPECT_EQ(equipmentKitFromJson(nlohmann::json::parse(json.dump())), kit);

    auto plain = kit;
    plain.rebreather.reset();
    // A missing rebreather is left out, not written as null.
    EXPECT_FALSE(toJson(plain).contains("rebreather"));
    plain.weightsKg = std::numeric_limits<double>::infinity();
    EXPECT_THROW(toJson(plain), EncodingError);
    // Restored from the good kit first, so that the next refusal is due to the cylinder's volume
    // and not to the infinite weight set before.
    plain = kit;
    plain.cylinders[1].volumeL = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(toJson(plain), EncodingError);
}

TEST(EquipmentKit, OlderRecordsReadWithDefaults) {
    auto json = toJson(rebreatherKit());
    for (const char* member :
         {"id", "ocConfiguration", "suit", "wetsuitMm", "undersuitG", "weightsKg", "rebreather"}) {
        json.erase(member);
    }
    // The same record is read twice to show that a missing identifier is generated and not a fixed
    // default. Two reads of such a record therefore never give equal kits.
    const auto first = equipmentKitFromJson(json);
    const auto second = equipmentKitFromJson(json);
    EXPECT_NE(first.id, second.id); // a fresh identifier on every read
    // The source kit had sidemount, a dry suit, 7, 400 and 6, so these values come from the
    // reader's defaults and not from the record.
    EXPECT_EQ(first.ocConfiguration, EquipmentConfiguration::backmount);
    EXPECT_EQ(first.suit, SuitType::wet);
    EXPECT_EQ(first.wetsuitMm, 5);
    EXPECT_EQ(first.undersuitG, 200);
    EXPECT_EQ(first.weightsKg, 0);
    EXPECT_FALSE(first.rebreather);
}

TEST(EquipmentKit, DamagedRebreatherIsDroppedOtherDamageFails) {
    auto json = toJson(rebreatherKit());
    // A model given as a number makes the rebreather unreadable. It is dropped as if absent, and
    // the rest of the kit is kept.
    json["rebreather"] = {{"model", 5}};
    const auto kit = equipmentKitFromJson(json);
    EXPECT_FALSE(kit.rebreather);
    EXPECT_EQ(kit.name, "JJ");

    struct Case {
        const char* name;
        const char* member;
        std::optional<nlohmann::json> value; ///< absent: remove the member
    };
    // Members that have defaults when absent still have to be valid when present: a wrong suit or
    // a thickness given as text fails the read. Names are case-sensitive, so "CCR" is refused.
    const Case cases[] = {
        {"no name", "name", std::nullopt},
        {"no mode", "mode", std::nullopt},
        {"no cylinders", "cylinders", std::nullopt},
        {"no oxygen volume", "oxygenVolume", std::nullopt},
        {"no oxygen pressure", "oxygenPressure", std::nullopt},
        {"unknown mode", "mode", "CCR"},
        {"unknown configuration", "ocConfiguration", "Backmount"},
        {"unknown suit", "suit", "semidry"},
        {"bad identifier", "id", "kit-1"},
        {"thickness as text", "wetsuitMm", "5"},
        {"damaged cylinder", "cylinders", nlohmann::json::array({{{"id", 1}}})},
    };
    for (const auto& c : cases) {
        // Starts from an undamaged record in each pass, so a refusal has a single cause.
        auto damaged = toJson(rebreatherKit());
        if (c.value) {
            damaged[c.member] = *c.value;
        } else {
            damaged.erase(c.member);
        }
        EXPECT_THROW(equipmentKitFromJson(damaged), DecodingError) << c.name;
    }
}

TEST(EquipmentKit, CapturesThePlansEquipment) {
    auto plan = PlanInput::sampleTech();
    plan.rebreather = Rebreather{};
    // One cylinder is switched off to show that the kit takes over the whole list, disabled
    // cylinders included, with their order and identifiers.
    plan.cylinders[2].enabled = false;
    plan.settings.ocConfiguration = EquipmentConfiguration::sidemount;
    plan.settings.suit = SuitType::dry;
    plan.settings.weightsKg = 4;
    plan.settings.ccrO2CylinderL = 2;
    const auto kit = EquipmentKit::captured(plan);
    EXPECT_EQ(kit.name, "Tx 45 m");
    EXPECT_EQ(kit.mode, BreathingMode::oc);
    EXPECT_EQ(kit.ocConfiguration, EquipmentConfiguration::sidemount);
    EXPECT_EQ(kit.cylinders, plan.cylinders);
    // The oxygen cylinder is captured from the plan's settings even in open circuit, unlike the
    // rebreather unit.
    EXPECT_EQ(kit.oxygenVolume, 2);
    EXPECT_EQ(kit.oxygenPressure, plan.settings.ccrO2CylinderBar);
    EXPECT_EQ(kit.suit, SuitType::dry);
    EXPECT_EQ(kit.weightsKg, 4);
    EXPECT_FALSE(kit.rebreather); // an open-circuit plan's unit is not captured
    // Capturing the same plan again makes a new kit with its own identifier.
    EXPECT_NE(EquipmentKit::captured(plan).id, kit.id);

    auto ccr = PlanInput::sampleCCR();
    // In a closed-circuit plan the unit is taken over as it stands, including an empty label and
    // figures that are not set.
    ccr.rebreather = Rebreather{"jj", "", 180, std::nullopt, std::nullopt};
    EXPECT_EQ(EquipmentKit::captured(ccr).rebreather, ccr.rebreather);
}

TEST(EquipmentKit, FitsOnlyTheSameModeAndOpenCircuitConfiguration) {
    struct Case {
        const char* name;
        BreathingMode kitMode;
        EquipmentConfiguration kitConfiguration;
        BreathingMode planMode;
        EquipmentConfiguration planConfiguration;
        bool fits;
    };
    using EC = EquipmentConfiguration;
    // The configuration counts just for open circuit: two rebreathers fit although one is
    // sidemount and the other backmount. A differing mode is refused in either direction.
    const Case cases[] = {
        {"same open circuit", BreathingMode::oc, EC::backmount, BreathingMode::oc, EC::backmount,
         true},
        {"sidemount kit on backmount plan", BreathingMode::oc, EC::sidemount, BreathingMode::oc,
         EC::backmount, false},
        {"rebreather kit on open circuit", BreathingMode::ccr, EC::backmount, BreathingMode::oc,
         EC::backmount, false},
        {"open circuit kit on rebreather", BreathingMode::oc, EC::backmount, BreathingMode::ccr,
         EC::backmount, false},
        {"rebreathers with other configurations", BreathingMode::ccr, EC::sidemount,
         BreathingMode::ccr, EC::backmount, true},
    };
    for (const auto& c : cases) {
        auto plan = PlanInput::sampleTech();
        plan.settings.mode = c.planMode;
        plan.settings.ocConfiguration = c.planConfiguration;
        // Kit and plan come from the same sample, so their gases agree and only the mode and
        // configuration set below can decide the result.
        auto kit = EquipmentKit::captured(PlanInput::sampleTech());
        kit.mode = c.kitMode;
        kit.ocConfiguration = c.kitConfiguration;
        EXPECT_EQ(kit.applied(plan, anyDraft).has_value(), c.fits) << c.name;
    }
}

TEST(EquipmentKit, ApplyingRepointsLevelsByGasOnEnabledCylinders) {
    auto plan = PlanInput::sampleTech();
    // Adds a second level on cylinder 1, so that more than one index has to be worked out.
    plan.levels.push_back(DiveLevel(Uuid::random(), 21, 5, 1));
    auto kit = EquipmentKit::captured(plan);
    std::swap(kit.cylinders[0], kit.cylinders[2]); // O2, EAN50, Tx21/35
    kit.suit = SuitType::dry;
    kit.weightsKg = 8;
    kit.oxygenVolume = 2;

    const auto applied = kit.applied(plan, anyDraft);
    ASSERT_TRUE(applied);
    EXPECT_EQ(applied->cylinders, kit.cylinders);
    // The first level breathed Tx21/35 at index 0. The swap moved that gas to index 2, so the
    // level follows it there, while EAN50 kept its place at 1. Copying the old indexes would put
    // the deep level on oxygen.
    EXPECT_EQ(applied->levels[0].cylinderIndex, 2);
    EXPECT_EQ(applied->levels[1].cylinderIndex, 1);
    EXPECT_EQ(applied->levels[0].depthM, 45);
    EXPECT_EQ(applied->settings.suit, SuitType::dry);
    EXPECT_EQ(applied->settings.weightsKg, 8);
    EXPECT_EQ(applied->settings.ccrO2CylinderL, 2);
    // The sample's equipment choice comes out as "own", but a plan already marked "typical" keeps
    // its mark, as the next case shows.
    EXPECT_EQ(applied->equipmentChoice, "own");
    EXPECT_EQ(applied->name, plan.name);

    plan.equipmentChoice = "typical";
    EXPECT_EQ(kit.applied(plan, anyDraft)->equipmentChoice, "typical");

    struct Case {
        const char* name;
        std::function<void(EquipmentKit&, PlanInput&)> change;
    };
    // Each row breaks one condition. After the swap Tx21/35 is the last cylinder, so removing or
    // disabling it leaves the first level without its gas. Index 3 is one past the plan's three
    // cylinders. The last row has no change, and the loop then uses a predicate that refuses.
    const Case cases[] = {
        {"kit lacks a level's gas", [](EquipmentKit& k, PlanInput&) { k.cylinders.pop_back(); }},
        {"only matching cylinder disabled",
         [](EquipmentKit& k, PlanInput&) { k.cylinders[2].enabled = false; }},
        {"kit without cylinders", [](EquipmentKit& k, PlanInput&) { k.cylinders.clear(); }},
        {"level index out of range",
         [](EquipmentKit&, PlanInput& p) { p.levels[0].cylinderIndex = 3; }},
        {"negative level index",
         [](EquipmentKit&, PlanInput& p) { p.levels[0].cylinderIndex = -1; }},
        {"not an editable draft", nullptr},
    };
    for (const auto& c : cases) {
        // The changes edit their arguments in place, so each row works on its own copies.
        auto k = kit;
        auto p = plan;
        // An empty std::function tests as false; calling it would throw.
        if (c.change) {
            c.change(k, p);
            EXPECT_FALSE(k.applied(p, anyDraft)) << c.name;
        } else {
            EXPECT_FALSE(k.applied(p, [](const PlanInput&) { return false; })) << c.name;
        }
    }
}

TEST(EquipmentKit, PlanWithoutLevelsTakesAnyFittingKit) {
    auto plan = PlanInput::sampleTech();
    plan.levels.clear();
    // With no levels there is nothing to repoint, so a kit with no cylinders at all is accepted,
    // although a cleared kit is refused above for a plan with levels.
    EquipmentKit empty("Empty", BreathingMode::oc, {}, 3, 200);
    EXPECT_TRUE(empty.applied(plan, anyDraft));
}

TEST(EquipmentKit, RebreatherKitPutsLevelsOnTheFirstEnabledDiluent) {
    auto plan = PlanInput::sampleCCR();
    plan.levels.push_back(DiveLevel(Uuid::random(), 40, 10, 2));
    plan.rebreather = Rebreather{};
    auto kit = rebreatherKit();
    // A disabled diluent is never breathed: the enabled bottom cylinder after it serves.
    kit.cylinders.insert(kit.cylinders.begin(), cylinder(Gas(0.10, 0.70), GasRole::diluent, false));
    kit.cylinders.push_back(cylinder(Gas(0.21, 0), GasRole::bottom));
    // The kit now holds two disabled diluents at 0 and 1, an enabled bailout at 2 and an enabled
    // bottom cylinder at 3.
    kit.cylinders[1].enabled = false;

    const auto applied = kit.applied(plan, anyDraft);
    ASSERT_TRUE(applied);
    // Both levels go to index 3: the enabled bailout at 2 is passed over because it does not
    // supply the loop. The levels' own gases play no part here.
    EXPECT_EQ(applied->levels[0].cylinderIndex, 3);
    EXPECT_EQ(applied->levels[1].cylinderIndex, 3);
    // The kit's unit replaces the default one the plan had.
    EXPECT_EQ(applied->rebreather, kit.rebreather);

    // With no enabled loop cylinder the levels go by gas: the plan's diluent is disabled in the
    // kit and its EAN50 missing.
    kit.cylinders[3].enabled = false;
    EXPECT_FALSE(kit.applied(plan, anyDraft));
    // One enabled diluent is enough for success. Both levels move to index 1, including the one
    // whose gas the kit does not hold, since in this case no gas has to match.
    kit.cylinders[1].enabled = true;
    const auto onDiluent = kit.applied(plan, anyDraft);
    ASSERT_TRUE(onDiluent);
    EXPECT_EQ(onDiluent->levels[0].cylinderIndex, 1);
    EXPECT_EQ(onDiluent->levels[1].cylinderIndex, 1);
}

TEST(EquipmentSnapshot, JsonForm) {
    const EquipmentSnapshot bare(rebreatherKit(), {"6A1F3C2E-9B8D-4E7F-A1B2-C3D4E5F60718", ""}, 2);
    const auto json = toJson(bare);
    // The two gas set members are optional and leave no trace when they were never set.
    EXPECT_FALSE(json.contains("gasSetProposed"));
    EXPECT_FALSE(json.contains("gasSetAccepted"));
    EXPECT_EQ(equipmentSnapshotFromJson(nlohmann::json::parse(json.dump())), bare);

    // Here the proposal flag is explicitly false and has to come back as false, not as absent.
    const EquipmentSnapshot full(rebreatherKit(), {}, 0, false,
                                 GasSetAcceptance("agency", "tdi", std::nullopt, "compliant", {},
                                                  {{"reserveBar", "50"}}, "key", 12));
    EXPECT_EQ(equipmentSnapshotFromJson(nlohmann::json::parse(toJson(full).dump())), full);

    for (const char* member : {"kit", "levelCylinderIds", "bubbleCheckMin"}) {
        auto damaged = toJson(full);
        damaged.erase(member);
        EXPECT_THROW(equipmentSnapshotFromJson(damaged), DecodingError) << member;
    }
    auto damaged = toJson(full);
    // Unlike a kit's damaged rebreather, which is dropped, a damaged gas set acceptance fails the
    // whole snapshot.
    damaged["gasSetAccepted"] = {{"origin", 5}};
    EXPECT_THROW(equipmentSnapshotFromJson(damaged), DecodingError);
    // Rebuilt from the full snapshot before each new damage, so that an earlier one cannot cause
    // the refusal.
    damaged = toJson(full);
    damaged["gasSetProposed"] = "yes";
    EXPECT_THROW(equipmentSnapshotFromJson(damaged), DecodingError);
    damaged = toJson(full);
    // The list's elements are checked too: a number among the identifiers is refused and not
    // turned into text.
    damaged["levelCylinderIds"] = nlohmann::json::array({1});
    EXPECT_THROW(equipmentSnapshotFromJson(damaged), DecodingError);
    auto bad = full;
    bad.bubbleCheckMin = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(toJson(bad), EncodingError);
}

} // namespace ostrakel_tests::equipment_kit_test_cpp
