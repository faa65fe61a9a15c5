// Carrying an accepted gas set into plans.
#include "ostrakel/deco/gas_proposal.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/scr_settings.hpp"
#include "tests/ostrakel/deco/planner_test_support.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::gas_proposal_apply_test_cpp {

using namespace ostrakel;
using namespace planner_test;

// These tests check how an accepted gas set moves into a plan, either merged into the current plan
// or turned into a new one. Merging takes the cylinders and the gas set's own settings from the
// proposal, keeps the current plan's identity, profile and other settings, and points the levels
// at the proposal's main cylinder. It returns nothing when the two cannot be combined. Making a
// new plan keeps the proposal's cylinders and levels but gives it a fresh id and a bounded name.
TEST(GasSetApply, ToCurrentPlanKeepsTheProfile) {
    // The two levels breathe different cylinders on purpose: after the merge both must point to
    // the proposal's main cylinder, because the old indices refer to a cylinder list that has been
    // replaced.
    auto current =
        plan({cylinder(Gas::air, GasRole::bottom), cylinder(Gas(0.32, 0), GasRole::bottom)},
             {level(30, 20, 0), level(20, 10, 1)});
    current.name = "Wreck";
    current.settings.reserveBar = 70;
    auto proposal = PlanInput::sampleTech();
    proposal.settings.gasSetAgency = "gue";
    proposal.settings.gasSetProgram = "gue.tech1";
    proposal.settings.gasSetProposed = true;
    proposal.settings.gasSetAccepted = GasSetAcceptance("agency");

    const auto merged = GasProposal::toCurrentPlan(proposal, current);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->id, current.id);
    EXPECT_EQ(merged->name, "Wreck");
    EXPECT_EQ(merged->cylinders, proposal.cylinders);
    ASSERT_EQ(merged->levels.size(), 2u);
    EXPECT_EQ(merged->levels[0].depthM, 30);
    EXPECT_EQ(merged->levels[0].cylinderIndex, 0);
    EXPECT_EQ(merged->levels[1].cylinderIndex, 0);
    EXPECT_EQ(merged->settings.reserveBar, 70) << "other settings stay the current plan's";
    EXPECT_EQ(merged->settings.gasSetAgency, "gue");
    EXPECT_EQ(merged->settings.gasSetAccepted, proposal.settings.gasSetAccepted);
    // The acceptance travels with the set but the proposal mark does not: a set merged into a plan
    // no longer counts as merely proposed.
    EXPECT_FALSE(merged->settings.gasSetProposed);
    EXPECT_EQ(merged->equipmentChoice, "own");
    // An explicit choice in the current plan survives the merge; the check above shows "own" where
    // the test set none.
    current.equipmentChoice = "typical";
    EXPECT_EQ(GasProposal::toCurrentPlan(proposal, current)->equipmentChoice, "typical");
}

// Two reasons for returning nothing: the current plan has a cave part, or the proposal brings no
// cylinders to breathe from.
TEST(GasSetApply, ToCurrentPlanRefusals) {
    auto cave = PlanInput::sampleTech();
    cave.vizu = VizuPlan{};
    EXPECT_FALSE(GasProposal::toCurrentPlan(PlanInput::sampleTech(), cave));
    auto empty = PlanInput::sampleTech();
    empty.cylinders.clear();
    EXPECT_FALSE(GasProposal::toCurrentPlan(empty, PlanInput::sampleTech()));
}

// The main cylinder is the one the proposal's level points to if that index exists, otherwise the
// first with the bottom role, otherwise index 0. The three checks walk through these cases.
TEST(GasSetApply, MainCylinderOfTheProposal) {
    const auto current = PlanInput::sampleTech();
    auto proposal = PlanInput::sampleTech();
    proposal.cylinders = {cylinder(Gas(0.5, 0), GasRole::deco),
                          cylinder(Gas(0.18, 0.45), GasRole::bottom)};
    proposal.levels = {level(45, 20, 7)}; // points past the cylinders
    // Index 7 is out of range for two cylinders, so the role decides. The bottom gas stands
    // second, which tells this result apart from a plain fallback to 0.
    EXPECT_EQ(GasProposal::toCurrentPlan(proposal, current)->levels[0].cylinderIndex, 1);
    proposal.cylinders[1].role = GasRole::deco;
    EXPECT_EQ(GasProposal::toCurrentPlan(proposal, current)->levels[0].cylinderIndex, 0);
    // A valid index wins over the role: cylinder 1 is chosen although both cylinders are now deco
    // gases.
    proposal.levels = {level(45, 20, 1)};
    EXPECT_EQ(GasProposal::toCurrentPlan(proposal, current)->levels[0].cylinderIndex, 1);
}

TEST(GasSetApply, RebreatherSetpoints) {
    auto oc = PlanInput::sampleTech();
    oc.settings.bottomSetpoint = 0.9;
    // An open-circuit plan may carry semi-closed settings. They must be gone once the merged plan
    // becomes a closed-circuit one.
    oc.settings.scr = ScrSettings{};
    auto proposal = PlanInput::sampleCCR();
    proposal.settings.bottomSetpoint = 1.3;
    proposal.settings.ccrO2CylinderL = 2;
    const auto fromOc = GasProposal::toCurrentPlan(proposal, oc);
    ASSERT_TRUE(fromOc);
    EXPECT_EQ(fromOc->settings.mode, BreathingMode::ccr);
    // The old 0.9 was stored while the plan was open circuit, so the proposal's 1.3 replaces it.
    EXPECT_EQ(fromOc->settings.bottomSetpoint, 1.3);
    EXPECT_FALSE(fromOc->settings.scr);
    EXPECT_EQ(fromOc->settings.ccrO2CylinderL, 2);

    auto ccr = PlanInput::sampleCCR();
    ccr.settings.bottomSetpoint = 1.1;
    // A current plan that is already a rebreather plan keeps the diver's own setpoint, 1.1 here,
    // instead of the proposal's 1.3.
    EXPECT_EQ(GasProposal::toCurrentPlan(proposal, ccr)->settings.bottomSetpoint, 1.1);
}

// Each call must give a new id, different from the proposal's as well, so that the new plan cannot
// overwrite another one stored under the same id.
TEST(GasSetApply, ToPlannerMakesANewPlan) {
    auto proposal = PlanInput::sampleTech();
    proposal.settings.gasSetProposed = true;
    const std::string longName(100, 'x');
    const auto a = GasProposal::toPlanner(proposal, longName);
    const auto b = GasProposal::toPlanner(proposal, "");
    // The name is cut to 80 characters: 100 go in and 80 come out. An empty name stays empty and
    // is not replaced by a default.
    EXPECT_EQ(a.name, std::string(80, 'x'));
    EXPECT_EQ(b.name, "");
    EXPECT_NE(a.id, b.id);
    EXPECT_NE(a.id, proposal.id);
    EXPECT_FALSE(a.settings.gasSetProposed);
    EXPECT_FALSE(a.androidRecord);
    EXPECT_EQ(a.cylinders, proposal.cylinders);
    EXPECT_EQ(a.levels, proposal.levels);
    // A name below the limit passes through unchanged, including letters that take more than one
    // byte in UTF-8.
    EXPECT_EQ(GasProposal::toPlanner(proposal, "Ölrückführung über 80 Zeichen").name,
              "Ölrückführung über 80 Zeichen");
}

} // namespace ostrakel_tests::gas_proposal_apply_test_cpp
