// The facts of a plan that the certification check reads.
#include "ostrakel/cert/cert_plan_facts.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::cert_plan_facts_test_cpp {

using namespace ostrakel;

namespace {

/// Run times are cumulative: the schedule rows take their durations from them.
PlanStep step(StepKind kind, double minutes, double runtime, double padding = 0,
              bool inVizu = false) {
    return PlanStep(0, kind, 6, 6, minutes, runtime, 0, "Air", 1.0, 6, 0, false, padding,
                    std::nullopt, std::nullopt, std::nullopt, inVizu);
}

// An error text turns the result into a failed one, while its steps and depth stay filled in. That
// allows a test that such values are ignored.
PlanResult result(std::vector<PlanStep> steps, double maxDepthM,
                  std::optional<std::string> error = std::nullopt) {
    return PlanResult("", std::move(steps), 0, 0, 0, 0, 0, maxDepthM, 0, 0, {}, 0, 0, {}, {}, {},
                      {}, {}, std::move(error));
}

// Each cylinder gets its own random id, so two with the same gas are still separate cylinders.
Cylinder cylinder(Gas gas, GasRole role, bool enabled = true) {
    return Cylinder(Uuid::random(), gas, role, 11.1, 200, enabled);
}

PlanInput ocPlan() {
    PlanInput plan = PlanInput::sampleTech();
    plan.vizu = std::nullopt;
    plan.settings.mode = BreathingMode::oc;
    plan.settings.scr.reset();
    // The two cylinders of 50 % oxygen hold the same gas and the pure oxygen is disabled. Counting
    // cylinders, counting gases and skipping disabled ones therefore give different numbers.
    plan.cylinders = {cylinder(Gas(0.21, 0.35), GasRole::bottom),
                      cylinder(Gas(0.50, 0), GasRole::deco), cylinder(Gas(0.50, 0), GasRole::deco),
                      cylinder(Gas(1.0, 0), GasRole::deco, false)};
    for (DiveLevel& level : plan.levels) {
        // The cylinder list was replaced, so the indices of the sample levels may no longer fit.
        // Each level now points at the bottom gas.
        level.cylinderIndex = 0;
    }
    return plan;
}

} // namespace

TEST(CertPlanFacts, OpenCircuit) {
    const PlanInput plan = ocPlan();
    const auto f = CertCheck::facts(plan, nullptr, std::nullopt, std::nullopt);
    EXPECT_FALSE(f.ccr);
    // Three of the four cylinders are enabled. They hold one decompression gas between them,
    // because the two equal cylinders count once.
    EXPECT_EQ(f.ocGases.size(), 3u);
    EXPECT_EQ(f.decoGasCount, 1);
    EXPECT_EQ(f.decoStopMin, 0);
    // The deepest level is worked out from the sample, so the test does not depend on its depths.
    double levels = 0;
    for (const DiveLevel& level : plan.levels) {
        levels = std::max(levels, level.depthM);
    }
    EXPECT_EQ(f.maxDepthM, levels);

    // The failed result claims 200 m and a stop of 10 minutes. The facts must equal those without
    // a result, so neither value may leak through.
    const PlanResult failed = result({step(StepKind::stop, 10, 10)}, 200, "failed");
    EXPECT_EQ(CertCheck::facts(plan, &failed, std::nullopt, std::nullopt), f);

    const PlanResult deeper = result({step(StepKind::stop, 10, 10)}, levels + 5);
    // A result without an error supplies the depth, here 5 m more than the deepest level entered.
    EXPECT_EQ(CertCheck::facts(plan, &deeper, std::nullopt, std::nullopt).maxDepthM, levels + 5);

    PlanInput empty = plan;
    empty.levels.clear();
    EXPECT_EQ(CertCheck::facts(empty, nullptr, std::nullopt, std::nullopt).maxDepthM, 0);

    PlanInput scr = plan;
    scr.settings.scr = ScrSettings{};
    EXPECT_TRUE(CertCheck::facts(scr, nullptr, std::nullopt, std::nullopt).scr);
}

TEST(CertPlanFacts, Rebreather) {
    PlanInput plan = ocPlan();
    plan.settings.mode = BreathingMode::ccr;
    plan.settings.ocConfiguration = EquipmentConfiguration::sidemount;
    // The settings for SCR are present but must not show in the facts while the mode is CCR.
    plan.settings.scr = ScrSettings{};
    plan.rebreather.reset();
    plan.cylinders.push_back(cylinder(Gas(0.21, 0), GasRole::diluent));
    const auto f = CertCheck::facts(plan, nullptr, std::nullopt, std::nullopt);
    EXPECT_TRUE(f.ccr);
    EXPECT_FALSE(f.scr);
    EXPECT_TRUE(f.ocGases.empty());
    // The disabled cylinder is left out, and the four enabled ones divide into two diluents and
    // two bailouts.
    EXPECT_EQ(f.diluents.size(), 2u);
    EXPECT_EQ(f.bailouts.size(), 2u);
    // The deco cylinders are still in the plan, but in this mode they are not counted as
    // decompression gases. The sidemount setting for open circuit is ignored as well.
    EXPECT_EQ(f.decoGasCount, 0);
    EXPECT_FALSE(f.sidemount);
    EXPECT_FALSE(f.ccrUnit);

    Rebreather named;
    named.model = "noSuchModel";
    named.name = "My old JJ";
    // The model is unknown, so the unit is found through the name: "My old JJ" gives "jj",
    // whatever the case of the letters.
    EXPECT_EQ(CertCheck::facts(plan, nullptr, named, std::nullopt).ccrUnit, "jj");
}

TEST(CertPlanFacts, DecoStopMinutes) {
    // A safety stop is not decompression and adds no minutes.
    EXPECT_EQ(CertCheck::decoStopMinutes(result({step(StepKind::safetyStop, 3, 3)}, 20)), 0);
    // Padding is taken off the stop time: 3 minus 4 would be -1, and the result must be 0 instead.
    EXPECT_EQ(CertCheck::decoStopMinutes(result({step(StepKind::stop, 3, 3, 4)}, 20)), 0);
    // The first stop gives 3 minutes and the second 5 - 1 = 4, together 7. The ascent minute
    // between them does not count.
    EXPECT_EQ(
        CertCheck::decoStopMinutes(result({step(StepKind::stop, 3, 3), step(StepKind::ascent, 1, 4),
                                           step(StepKind::stop, 5, 9, 1)},
                                          20)),
        7);
}

TEST(CertPlanFacts, Vizu) {
    PlanInput plan = ocPlan();
    EXPECT_FALSE(CertCheck::vizuFacts(plan, nullptr));
    VizuPlan cave;
    VizuPoint entry;
    entry.id = "ENTRY";
    entry.kind = VizuPointKind::entry;
    VizuPoint squeeze;
    // The point ids and the stages' drop ids differ in case, as in "B" and "b", to show that they
    // are matched regardless of it.
    squeeze.id = "B";
    squeeze.distanceM = 120;
    squeeze.kind = VizuPointKind::restriction;
    cave.points = {entry, squeeze};
    VizuStage atEntry;
    atEntry.dropPointId = "entry";
    VizuStage inside;
    inside.dropPointId = "b";
    VizuStage nowhere;
    nowhere.dropPointId = "zz";
    cave.stages = {atEntry, inside, nowhere};
    cave.dpv = VizuDpv{};
    cave.bailout.swimRmv = 20;
    plan.vizu = cave;

    // The stop is marked as inside, which is what sets the decompression flag checked below.
    const PlanResult decoInside = result({step(StepKind::stop, 3, 3, 0, true)}, 30);
    auto v = CertCheck::vizuFacts(plan, &decoInside);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->penetrationM, 120);
    EXPECT_EQ(v->stages, 3);
    // Three stages are carried but one counts as dropped. The stage at the entry is not left
    // inside, and "zz" matches no point.
    EXPECT_EQ(v->stagesDropped, 1);
    EXPECT_FALSE(v->dpv) << "a restriction without its own flag is no scooter leg";
    EXPECT_TRUE(v->decoInVizu);
    EXPECT_FALSE(v->bailoutExitSac) << "open circuit";

    cave.points[1].dpv = true;
    // The plan holds a copy of the cave, so every later change to the cave has to be assigned
    // again.
    plan.vizu = cave;
    EXPECT_TRUE(CertCheck::vizuFacts(plan, nullptr)->dpv);
    // A flagged point is not enough without the scooter settings. Both are needed for the fact to
    // be true.
    cave.dpv.reset();
    plan.vizu = cave;
    EXPECT_FALSE(CertCheck::vizuFacts(plan, nullptr)->dpv);

    plan.settings.mode = BreathingMode::ccr;
    plan.settings.bailoutSAC = 25;
    v = CertCheck::vizuFacts(plan, nullptr);
    // The swim value of 20 is used for the exit and the plan's bailout value of 25 for
    // decompression. On open circuit the first stayed empty even though 20 was already set.
    EXPECT_EQ(v->bailoutExitSac, 20);
    EXPECT_EQ(v->bailoutDecoSac, 25);
    // Without a result there are no steps to read, so no decompression inside can be reported.
    EXPECT_FALSE(v->decoInVizu);
}

} // namespace ostrakel_tests::cert_plan_facts_test_cpp
