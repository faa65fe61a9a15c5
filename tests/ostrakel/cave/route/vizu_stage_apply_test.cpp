// Applying stage advice: drop points, derived identifiers, stale stages and level pointers.
#include "ostrakel/cave/route/vizu_stage_advisor.hpp"

#include "ostrakel/caveroute/vizu_route.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ostrakel_tests::vizu_stage_apply_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
using namespace ostrakel::VizuStageAdvisor;

namespace {

Proposal proposalAt(double distanceM, std::int64_t index = 0, GasRole role = GasRole::deco) {
    Proposal p;
    p.index = index;
    p.size = {7, 232};
    p.gas = Gas::nitrox(50);
    p.role = role;
    p.distanceM = distanceM;
    p.depthM = 12;
    p.ruleBar = 160;
    p.planBar = 200;
    return p;
}

const VizuPoint* pointAt(const PlanInput& input, double distanceM) {
    for (const VizuPoint& point : input.vizu->points) {
        if (std::abs(point.distanceM - distanceM) < 1e-9) {
            return &point;
        }
    }
    return nullptr;
}

TEST(VizuStageApply, DropPoints) {
    const PlanInput input = ocLine();
    // Within 1e-6 m of a point: that point, nothing inserted.
    PlanInput out = apply(proposalAt(100.0000005), input, false);
    EXPECT_EQ(out.vizu->points.size(), 4u);
    ASSERT_EQ(out.vizu->stages.size(), 1u);
    EXPECT_EQ(out.vizu->stages[0].dropPointId, "P1");
    EXPECT_EQ(out.vizu->stages[0].cylinderId, "00000000-0000-4000-9000-000000005000");
    EXPECT_EQ(out.cylinders.back().volumeL, 7);
    EXPECT_EQ(out.cylinders.back().startPressureBar, 232);

    // Between points: a new point with the millimetres in its identifier and the depth given.
    out = apply(proposalAt(137.5), input, false);
    const VizuPoint* added = pointAt(out, 137.5);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->id, "00000000-0000-4000-a000-000000137500");
    EXPECT_EQ(added->depthM, 12);
    EXPECT_TRUE(added->depthKnown);
    EXPECT_EQ(out.vizu->points[2].id, added->id);

    // Next to a point of unknown depth: depth 0, not known.
    PlanInput unknown = input;
    unknown.vizu.mutate().points[2].depthKnown = false;
    out = apply(proposalAt(137.5), unknown, false);
    added = pointAt(out, 137.5);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->depthM, 0);
    EXPECT_FALSE(added->depthKnown);

    // Before a restriction without a scooter setting: the new leg stays off the scooter;
    // the leg settings come from the next point.
    PlanInput restricted = input;
    auto& next = restricted.vizu.mutate().points[2];
    next.kind = VizuPointKind::restriction;
    next.inFactor = 1.5;
    next.speedMpm = 8;
    out = apply(proposalAt(137.5), restricted, false);
    added = pointAt(out, 137.5);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->dpv, false);
    EXPECT_EQ(added->inFactor, 1.5);
    EXPECT_EQ(added->speedMpm, 8);

    // Beyond the last point: appended with plain leg settings and unknown depth.
    out = apply(proposalAt(350), input, false);
    ASSERT_EQ(out.vizu->points.size(), 5u);
    EXPECT_EQ(out.vizu->points.back().distanceM, 350);
    EXPECT_EQ(out.vizu->points.back().inFactor, 1);
    EXPECT_FALSE(out.vizu->points.back().speedMpm);
    EXPECT_FALSE(out.vizu->points.back().depthKnown);

    // A distance that cannot name a point leaves the plan alone.
    EXPECT_EQ(apply(proposalAt(std::numeric_limits<double>::infinity()), input, false), input);
    EXPECT_EQ(apply(proposalAt(std::nan("")), input, false), input);
}

TEST(VizuStageApply, DerivedIdentifiersNeverCollide) {
    PlanInput input = ocLine();
    // A point elsewhere already carries the identifier of a drop at 137.5 m.
    input.vizu.mutate().points[1].id = "00000000-0000-4000-A000-000000137500";
    const PlanInput out = apply(proposalAt(137.5), input, false);
    const VizuPoint* added = pointAt(out, 137.5);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->id, "00000000-0000-4000-a000-000000137501");
    EXPECT_EQ(out.vizu->validationError(), std::nullopt);

    PlanInput taken = ocLine();
    for (const char* id :
         {"00000000-0000-4000-9000-000000005002", "00000000-0000-4000-9000-000000005102"}) {
        taken.cylinders.emplace_back(*Uuid::parse(id), Gas::air, GasRole::bottom, 7, 200, true);
    }
    EXPECT_EQ(newCylinderId(taken, 2), *Uuid::parse("00000000-0000-4000-9000-000000005202"));
    EXPECT_EQ(newCylinderId(taken, 1), *Uuid::parse("00000000-0000-4000-9000-000000005001"));

    // The same advice on the same plan gives the same plan.
    StageAdvice advice;
    advice.proposals = {proposalAt(137.5, 0), proposalAt(250, 1)};
    EXPECT_EQ(applyAll(advice, input), applyAll(advice, input));
}

TEST(VizuStageApply, ReplaceOrKeepExisting) {
    PlanInput input = ocLineWithStage(); // cylinder 1 dropped at P1
    Proposal p = proposalAt(200);
    p.replacesCylinderId = fixedId(1).text();
    p.carrierId = "buddy";
    PlanInput out = apply(p, input, false);
    EXPECT_EQ(out.cylinders.size(), input.cylinders.size());
    EXPECT_EQ(out.cylinders[1].gas, Gas::nitrox(50));
    EXPECT_EQ(out.cylinders[1].volumeL, 7);
    ASSERT_EQ(out.vizu->stages.size(), 1u);
    EXPECT_EQ(out.vizu->stages[0].dropPointId, "P2");
    EXPECT_EQ(out.vizu->stages[0].carrierId, "buddy");
    // Keeping existing stages always adds a cylinder.
    out = apply(p, input, true);
    EXPECT_EQ(out.cylinders.size(), input.cylinders.size() + 1);
    EXPECT_EQ(out.vizu->stages.size(), 2u);
    // Stages stay in drop order.
    EXPECT_EQ(out.vizu->stages[0].dropPointId, "P1");
    EXPECT_EQ(out.vizu->stages[1].dropPointId, "P2");
}

TEST(VizuStageApply, ApplyAllRemovesStaleStagesOfItsFamily) {
    PlanInput input = ocLine();
    input.cylinders.push_back(cylinderOf(1, GasRole::bottom, Gas::air, 7, 200));
    input.cylinders.push_back(cylinderOf(2, GasRole::bailout, Gas::air, 7, 200));
    input.cylinders.push_back(cylinderOf(3, GasRole::deco, Gas::nitrox(50), 7, 200));
    input.vizu.mutate().stages = {stageOn(3, "P0"), stageOn(1, "P1"), stageOn(2, "P2")};
    const auto ids = [](const PlanInput& plan) {
        std::vector<std::string> out;
        for (const VizuStage& s : plan.vizu->stages) {
            out.push_back(s.cylinderId);
        }
        return out;
    };

    // An empty advice clears every stage dropped beyond the entry, and their cylinders.
    PlanInput out = applyAll(StageAdvice{}, input);
    EXPECT_EQ(ids(out), std::vector<std::string>{fixedId(3).text()});
    EXPECT_EQ(out.cylinders.size(), 2u);

    // An open-circuit advice keeps the bailout stage; a bailout advice keeps the other one.
    StageAdvice oc;
    oc.proposals = {proposalAt(250, 0, GasRole::deco)};
    out = applyAll(oc, input);
    EXPECT_EQ(ids(out), (std::vector<std::string>{fixedId(3).text(), fixedId(2).text(),
                                                  "00000000-0000-4000-9000-000000005000"}));
    StageAdvice bailout;
    bailout.proposals = {proposalAt(250, 0, GasRole::bailout)};
    out = applyAll(bailout, input);
    EXPECT_EQ(ids(out), (std::vector<std::string>{fixedId(3).text(), fixedId(1).text(),
                                                  "00000000-0000-4000-9000-000000005000"}));

    // A proposal whose cylinder to take over has gone keeps the stage it adds.
    StageAdvice dangling;
    dangling.proposals = {proposalAt(250, 0, GasRole::deco)};
    dangling.proposals[0].replacesCylinderId = "00000000-0000-4000-8000-0000000000ff";
    out = applyAll(dangling, input);
    EXPECT_EQ(ids(out), (std::vector<std::string>{fixedId(3).text(), fixedId(2).text(),
                                                  "00000000-0000-4000-9000-000000005000"}));

    // One stage per diver of a pair: applying turns sharing one stage off.
    EXPECT_TRUE(input.vizu->outOfGas.oneStageForTwo);
    oc.twoStagesForPair = true;
    EXPECT_FALSE(applyAll(oc, input).vizu->outOfGas.oneStageForTwo);
}

TEST(VizuStageApply, RemoveStagesAndReindexLevels) {
    PlanInput input = ocLineWithStage();
    // A second stage entry on the same cylinder.
    input.vizu.mutate().stages.push_back(stageOn(1, "P2"));
    PlanInput out = removeStages(input, {0, 1});
    EXPECT_TRUE(out.vizu->stages.empty());
    ASSERT_EQ(out.cylinders.size(), 2u);
    EXPECT_EQ(out.cylinders[1].id, fixedId(2));
    EXPECT_EQ(removeStages(input, {}), input);

    // Levels follow their cylinder; a level whose cylinder went points at cylinder 0.
    PlanInput before = ocLineWithStage();
    before.levels = {DiveLevel(fixedId(0x10), 20, 5, 1), DiveLevel(fixedId(0x11), 20, 5, 2),
                     DiveLevel(fixedId(0x12), 20, 5, 9)};
    PlanInput after = before;
    after.cylinders.erase(after.cylinders.begin() + 1);
    const PlanInput re = reindex(before, after);
    EXPECT_EQ(re.levels[0].cylinderIndex, 0);
    EXPECT_EQ(re.levels[1].cylinderIndex, 1);
    EXPECT_EQ(re.levels[2].cylinderIndex, 0);
}

TEST(VizuStageApply, SortStagesByDrop) {
    const VizuPlan cave = lineOf({{0, 5}, {100, 10}, {200, 15}});
    const std::vector<VizuStage> stages = {stageOn(1, "p2"), stageOn(2, std::nullopt),
                                           stageOn(3, "P1"), stageOn(4, "gone"), stageOn(5, "P1")};
    const auto sorted = sortStages(stages, cave.points);
    std::vector<std::string> order;
    for (const auto& s : sorted) {
        order.push_back(s.cylinderId);
    }
    EXPECT_EQ(order,
              (std::vector<std::string>{fixedId(3).text(), fixedId(5).text(), fixedId(1).text(),
                                        fixedId(2).text(), fixedId(4).text()}));
}

} // namespace

} // namespace ostrakel_tests::vizu_stage_apply_test_cpp
