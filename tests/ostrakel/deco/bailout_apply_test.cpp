// Writing the proposals of a bailout advice into a plan.
#include "ostrakel/deco/bailout_advisor.hpp"

#include "tests/ostrakel/deco/planner_test_support.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::bailout_apply_test_cpp {

using namespace ostrakel;
using namespace planner_test;

namespace {

// The braces fill Proposal by position, so the values must follow the order of its fields. Role,
// gas, volume and the id to replace are what the tests vary; the rest are fixed fillers that keep
// the calls short.
BailoutAdvice::Proposal proposal(GasRole role, Gas gas, double volume,
                                 std::optional<Uuid> replaces = std::nullopt) {
    return BailoutAdvice::Proposal{role, gas, volume, 200, 0, replaces, std::nullopt,
                                   40,   1.0, 30,     5,   0, false};
}

// The given list lands in the slot whose proposals applyAll writes into the plan. The bottom
// proposal with 12 litres of air is a filler in another slot: ApplyAllInOrder expects an unchanged
// plan for an empty list, so it must not be applied. The items list starts empty and can be set
// afterwards.
BailoutAdvice adviceWith(std::vector<BailoutAdvice::Proposal> missing) {
    return BailoutAdvice{40,      0,  {},           0, {}, proposal(GasRole::bottom, Gas::air, 12),
                         missing, {}, std::nullopt, {}};
}

} // namespace

TEST(BailoutApply, StagesAreAppendedEveryTime) {
    const auto p = plan({cylinder(Gas::air, GasRole::bottom)}, {level(30, 20)});
    const auto deco = proposal(GasRole::deco, Gas(0.5, 0), 7);
    // The inner result is the input of the outer call, so the same stage is added twice: 1 carried
    // + 2 = 3 cylinders, each stage with an id of its own.
    const auto twice = BailoutAdvisor::apply(deco, BailoutAdvisor::apply(deco, p));
    ASSERT_EQ(twice.cylinders.size(), 3u);
    EXPECT_NE(twice.cylinders[1].id, twice.cylinders[2].id);
    EXPECT_EQ(twice.cylinders[2].gas, Gas(0.5, 0));
    // Appending a stage leaves the cylinder indexes of the levels as they were.
    EXPECT_EQ(twice.levels, p.levels);
    // A stage never replaces, whatever it names.
    const auto named = proposal(GasRole::bailout, Gas(0.5, 0), 7, p.cylinders[0].id);
    EXPECT_EQ(BailoutAdvisor::apply(named, p).cylinders.size(), 2u);
}

TEST(BailoutApply, MainProposalsFindTheirTarget) {
    // The bottom cylinder sits at index 1 behind a deco cylinder, so code that simply took the
    // first cylinder would fail below.
    auto p = plan({cylinder(Gas(0.32, 0), GasRole::deco), cylinder(Gas::air, GasRole::bottom),
                   cylinder(Gas(0.5, 0), GasRole::deco)},
                  {level(30, 20, 2), level(20, 10, 0)});
    // Marks for the in-place change: 232 bar and 1.4 must survive it, while the disabled state
    // must not.
    p.cylinders[1].workingPressureBar = 232;
    p.cylinders[1].switchPpO2 = 1.4;
    p.cylinders[1].enabled = false;

    // A bottom proposal for a named cylinder changes it in place and leaves the levels.
    const auto bottom =
        BailoutAdvisor::apply(proposal(GasRole::bottom, Gas(0.21, 0.35), 24, p.cylinders[1].id), p);
    ASSERT_EQ(bottom.cylinders.size(), 3u);
    const auto& changed = bottom.cylinders[1];
    EXPECT_EQ(changed.id, p.cylinders[1].id);
    EXPECT_EQ(changed.gas, Gas(0.21, 0.35));
    EXPECT_EQ(changed.volumeL, 24);
    EXPECT_TRUE(changed.enabled);
    EXPECT_EQ(changed.workingPressureBar, 232);
    EXPECT_EQ(changed.switchPpO2, 1.4);
    EXPECT_EQ(bottom.levels, p.levels);

    // A bottom proposal whose cylinder is gone is appended and breathed on every level.
    const auto appended =
        BailoutAdvisor::apply(proposal(GasRole::bottom, Gas(0.21, 0.35), 24, Uuid::random()), p);
    // The random id matches no carried cylinder, so 3 + 1 = 4, and the new one at index 3 is what
    // the levels must point to.
    ASSERT_EQ(appended.cylinders.size(), 4u);
    for (const auto& l : appended.levels) {
        EXPECT_EQ(l.cylinderIndex, 3);
    }

    // A diluent without a named target takes the first bottom or diluent cylinder.
    const auto diluent =
        BailoutAdvisor::apply(proposal(GasRole::diluent, Gas(0.18, 0.45), 3, Uuid::random()), p);
    // Still 3, since nothing is appended: the deco cylinder at index 0 is passed over and the one
    // at index 1 turns from bottom to diluent under its old id.
    ASSERT_EQ(diluent.cylinders.size(), 3u);
    EXPECT_EQ(diluent.cylinders[1].role, GasRole::diluent);
    EXPECT_EQ(diluent.cylinders[1].id, p.cylinders[1].id);
    // Unlike the in-place bottom change, this fallback also moves the levels to the cylinder it
    // took.
    for (const auto& l : diluent.levels) {
        EXPECT_EQ(l.cylinderIndex, 1);
    }
}

TEST(BailoutApply, ApplyAllInOrder) {
    const auto p = plan({cylinder(Gas(0.18, 0.45), GasRole::diluent, 3)}, {level(60, 20)});
    EXPECT_EQ(BailoutAdvisor::applyAll(adviceWith({}), p), p);
    const auto all = BailoutAdvisor::applyAll(
        adviceWith({proposal(GasRole::diluent, Gas(0.15, 0.55), 3, p.cylinders[0].id),
                    proposal(GasRole::bailout, Gas(0.21, 0.35), 11.1),
                    proposal(GasRole::bailout, Gas(0.5, 0), 5.5)}),
        p);
    // The diluent is changed in place and the two bailouts are appended in list order: 1 + 2 = 3,
    // with the 5.5 litre one last.
    ASSERT_EQ(all.cylinders.size(), 3u);
    EXPECT_EQ(all.cylinders[0].id, p.cylinders[0].id) << "the own cylinder keeps its identity";
    EXPECT_EQ(all.cylinders[0].gas, Gas(0.15, 0.55));
    EXPECT_EQ(all.cylinders[2].volumeL, 5.5);
}

TEST(BailoutApply, ApplyAllReplacesTheStageSet) {
    // Carried: a 21/35 the advice found unsuitable at 80 m and a nitrox 50 it sizes.
    const auto p = plan({cylinder(Gas(0.10, 0.70), GasRole::diluent, 3),
                         cylinder(Gas(0.21, 0.35), GasRole::bailout, 11.1),
                         cylinder(Gas(0.5, 0), GasRole::bailout, 7)},
                        {level(80, 20)});
    // The proposed 10/70 is the same mix as the carried diluent, yet it has to arrive as a
    // separate bailout cylinder.
    auto advice = adviceWith({proposal(GasRole::bailout, Gas(0.10, 0.70), 12)});
    const auto item = [](Gas gas) {
        return BailoutAdvice::Item{gas, "", 0, 1000, 1500, 12, 100, 0, 1};
    };
    // The items decide which carried stages stay. Nitrox 50 is listed and kept; 21/35 is neither
    // listed nor proposed and is dropped.
    advice.items = {item(Gas(0.10, 0.70)), item(Gas(0.5, 0))};
    const auto applied = BailoutAdvisor::applyAll(advice, p);
    // 3 carried, less the 21/35, plus the proposed 10/70 make 3 again. The nitrox 50 moves up from
    // index 2 to 1.
    ASSERT_EQ(applied.cylinders.size(), 3u);
    EXPECT_EQ(applied.cylinders[0].id, p.cylinders[0].id);
    EXPECT_EQ(applied.cylinders[1].id, p.cylinders[2].id) << "the sized nitrox 50 stays";
    EXPECT_EQ(applied.cylinders[2].gas, Gas(0.10, 0.70));
    for (const auto& c : applied.cylinders) {
        EXPECT_FALSE(BailoutAdvisor::sameMix(c.gas, Gas(0.21, 0.35))) << "no unsuitable gas kept";
    }
    // Dropping a cylinder shifts the ones behind it, so the level has to be seen still pointing to
    // the diluent.
    EXPECT_EQ(applied.levels.front().cylinderIndex, 0);
}

} // namespace ostrakel_tests::bailout_apply_test_cpp
