// Rebreather bailout stage advice: template cylinder, the chain of stages, carriers and caps.
#include "ostrakel/cave/route/vizu_stage_advisor.hpp"

#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/deco/vizu_ccr_checks.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_stage_advisor_ccr_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
using namespace ostrakel::VizuStageAdvisor;

namespace {

/// A long rebreather line with one small air bailout: many bailout stages are needed.
PlanInput longCcr() {
    PlanInput input = ccrLine(3, 1);
    VizuPlan& cave = input.vizu.mutate();
    // Only the points come from lineOf; the other settings of the rebreather plan stay. The target
    // is the last point, at 600 m.
    cave.points = lineOf({{0, 5}, {200, 20}, {400, 20}, {600, 20}}).points;
    cave.lineMarkStepM = 10;
    // Limits the chain by team size: two divers can carry four stages, three can carry six.
    cave.maxStagesPerDiver = 2;
    // The air bailout stays at index 1, where the tests below reach it to change its volume or to
    // put another cylinder in front of it.
    input.cylinders.pop_back();
    return input;
}

// The ids run "a", "b", "c" and so on, so a carrierId names exactly one member. The letters hold
// for up to 26 members.
std::vector<TeamMember> teamOf(int count) {
    std::vector<TeamMember> team;
    for (int i = 0; i < count; ++i) {
        team.push_back(TeamMember{.id = std::string(1, static_cast<char>('a' + i)),
                                  .cylinders = {{Gas::air, 3, 200, false}}});
    }
    return team;
}

// Checks what holds for every bailout chain, capped or not. The ASSERT lines leave only this
// helper, so a caller that indexes the proposals needs its own check first.
void expectChain(const StageAdvice& advice, const char* name) {
    ASSERT_FALSE(advice.error) << name;
    // There is one gain more than proposals: gains[0] is the state before any stage and gains[k +
    // 1] the state after proposal k. The loop relies on this when it indexes.
    ASSERT_EQ(advice.gains.size(), advice.proposals.size() + 1) << name;
    EXPECT_EQ(advice.gains[0].count, 0) << name;
    EXPECT_FALSE(advice.gains[0].dropM) << name;
    for (std::size_t k = 0; k < advice.proposals.size(); ++k) {
        const Proposal& p = advice.proposals[k];
        const Gain& g = advice.gains[k + 1];
        EXPECT_EQ(p.index, static_cast<std::int64_t>(k)) << name;
        EXPECT_EQ(p.role, GasRole::bailout) << name;
        // A bailout stage is planned at its full fill pressure, with no share held back by a rule.
        EXPECT_EQ(p.ruleBar, p.size.fillBar) << name;
        EXPECT_EQ(p.planBar, p.size.fillBar) << name;
        EXPECT_EQ(g.count, static_cast<std::int64_t>(k) + 1) << name;
        EXPECT_EQ(g.dropM, p.distanceM) << name;
        // Each stage must extend the range by at least 5 m unless it reaches the target: after 200
        // m the next has to give 205 m or more.
        EXPECT_TRUE(g.reachesTarget || g.rangeM >= advice.gains[k].rangeM + 5) << name;
    }
    EXPECT_FALSE(advice.fixedReachM) << name;
    // A capped chain leaves this empty too; the count of stages needed appears only in its note.
    EXPECT_FALSE(advice.needed) << name;
    EXPECT_FALSE(advice.twoStagesForPair) << name;
}

TEST(VizuStageAdvisorCcr, TemplateCylinder) {
    PlanInput none = ccrLine();
    // Keeps the first cylinder only, so there is no bailout cylinder to copy and the advice ends
    // in an error.
    none.cylinders.erase(none.cylinders.begin() + 1, none.cylinders.end());
    EXPECT_EQ(advise(none).error, I18n::text(TextId{323}));

    // Too rich for the deepest point (1.78 bar against 1.7): passed over for the air bailout behind
    // it.
    PlanInput rich = longCcr();
    rich.cylinders.insert(rich.cylinders.begin() + 1,
                          cylinderOf(5, GasRole::bailout, Gas::nitrox(60), 40, 200));
    // The insertion moved the air bailout to index 2. Its 11 L differ from the 40 L of the rich
    // one, so the proposed size shows which cylinder served as template.
    rich.cylinders[2].volumeL = 11;
    const StageAdvice advice = advise(rich);
    expectChain(advice, "rich first");
    ASSERT_FALSE(advice.proposals.empty());
    EXPECT_TRUE(advice.reachesTarget);
    EXPECT_EQ(advice.proposals[0].gas, Gas::air);
    EXPECT_EQ(advice.proposals[0].size, (StageSize{11, 200}));
    // None fits: the first bailout cylinder, even a disabled one.
    rich.cylinders[2].gas = Gas::nitrox(90);
    rich.cylinders[1].enabled = false;
    const StageAdvice fallback = advise(rich);
    ASSERT_FALSE(fallback.error);
    // An empty chain is accepted here; the gas is checked only when there is a stage to look at.
    if (!fallback.proposals.empty()) {
        EXPECT_EQ(fallback.proposals[0].gas, Gas::nitrox(60));
    }
}

TEST(VizuStageAdvisorCcr, RangeAlreadyReaches) {
    PlanInput input = ccrLine(40, 11.1);
    // The expected range comes from the same engine call a caller would use, so the gain below is
    // compared with a computed distance and not a fixed number.
    const auto range = Vizu::bailoutRange(input, Vizu::defaultTeam(input), VizuBailoutMode::self);
    ASSERT_TRUE(range && range->reachesTarget);
    const StageAdvice advice = advise(input);
    EXPECT_TRUE(advice.reachesTarget);
    EXPECT_TRUE(advice.proposals.empty());
    EXPECT_TRUE(advice.notes.empty());
    // Even without proposals the list holds its starting entry: no stages, no drop point and the
    // range of the bailout already there.
    EXPECT_EQ(advice.gains, (std::vector<Gain>{{0, std::nullopt, range->distanceM, true}}));
}

TEST(VizuStageAdvisorCcr, ChainCarriersAndCaps) {
    PlanInput self = longCcr();
    const StageAdvice alone = advise(self);
    expectChain(alone, "self");
    EXPECT_LE(alone.proposals.size(), 6u);
    EXPECT_FALSE(alone.proposals.empty());
    for (const Proposal& p : alone.proposals) {
        EXPECT_FALSE(p.carrierId);
    }
    // The fixed sizes are not used on a rebreather.
    EXPECT_EQ(advise(self, {}, std::vector<StageSize>{{1, 10}}).proposals, alone.proposals);

    PlanInput team = longCcr();
    team.vizu.mutate().bailout.mode = VizuBailoutMode::team;
    const auto three = teamOf(3);
    const StageAdvice shared = advise(team, three);
    expectChain(shared, "team");
    // Carriers take turns in team order: stages 0, 1 and 2 go to a, b and c, and stage 3 to a
    // again.
    for (std::size_t k = 0; k < shared.proposals.size(); ++k) {
        EXPECT_EQ(shared.proposals[k].carrierId, three[k % 3].id);
    }
    // A cap of one per diver: at most three stages, with the cap note when the chain hit it.
    const StageAdvice capped = advise(team, three, {}, 1);
    expectChain(capped, "team capped");
    EXPECT_LE(capped.proposals.size(), 3u);
    // The note is due only when the cap really stopped the chain. Fewer than three stages, or a
    // target reached with three, does not call for it.
    if (capped.proposals.size() == 3u && !capped.reachesTarget) {
        ASSERT_FALSE(capped.notes.empty());
        const StageAdvice open = advise(team, three);
        EXPECT_EQ(capped.notes.back(),
                  open.reachesTarget ? capNote(static_cast<std::int64_t>(open.proposals.size()), 1)
                                     : capNote(std::nullopt, 1, 6));
    }
    // Two divers with two stages each carry at most four.
    EXPECT_LE(advise(team, teamOf(2)).proposals.size(), 4u);

    // Room for one more deco or bailout cylinder: one stage at most.
    PlanInput full = longCcr();
    // Every cylinder gets its own id from 0x40 upwards. They are disabled, so they add no gas, yet
    // they still take up room in the plan.
    for (std::uint8_t i = 0; i < 18; ++i) {
        full.cylinders.push_back(
            cylinderOf(static_cast<std::uint8_t>(0x40 + i), GasRole::deco, Gas::nitrox(50), 1, 10));
        full.cylinders.back().enabled = false;
    }
    EXPECT_LE(advise(full).proposals.size(), 1u);
}

TEST(VizuStageAdvisorCcr, TheCapNoteCountsTheStagesNeeded) {
    // Capped at none, the note read "Stages needed: > 0": the count is the chain's without the
    // cap, or the most stages it tried when even those fall short.
    struct Case {
        const char* name;
        double bailoutL;
        double targetM;
        bool reaches;
    } const cases[] = {{"a chain reaches", 7, 400, true}, {"no chain reaches", 3, 600, false}};
    for (const Case& c : cases) {
        PlanInput self = longCcr();
        self.cylinders[1].volumeL = c.bailoutL;
        auto& points = self.vizu.mutate().points;
        // Drops the points beyond the target. The small tolerance keeps a point that lies on it:
        // for 400 m only the one at 600 goes.
        while (points.back().distanceM > c.targetM + 1e-9) {
            points.pop_back();
        }
        points.back().distanceM = c.targetM;
        const StageAdvice open = advise(self);
        // Makes sure that the case is what its name says, since the expected note depends on it.
        ASSERT_EQ(open.reachesTarget, c.reaches) << c.name;
        ASSERT_FALSE(open.proposals.empty()) << c.name;
        const auto laid = static_cast<std::int64_t>(open.proposals.size());
        // One stage less than the chain needs is the tightest cap that still holds it back. When
        // no chain reaches the target, a cap of 1 serves.
        const std::int64_t below = c.reaches ? laid - 1 : 1;
        for (const std::int64_t cap : {std::int64_t{0}, below}) {
            const StageAdvice held = advise(self, {}, {}, cap);
            expectChain(held, c.name);
            // Without a team there is one diver, so the cap per diver is also the cap on the whole
            // chain.
            EXPECT_EQ(held.proposals.size(), static_cast<std::size_t>(cap)) << c.name << cap;
            EXPECT_FALSE(held.reachesTarget) << c.name << cap;
            ASSERT_FALSE(held.notes.empty()) << c.name << cap;
            EXPECT_EQ(held.notes.back(),
                      c.reaches ? capNote(laid, cap) : capNote(std::nullopt, cap))
                << c.name << cap;
            EXPECT_EQ(held.notes.back().text.find('>'), std::string::npos) << c.name << cap;
        }
    }
}

} // namespace

} // namespace ostrakel_tests::vizu_stage_advisor_ccr_test_cpp
