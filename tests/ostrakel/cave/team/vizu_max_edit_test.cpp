// Edits of the dive team, scooter, bailout mode, scrubber, legs and slate options.
#include "ostrakel/cave/team/vizu_max_edit.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "tests/ostrakel/cave/team/vizu_max_test_support.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ostrakel::tests::vizu_max_edit_test_cpp {
namespace {

using namespace testing;

// Checks edits to a cave plan: each test passes a small hand-built plan to an edit and inspects
// the plan that comes back. Most edits are compared with the input or read back field by field,
// including out-of-range and absent arguments. This helper reads the team back as names in stored
// order, with an absent team giving an empty list; it needs a plan with cave data.
std::vector<std::string> namesOf(const PlanInput& input) {
    std::vector<std::string> names;
    for (const auto& d : input.vizu->team.value_or(std::vector<VizuDiver>{})) {
        names.push_back(d.name);
    }
    return names;
}

// Comparing the whole input shows that no edit creates a cave plan just to have somewhere to store
// its value.
TEST(VizuMaxEdit, WithoutCavePlanNothingChanges) {
    PlanInput input = flatLine();
    input.vizu = std::nullopt;
    EXPECT_EQ(VizuMaxEdit::addDiver(input), input);
    EXPECT_EQ(VizuMaxEdit::setDpv(input, true), input);
    EXPECT_EQ(VizuMaxEdit::setScrubber(input, 100), input);
}

// A new diver gets the first free letter and goes to the end: with A and C present the new one is
// B, stored third.
TEST(VizuMaxEdit, TeamSizeAndNames) {
    PlanInput input = flatLine();
    EXPECT_EQ(namesOf(VizuMaxEdit::addDiver(input)), (std::vector<std::string>{"A"}));
    input.vizu.mutate().team = std::vector<VizuDiver>{diverOf("A", 20, {}), diverOf("C", 20, {})};
    EXPECT_EQ(namesOf(VizuMaxEdit::addDiver(input)), (std::vector<std::string>{"A", "C", "B"}));
    input.vizu.mutate().team = std::vector<VizuDiver>(4, diverOf("A", 20, {}));
    EXPECT_EQ(VizuMaxEdit::addDiver(input), input) << "a full team stays as it is";

    // The limit of four also holds for a whole team handed in: of six divers, four are kept.
    const auto six = VizuMaxEdit::setTeam(input, std::vector<VizuDiver>(6, diverOf("X", 20, {})));
    EXPECT_EQ(six.vizu->team->size(), 4u);
    // An empty list is stored as no team at all, the same as passing nothing, so a team that is
    // present has at least one diver.
    EXPECT_FALSE(VizuMaxEdit::setTeam(input, std::vector<VizuDiver>{}).vizu->team);
    EXPECT_FALSE(VizuMaxEdit::setTeam(input, std::nullopt).vizu->team);
}

// Divers are removed by id. Taking out the last one clears the team instead of leaving an empty
// list, and an unknown id leaves the team alone.
TEST(VizuMaxEdit, RemovingDivers) {
    PlanInput input = flatLine();
    const VizuDiver only = diverOf("A", 20, {});
    input.vizu.mutate().team = std::vector<VizuDiver>{only};
    EXPECT_FALSE(VizuMaxEdit::removeDiver(input, only.id).vizu->team);
    const auto kept = VizuMaxEdit::removeDiver(input, "no such diver");
    ASSERT_TRUE(kept.vizu->team);
    EXPECT_EQ(*kept.vizu->team, std::vector<VizuDiver>{only});
}

TEST(VizuMaxEdit, ScooterSwitch) {
    PlanInput input = flatLine();
    PlanInput on = VizuMaxEdit::setDpv(input, true);
    ASSERT_TRUE(on.vizu->dpv);
    EXPECT_EQ(*on.vizu->dpv, VizuDpv{});
    // 60 differs from the default of 45, so switching on twice would show a reset. Switching off
    // does drop the settings, which is why the last check finds 45 again.
    on.vizu.mutate().dpv->speedMpm = 60;
    EXPECT_DOUBLE_EQ(VizuMaxEdit::setDpv(on, true).vizu->dpv->speedMpm, 60);
    const PlanInput off = VizuMaxEdit::setDpv(on, false);
    EXPECT_FALSE(off.vizu->dpv);
    EXPECT_DOUBLE_EQ(VizuMaxEdit::setDpv(off, true).vizu->dpv->speedMpm, 45);
}

TEST(VizuMaxEdit, BailoutModeSetsTheTeamFlag) {
    const PlanInput input = ccrLine();
    struct Case {
        VizuBailoutMode mode;
        bool team;
    } cases[] = {{VizuBailoutMode::team, true},
                 {VizuBailoutMode::hybrid, false},
                 {VizuBailoutMode::self, false}};
    for (const auto& c : cases) {
        const auto out = VizuMaxEdit::setBailoutMode(input, c.mode);
        EXPECT_EQ(out.vizu->bailout.mode, c.mode);
        EXPECT_EQ(out.vizu->bailout.team, c.team);
    }
}

TEST(VizuMaxEdit, SlateLegAndScrubber) {
    PlanInput input = flatLine();
    // An absent argument means "leave as it is": the format stays at a5 here, and the second call
    // keeps the stored false while changing only the format.
    const auto slate = VizuMaxEdit::setSlate(input, std::nullopt, false);
    ASSERT_TRUE(slate.vizu->slate);
    EXPECT_EQ(slate.vizu->slate->format, VizuSlateFormat::a5);
    EXPECT_FALSE(slate.vizu->slate->emergency);
    EXPECT_EQ(VizuMaxEdit::setSlate(slate, VizuSlateFormat::bigFont, std::nullopt).vizu->slate,
              (VizuSlateOptions{VizuSlateFormat::bigFont, false}));

    const auto leg = VizuMaxEdit::setLeg(input, 1, 12.0, false);
    EXPECT_EQ(leg.vizu->points[1].speedMpm, 12.0);
    EXPECT_EQ(leg.vizu->points[1].dpv, false);
    // A leg is addressed by the point it ends at, so with three points only 1 and 2 are legs. The
    // entry, an index past the end and a negative one change nothing.
    for (const std::int64_t index : {std::int64_t{0}, std::int64_t{3}, std::int64_t{-1}}) {
        EXPECT_EQ(VizuMaxEdit::setLeg(input, index, 12.0, true).vizu->points, input.vizu->points)
            << index;
    }

    // Minutes are held within 10 to 1000, and a NaN ends at the lower bound instead of being
    // stored.
    struct Case {
        double minutes;
        double stored;
    } cases[] = {{5, 10}, {2000, 1000}, {240, 240}, {std::numeric_limits<double>::quiet_NaN(), 10}};
    for (const auto& c : cases) {
        const auto out = VizuMaxEdit::setScrubber(input, c.minutes);
        ASSERT_TRUE(out.vizu->ccr);
        EXPECT_DOUBLE_EQ(out.vizu->ccr->scrubberMin, c.stored) << c.minutes;
        EXPECT_DOUBLE_EQ(out.vizu->ccr->o2Share, 1.0 / 3.0);
    }
    // Limits already present are edited in place: only the minutes change, and the share of 0.5
    // survives.
    PlanInput withLimits = input;
    withLimits.vizu.mutate().ccr = VizuCcrLimits{.scrubberShare = 0.5};
    EXPECT_DOUBLE_EQ(VizuMaxEdit::setScrubber(withLimits, 200).vizu->ccr->scrubberShare, 0.5);
}

TEST(VizuMaxEdit, SelfDiverFromThePlan) {
    PlanInput input = flatLine();
    input.cylinders.push_back(cylinderOf(1, GasRole::bottom, Gas::nitrox(32), 11.1, 200));
    input.cylinders.push_back(cylinderOf(2, GasRole::bottom, Gas::air, 11.1, 210));
    input.cylinders.push_back(cylinderOf(3, GasRole::bottom, Gas::air, 7, 200));
    input.cylinders[3].enabled = false;
    // Stage 1 is left at the entry, stage 2 dropped at P1.
    input.vizu.mutate().stages = {stageOn(1, "P0"), stageOn(2, "P1")};
    input.vizu.mutate().dpv = VizuDpv{.burnMin = 120};
    struct Case {
        double sac;
        double expected;
    } cases[] = {{80, 60}, {3, 5}, {22, 22}};
    // The gas rate is held within 5 to 60, so 80 becomes 60 and 3 becomes 5, while 22 passes
    // unchanged. The 50-character name is cut to 40.
    for (const auto& c : cases) {
        input.settings.sacBottom = c.sac;
        const VizuDiver d = VizuMaxEdit::selfDiver(input, std::string(50, 'x'));
        EXPECT_DOUBLE_EQ(d.sacLpm, c.expected);
        EXPECT_EQ(d.name.size(), 40u);
        EXPECT_EQ(d.id.size(), 36u);
        // Of four cylinders two remain: the back gas, and the stage dropped at P1 with its 210
        // bar. The one left at the entry and the disabled one are not taken over.
        ASSERT_EQ(d.cylinders.size(), 2u);
        EXPECT_FALSE(d.cylinders[0].stage);
        EXPECT_DOUBLE_EQ(d.cylinders[0].volumeL, 12);
        EXPECT_TRUE(d.cylinders[1].stage);
        EXPECT_DOUBLE_EQ(d.cylinders[1].startBar, 210);
        EXPECT_EQ(d.dpvBurnMin, 120.0);
        EXPECT_FALSE(d.scrubberMin);
    }
    const VizuDiver ccr = VizuMaxEdit::selfDiver(ccrLine(), "R");
    EXPECT_EQ(ccr.mode, BreathingMode::ccr);
    EXPECT_EQ(ccr.scrubberMin, 180.0);
    EXPECT_EQ(ccr.cylinders.size(), 2u) << "the two bailout cylinders";
}

} // namespace
} // namespace ostrakel::tests::vizu_max_edit_test_cpp
