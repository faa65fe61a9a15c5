// Switching a plan between equipment configurations and back, with per-configuration snapshots.
#include "ostrakel/model/plan_input.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace ostrakel_tests::equipment_switch_test_cpp {

using namespace ostrakel;

namespace {

using EC = EquipmentConfiguration;

/// A backmount plan with two levels on different cylinders and a gas-set state of its own.
PlanInput backmountPlan() {
    // The sample supplies one level on cylinder 0 and at least three cylinders; the tests below
    // index up to cylinders[2].
    auto plan = PlanInput::sampleTech();
    // The added level breathes from cylinder 1 while the sample's own level uses cylinder 0, so a
    // lost or mixed-up index shows up when levels are compared.
    plan.levels.push_back(DiveLevel(Uuid::random(), 21, 5, 1));
    // A non-zero bubble check and an accepted gas set make it visible that a first switch clears
    // both, while the proposed flag survives it.
    plan.settings.bubbleCheckMin = 2;
    plan.settings.gasSetProposed = true;
    plan.settings.gasSetAccepted = GasSetAcceptance("trevanor");
    plan.settings.suit = SuitType::dry;
    plan.settings.weightsKg = 6;
    return plan;
}

} // namespace

// Switching to the configuration already in use must hand back an equal plan and store nothing.
TEST(EquipmentSwitch, SameConfigurationChangesNothing) {
    const auto plan = backmountPlan();
    EXPECT_EQ(plan.switchingEquipment(EC::backmount), plan);
    auto ccr = PlanInput::sampleCCR();
    // The rebreather sample carries sidemount as its open-circuit configuration, yet
    // equipmentConfiguration() reports ccr from the mode. The no-change test must therefore look
    // at the combined answer: comparing ocConfiguration alone would treat this as a real switch.
    ccr.settings.ocConfiguration = EC::sidemount;
    EXPECT_EQ(ccr.equipmentConfiguration(), EC::ccr);
    const auto same = ccr.switchingEquipment(EC::ccr);
    EXPECT_EQ(same, ccr);
    EXPECT_FALSE(same.equipmentSnapshots);
}

// Walks one plan through backmount, sidemount, backmount and sidemount again. Each switch stores
// the configuration being left and restores the one being entered if it was stored before.
TEST(EquipmentSwitch, ThereAndBackRestoresTheEquipment) {
    const auto plan = backmountPlan();
    // The call returns a new plan and leaves its source as it was, so plan stays the baseline for
    // the comparisons after the return trip.
    const auto side = plan.switchingEquipment(EC::sidemount);
    EXPECT_EQ(side.settings.ocConfiguration, EC::sidemount);
    EXPECT_EQ(side.settings.mode, BreathingMode::oc);
    EXPECT_EQ(side.settings.bubbleCheckMin, 0);
    EXPECT_FALSE(side.settings.gasSetAccepted);
    EXPECT_EQ(side.settings.gasSetProposed, true); // kept on a first switch
    ASSERT_TRUE(side.equipmentSnapshots);
    // Only the configuration left behind is stored. Sidemount gets its own entry when the plan
    // leaves it.
    EXPECT_EQ(side.equipmentSnapshots->size(), 1u);
    const auto& kept = side.equipmentSnapshots->at("backmount");
    EXPECT_EQ(kept.kit.cylinders, plan.cylinders);
    // Levels refer to cylinders by index, but the snapshot records the identifier text of each
    // level's cylinder, one entry per level in level order. That lets a level be matched again
    // even if the cylinder order differs.
    EXPECT_EQ(kept.levelCylinderIds,
              (std::vector<std::string>{plan.cylinders[0].id.text(), plan.cylinders[1].id.text()}));
    EXPECT_EQ(kept.bubbleCheckMin, 2);

    // On sidemount the diver moves the cylinders around and changes the gas-set state.
    auto edited = side;
    // The level indices are not touched, so level 0 now uses what was cylinder 2. Backmount must
    // come back in its old order regardless, and sidemount must later return in this new one.
    std::swap(edited.cylinders[0], edited.cylinders[2]);
    // Clearing the flag gives the sidemount snapshot an absent value, which the last part tells
    // apart from a value that was never stored.
    edited.settings.gasSetProposed.reset();
    edited.settings.bubbleCheckMin = 1;

    const auto back = edited.switchingEquipment(EC::backmount);
    EXPECT_EQ(back.cylinders, plan.cylinders);
    EXPECT_EQ(back.levels, plan.levels);
    EXPECT_EQ(back.settings, plan.settings);
    // Leaving sidemount adds its entry, and the backmount entry stays after being restored, which
    // makes two.
    EXPECT_EQ(back.equipmentSnapshots->size(), 2u);
    EXPECT_EQ(back.equipmentSnapshots->at("sidemount").bubbleCheckMin, 1);
    EXPECT_EQ(back.equipmentSnapshots->at("sidemount").kit.cylinders, edited.cylinders);

    // Back to sidemount: the moved cylinders come back and levels find theirs by identifier.
    const auto again = back.switchingEquipment(EC::sidemount);
    EXPECT_EQ(again.cylinders, edited.cylinders);
    EXPECT_EQ(again.levels, edited.levels);
    EXPECT_FALSE(again.settings.gasSetProposed); // the stored absent value wins
    EXPECT_EQ(again.settings.bubbleCheckMin, 1);
}

// With no ccr snapshot to restore, the cylinders come from the rebreather sample, and every level
// is put on its first cylinder.
TEST(EquipmentSwitch, FirstSwitchToRebreatherStartsFromTheSample) {
    auto plan = backmountPlan();
    // Only the setting changes here, not the cylinders, so the configuration being left is
    // sidemount and its snapshot must carry that key.
    plan.settings.ocConfiguration = EC::sidemount;
    const auto ccr = plan.switchingEquipment(EC::ccr);
    const auto sample = PlanInput::sampleCCR();
    ASSERT_EQ(ccr.cylinders.size(), sample.cylinders.size());
    // Gas and role are compared one by one because the two samples are built separately and full
    // equality is not asked of them.
    for (std::size_t i = 0; i < sample.cylinders.size(); ++i) {
        EXPECT_EQ(ccr.cylinders[i].gas, sample.cylinders[i].gas);
        EXPECT_EQ(ccr.cylinders[i].role, sample.cylinders[i].role);
    }
    // The second level had index 1, so this also proves that old indices are not carried over to
    // the new cylinders.
    for (const auto& level : ccr.levels) {
        EXPECT_EQ(level.cylinderIndex, 0); // the diluent
    }
    EXPECT_EQ(ccr.settings.mode, BreathingMode::ccr);
    EXPECT_EQ(ccr.settings.ocConfiguration, EC::sidemount); // never set to ccr
    EXPECT_EQ(ccr.equipmentConfiguration(), EC::ccr);
    EXPECT_EQ(ccr.settings.bubbleCheckMin, 0);
    EXPECT_FALSE(ccr.settings.gasSetAccepted);
    EXPECT_EQ(ccr.settings.gasSetProposed, true);
    // The dry suit and 6 kg set by the helper give way to the defaults, whereas the rebreather
    // settings below are taken over from the plan.
    EXPECT_EQ(ccr.settings.suit, PlanSettings{}.suit);
    EXPECT_EQ(ccr.settings.weightsKg, PlanSettings{}.weightsKg);
    EXPECT_EQ(ccr.rebreather, plan.rebreather);
    EXPECT_TRUE(ccr.equipmentSnapshots->contains("sidemount"));

    // The way back works because ocConfiguration kept sidemount while the mode was ccr; cylinders
    // and level indices then come from the stored entry.
    const auto oc = ccr.switchingEquipment(EC::sidemount);
    EXPECT_EQ(oc.settings.mode, BreathingMode::oc);
    EXPECT_EQ(oc.cylinders, plan.cylinders);
    EXPECT_EQ(oc.levels, plan.levels);
    EXPECT_EQ(oc.equipmentSnapshots->size(), 2u);
}

// Each case alters the stored backmount snapshot and switches back, so the resulting indices show
// how a level is matched and what it falls back to.
TEST(EquipmentSwitch, LevelsFindTheirCylindersByIdentifierOnEnabledCylindersOnly) {
    auto plan = backmountPlan();
    // Index 7 names no cylinder. The level is stored with an empty identifier, which matches
    // nothing on return, so it gets the default cylinder.
    plan.levels.push_back(DiveLevel(Uuid::random(), 30, 5, 7)); // index out of range
    const auto side = plan.switchingEquipment(EC::sidemount);
    EXPECT_EQ(side.equipmentSnapshots->at("backmount").levelCylinderIds[2], "");

    struct Case {
        const char* name;
        // An empty function means the snapshot is used as stored; calling it would throw, hence
        // the check in the loop.
        std::function<void(EquipmentSnapshot&)> change;
        // One index per level, in level order: the sample's level, the helper's and the one with
        // index 7.
        std::vector<std::int64_t> expected;
    };
    const Case cases[] = {
        {"as stored", nullptr, {0, 1, 0}},
        {"lower-case identifier",
         [](EquipmentSnapshot& s) {
             // Identifiers must match whatever their letter case, so level 1 still finds cylinder
             // 1.
             s.levelCylinderIds[1] = s.kit.cylinders[1].id.lowercaseText();
         },
         {0, 1, 0}},
        {"disabled cylinder never matches",
         [](EquipmentSnapshot& s) { s.kit.cylinders[1].enabled = false; },
         {0, 0, 0}},
        {"short list", [](EquipmentSnapshot& s) { s.levelCylinderIds.resize(1); }, {0, 0, 0}},
        {"unknown identifier",
         [](EquipmentSnapshot& s) { s.levelCylinderIds[0] = Uuid::random().text(); },
         {0, 1, 0}},
        {"default skips a disabled bottom cylinder",
         [](EquipmentSnapshot& s) {
             s.kit.cylinders[0].enabled = false;
             // An empty list sends all three levels to the default. Cylinder 0 is out, so index 1,
             // the first enabled cylinder left, is used.
             s.levelCylinderIds = {};
         },
         {1, 1, 1}},
        {"default is a later enabled bottom cylinder",
         [](EquipmentSnapshot& s) {
             s.kit.cylinders[0].role = GasRole::deco;
             // Cylinder 1 is enabled and comes first, yet index 2 is expected: an enabled bottom
             // cylinder is preferred over mere position.
             s.kit.cylinders[2].role = GasRole::bottom;
             s.levelCylinderIds = {};
         },
         {2, 2, 2}},
    };
    for (const auto& c : cases) {
        // A fresh copy per case keeps one case's changes out of the next.
        auto edited = side;
        if (c.change) {
            c.change(edited.equipmentSnapshots.mutate().at("backmount"));
        }
        const auto back = edited.switchingEquipment(EC::backmount);
        std::vector<std::int64_t> indices;
        for (const auto& level : back.levels) {
            indices.push_back(level.cylinderIndex);
        }
        EXPECT_EQ(indices, c.expected) << c.name;
    }
}

// Everything outside the equipment travels through a first switch unchanged. The reserve pressure
// shows that the settings are adjusted member by member and not replaced as a whole.
TEST(EquipmentSwitch, SwitchingKeepsTheRestOfThePlan) {
    auto plan = backmountPlan();
    plan.siteId = "site";
    plan.certAck = std::vector<std::string>{"depth"};
    plan.equipmentChoice = "typical";
    plan.settings.reserveBar = 70;
    const auto side = plan.switchingEquipment(EC::sidemount);
    EXPECT_EQ(side.id, plan.id);
    EXPECT_EQ(side.name, plan.name);
    EXPECT_EQ(side.siteId, plan.siteId);
    EXPECT_EQ(side.certAck, plan.certAck);
    EXPECT_EQ(side.equipmentChoice, plan.equipmentChoice);
    EXPECT_EQ(side.savedAt, plan.savedAt);
    EXPECT_EQ(side.settings.reserveBar, 70);
    // 45 m is the sample's own level and 5 min the one added by the helper, so both levels keep
    // their order, depth and time.
    EXPECT_EQ(side.levels[0].depthM, 45);
    EXPECT_EQ(side.levels[1].durationMin, 5);
}

} // namespace ostrakel_tests::equipment_switch_test_cpp
