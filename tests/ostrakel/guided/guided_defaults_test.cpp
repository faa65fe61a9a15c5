// The declared defaults of the guided planner's records.
#include "ostrakel/guided/duzedurid_store.hpp"
#include "ostrakel/guided/mode_tree.hpp"
#include "ostrakel/guided/plan_summary.hpp"
#include "ostrakel/guided/tree_answers.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::guided_defaults_test_cpp {

namespace {

using namespace ostrakel;

// Constructs guided planner records from their required values alone and checks what the remaining
// members hold. Answers, branch memory and a gas row come first, then summaries, the mode tree and
// the stored state with its file. Unset optionals and flags are ORed into one expectation, so a
// failure says that some member of the group is set, not which. An optional counts as set as soon
// as it holds a value, even zero or false.
TEST(GuidedDefaults, AnswersAndGasRows) {
    const TreeAnswers a(30, 20);
    EXPECT_EQ(a.diveDate, "today");
    EXPECT_EQ(a.circuit, ProvCircuit::oc);
    EXPECT_EQ(a.gasRule, TurnRule::thirds);
    EXPECT_EQ(a.gfLow, 30);
    EXPECT_EQ(a.gfHigh, 70);
    EXPECT_EQ(a.algorithm, "zhl");
    EXPECT_EQ(a.lastStop, 6.0);
    EXPECT_FALSE(a.repetitive || a.teamOn || a.routeOn);
    EXPECT_TRUE(a.keptAdvice.empty());
    EXPECT_FALSE(a.diluent || a.setpointLow || a.site || a.branch || a.routeEntry ||
                 a.turnFraction || a.water || a.altitudeM || a.sacBottom || a.reserveBar ||
                 a.bailoutSac || a.ppO2Deco || a.o2Bar);
    ASSERT_EQ(a.branches.size(), 3U);
    // Together with the size above, these lookups prove that exactly the three branches are
    // present: at() throws on a missing key, which would fail the test.
    for (const GasBranch b : {GasBranch::calc, GasBranch::manual, GasBranch::last}) {
        const BranchMemory& m = a.branches.at(b);
        EXPECT_FALSE(m.seen);
        EXPECT_EQ(m.calcPick, CalcPick::optimal);
        EXPECT_FALSE(m.manual || m.lastPlanId);
    }
    const ManualGas g{"EAN50"};
    EXPECT_EQ(g.count, 1);
    EXPECT_FALSE(g.switchDepth || g.volumeL || g.startBar || g.role || g.analysisO2 ||
                 g.analysisHe);
}

TEST(GuidedDefaults, SummariesTreesAndFile) {
    const PlanCylinderGas cyl{"c", 1000, 50};
    EXPECT_EQ(cyl.count, 1);
    EXPECT_FALSE(cyl.turnPressure);
    const MemberLine member{"Ada", 15};
    EXPECT_TRUE(member.sufficient);
    EXPECT_FALSE(member.first || member.bar);
    const PlanSummary summary{40, 10, 5, 20};
    EXPECT_TRUE(summary.gas.empty() && summary.warnings.empty() && summary.team.empty());
    EXPECT_FALSE(summary.ndl || summary.bailout || summary.sacRule);
    const BailoutSummary bailout{30, 12};
    EXPECT_TRUE(bailout.gas.empty());
    EXPECT_FALSE(bailout.error);

    const ModeTree tree{ProvMode::ocTech, TreeAnswers(40, 25)};
    // The mode is a constructor argument, so its step already counts as filled in a new tree. An
    // empty set is a different value and compares unequal.
    EXPECT_EQ(tree.filled, NodeSet{ProvNode::mode});
    EXPECT_FALSE(tree.stale || tree.prev || tree.undo || tree.summary || tree.demo);
    const DuzeduridState state;
    EXPECT_TRUE(state.modes.empty() && state.lastGf.empty());
    EXPECT_FALSE(state.activeMode || state.about || state.onboardingDone);
    const DuzeduridFile file;
    EXPECT_EQ(file.schema, 1);
    EXPECT_EQ(file.state, DuzeduridState{});
    EXPECT_TRUE(file.plans.empty());
    EXPECT_FALSE(file.migrated164);
    const PlanMeta meta("p", ProvMode::ocTech);
    EXPECT_FALSE(meta.fromId);
}

} // namespace

} // namespace ostrakel_tests::guided_defaults_test_cpp
