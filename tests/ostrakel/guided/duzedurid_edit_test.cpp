// Edits of a built plan: normalised answers, stale steps and marks, the change list and its
// codes, undo and going back, recalculation with a counting provider and gear changes.
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_edit.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <map>

namespace ostrakel_tests::duzedurid_edit_test_cpp {

namespace {

using namespace ostrakel;
using N = ProvNode;

// Every step is filled and a summary is present, which is what the edit functions take for a
// calculated plan. The summary figures are arbitrary, but sacRule has to be set: a summary without
// it is treated as a legacy one and stays stale after an edit is taken back.
ModeTree built(ProvMode mode) {
    auto tree = Duzedurid::newTree(mode);
    for (auto n : Duzedurid::nodes(tree)) {
        tree.filled.insert(n);
    }
    tree.current = N::plan;
    tree.summary = PlanSummary{40, 10, 5, 20};
    tree.summary->sacRule = 1;
    return tree;
}

// Turns a function that changes answers in place into one that returns a changed copy. The answers
// arrive by value, so the tree an edit starts from is untouched and can be compared with later.
AnswerChange set(std::function<void(TreeAnswers&)> f) {
    return [f](TreeAnswers a) {
        f(a);
        return a;
    };
}

TEST(DuzeduridEdit, UnbuiltTreesAndNeutralEditsKeepNoEditState) {
    const auto fresh = Duzedurid::newTree(ProvMode::ocTech);
    const auto change = set([](TreeAnswers& a) { a.depth = 50; });
    // Before a plan exists there is nothing that could go stale, so an edit is the same as a plain
    // answer and creates no undo snapshot.
    EXPECT_EQ(DuzeduridEdit::edit(fresh, N::dt, change), Duzedurid::answer(fresh, change));

    const auto tree = built(ProvMode::vizu);
    // None of these alters what the plan is calculated from: a turn share has no effect while the
    // rule is not custom, nor a route entry while the route is off. Marking them would ask for a
    // recalculation that changes nothing.
    const AnswerChange neutral[] = {
        set([](TreeAnswers& a) { a.branches[GasBranch::calc].seen = true; }),
        set([](TreeAnswers& a) { a.keptAdvice = {"x"}; }),
        set([](TreeAnswers& a) { a.turnFraction = 0.25; }),
        set([](TreeAnswers& a) { a.routeEntry = 12; }),
    };
    for (const auto& c : neutral) {
        const auto edited = DuzeduridEdit::edit(tree, N::gas, c);
        EXPECT_FALSE(edited.stale);
        EXPECT_FALSE(edited.undo);
    }
    auto demo = tree;
    demo.demo = true;
    EXPECT_FALSE(DuzeduridEdit::edit(demo, N::dt, change).stale);
}

TEST(DuzeduridEdit, TheEarliestEditedStepStaysStaleAndMarksFollow) {
    const auto tree = built(ProvMode::ocTech);
    // The later step is edited first, so the next edit has to move the stale step backwards from
    // site to dt. The edit of opts after it must not move it forwards again.
    auto edited = DuzeduridEdit::edit(tree, N::site, set([](TreeAnswers& a) { a.site = "Reef"; }));
    EXPECT_EQ(edited.stale, N::site);
    edited = DuzeduridEdit::edit(edited, N::dt, set([](TreeAnswers& a) { a.depth = 50; }));
    EXPECT_EQ(edited.stale, N::dt);
    // The snapshot is taken at the first edit and kept through later ones, so undoing returns to
    // the calculated plan and not to the state between two edits.
    EXPECT_EQ(edited.undo->answers, tree.answers);
    edited = DuzeduridEdit::edit(edited, N::opts, set([](TreeAnswers& a) { a.lastStop = 3; }));
    EXPECT_EQ(edited.stale, N::dt);
    EXPECT_EQ(DuzeduridEdit::mark(edited, N::mode), EditMark::none);
    EXPECT_EQ(DuzeduridEdit::mark(edited, N::dt), EditMark::edited);
    EXPECT_EQ(DuzeduridEdit::mark(edited, N::plan), EditMark::stale);
    EXPECT_EQ(DuzeduridEdit::mark(edited, N::dil), EditMark::none);

    // With no particular step given, everything from the first step on is out of date: the first
    // reads as edited and the next as stale, although no answer has changed.
    const auto all = DuzeduridEdit::markAllStale(tree, std::nullopt);
    EXPECT_EQ(all.stale, N::mode);
    EXPECT_EQ(DuzeduridEdit::marks(all)[0].second, EditMark::edited);
    EXPECT_EQ(DuzeduridEdit::marks(all)[1].second, EditMark::stale);
}

TEST(DuzeduridEdit, OnlyStepsWhoseAnswersMovedAreMarked) {
    const auto tree = built(ProvMode::ocTech);
    auto edited = DuzeduridEdit::edit(tree, N::dt, set([](TreeAnswers& a) { a.time += 3; }));
    // Holds `edited` by reference, so each call looks at the tree as last reassigned. A step
    // missing from `want` must carry no mark, which is how steps lying between two edited ones are
    // caught if they get marked by mistake.
    const auto expect = [&](const char* step, std::map<N, EditMark> want) {
        for (const auto& [node, mark] : DuzeduridEdit::marks(edited)) {
            const auto found = want.find(node);
            EXPECT_EQ(mark, found == want.end() ? EditMark::none : found->second)
                << step << ": node " << static_cast<int>(node);
        }
    };
    expect("time", {{N::dt, EditMark::edited}, {N::plan, EditMark::stale}});
    // The earliest step that changed reads as edited, and a later one that changed reads as stale
    // along with the plan. Steps whose answers stayed the same keep no mark, even though they come
    // after the edited one.
    edited = DuzeduridEdit::edit(edited, N::gf, set([](TreeAnswers& a) { a.gfHigh -= 5; }));
    expect("time and GF",
           {{N::dt, EditMark::edited}, {N::gf, EditMark::stale}, {N::plan, EditMark::stale}});
    edited = DuzeduridEdit::edit(edited, N::site, set([](TreeAnswers& a) { a.site = "Reef"; }));
    expect("time, GF and site", {{N::dt, EditMark::edited},
                                 {N::gf, EditMark::stale},
                                 {N::site, EditMark::stale},
                                 {N::plan, EditMark::stale}});
}

TEST(DuzeduridEdit, ARouteTurnedOnAfterAnotherEditIsMarked) {
    auto edited =
        DuzeduridEdit::edit(built(ProvMode::vizu), N::dt, set([](TreeAnswers& a) { a.time += 3; }));
    // The route was off when the first edit recorded its state, so its step has to be picked up
    // from the current answers. Either kind of mark is accepted here; what counts is that the step
    // is marked at all.
    edited = DuzeduridEdit::edit(edited, N::route, set([](TreeAnswers& a) {
                                     a.routeOn = true;
                                     a.routeEntry = 10;
                                     a.routePenetration = 700;
                                 }));
    bool routeMarked = false;
    for (const auto& [node, mark] : DuzeduridEdit::marks(edited)) {
        routeMarked = routeMarked || (node == N::route && mark != EditMark::none);
    }
    EXPECT_TRUE(routeMarked);
}

TEST(DuzeduridEdit, ChangingBackClearsTheEditAndTheLegacyGateMayMarkEnv) {
    const auto tree = built(ProvMode::ocTech);
    auto edited = DuzeduridEdit::edit(tree, N::dt, set([](TreeAnswers& a) { a.depth = 50; }));
    // 45 is the default depth, so the answers equal the snapshot again and both the stale step and
    // the snapshot go away.
    edited = DuzeduridEdit::edit(edited, N::dt, set([](TreeAnswers& a) { a.depth = 45; }));
    EXPECT_FALSE(edited.stale);
    EXPECT_FALSE(edited.undo);

    auto legacy = tree;
    // A summary without a rule version cannot be taken as current even when the answers match
    // again. The stale step then moves to env and the snapshot stays, so the plan can be
    // calculated afresh.
    legacy.summary->sacRule.reset();
    auto back = DuzeduridEdit::edit(legacy, N::dt, set([](TreeAnswers& a) { a.depth = 50; }));
    back = DuzeduridEdit::edit(back, N::dt, set([](TreeAnswers& a) { a.depth = 45; }));
    EXPECT_EQ(back.stale, N::env);
    ASSERT_TRUE(back.undo);
    EXPECT_EQ(back.undo->answers, legacy.answers);
}

TEST(DuzeduridEdit, ChangeListAndCodes) {
    // Before and after are set up separately from the same defaults, so the codes hold exactly the
    // fields changed below. They come in a fixed order that does not follow the order of
    // assignment: gfHigh is set before the route but listed after the turn rule.
    const auto base = Duzedurid::defaultAnswers(ProvMode::vizu);
    auto after = base;
    after.depth = 45;
    after.gasRule = TurnRule::custom;
    after.turnFraction = 0.25;
    after.gfHigh = 80;
    after.routeOn = true;
    after.routeEntry = 30;
    after.routePenetration = 600;
    after.sacBottom = 18;
    after.water = "salt";
    auto before = base;
    before.depth = 40;
    before.sacBottom = 20;
    std::vector<std::string> codes;
    // Missing values print as "-": a route that was off has neither entry nor penetration, and a
    // turn share exists just under the custom rule. SacChanged lists seven values before and seven
    // after, hence 20 in the first place and 18 in the eighth.
    for (const auto& c : DuzeduridEdit::changes(ProvMode::vizu, before, after)) {
        codes.push_back(c.code());
    }
    EXPECT_EQ(codes,
              (std::vector<std::string>{
                  "DepthChanged(40,45)", "RouteChanged(-,-,30,600)", "RuleChanged(thirds,custom)",
                  "TurnShareChanged(-,0.25)", "AlgorithmChanged(zhl:30/70,zhl:30/80)",
                  "SacChanged(20,-,-,-,-,-,-,18,-,-,-,-,-,-)", "WaterChanged(fresh,-,salt,-)"}));

    auto manual = base;
    manual.branch = GasBranch::manual;
    // The first gas prints as "2 × 12 L Tx 21/35 200 bar" and the second as "11.1 L Air@30", so a
    // count of one, a missing pressure and a missing depth are left out. The role "bottom" does
    // not appear in the code.
    manual.branches[GasBranch::manual].manual =
        std::vector<ManualGas>{{"Tx 21/35", {}, 12.0, 2, 200.0, "bottom"}, {"Air", 30.0, 11.1}};
    auto calc = base;
    calc.branch = GasBranch::calc;
    const auto gas = DuzeduridEdit::changes(ProvMode::ocTech, calc, manual);
    ASSERT_EQ(gas.size(), 1u);
    EXPECT_EQ(gas[0].code(),
              "GasesChanged(calc:optimal,manual:2 \u00D7 12 L Tx 21/35 200 bar,11.1 L Air@30)");
    // In this mode the gas branch plays no part in the plan, so the same pair of answers that gave
    // one change above gives none.
    EXPECT_TRUE(DuzeduridEdit::changes(ProvMode::rec, calc, manual).empty());

    auto vpm = base;
    vpm.algorithm = "vpm";
    auto vpm80 = vpm;
    // Under this algorithm gfHigh is not used, so a different value is no change to report.
    vpm80.gfHigh = 80;
    EXPECT_TRUE(DuzeduridEdit::changes(ProvMode::vizu, vpm, vpm80).empty());

    auto custom = base;
    custom.gasRule = TurnRule::custom;
    // With the share left at its default, going from custom to the standard rule is one change and
    // not two.
    EXPECT_EQ(DuzeduridEdit::changes(ProvMode::vizu, custom, base).size(), 1u);
}

TEST(ProvChange, NumberTextAndOddValues) {
    // Whole numbers drop the decimal point, negative zero loses its sign, and fractions print in
    // short form. Huge, infinite and undefined values must come through as text as well, which
    // rules out a plain conversion to an integer.
    EXPECT_EQ(ProvChange::fmt(30), "30");
    EXPECT_EQ(ProvChange::fmt(30.5), "30.5");
    EXPECT_EQ(ProvChange::fmt(0.1), "0.1");
    EXPECT_EQ(ProvChange::fmt(-0.0), "0");
    EXPECT_EQ(ProvChange::fmt(-6), "-6");
    EXPECT_EQ(ProvChange::fmt(std::numeric_limits<double>::quiet_NaN()), "nan");
    EXPECT_EQ(ProvChange::fmt(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(ProvChange::fmt(1e300), "1e+300");
    EXPECT_EQ(ProvChange(ProvChange::Setpoints{0.7, 1.3, 0.7, 1.2}).code(),
              "SetpointsChanged(0.7,1.3,0.7,1.2)");
    EXPECT_EQ(ProvChange(ProvChange::CcrCylinders{{}, {}, {}, 3.0, 3.0, 200.0}).code(),
              "CcrCylindersChanged(-,-,-,3,3,200)");
    EXPECT_EQ(ProvChange(ProvChange::Repetitive{true}).code(), "RepetitiveChanged(true)");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The fields are compared as doubles, and NaN differs from itself, so a change holding NaN
    // does not even equal an identical one.
    EXPECT_NE(ProvChange(ProvChange::Depth{nan, nan}), ProvChange(ProvChange::Depth{nan, nan}));
    EXPECT_EQ(fromRawValue<EditMark>("stale"), EditMark::stale);
    EXPECT_FALSE(fromRawValue<EditMark>("Stale"));
}

TEST(DuzeduridEdit, UndoRevertAndKeep) {
    const auto tree = built(ProvMode::ocTech);
    const auto edited = DuzeduridEdit::edit(tree, N::dt, set([](TreeAnswers& a) { a.depth = 50; }));
    // Undo puts the snapshot back and clears all edit state, including `prev`. On a tree without a
    // snapshot undoEdit returns it unchanged, and so does revert when no earlier plan is kept.
    const auto undone = DuzeduridEdit::undoEdit(edited);
    EXPECT_EQ(undone.answers, tree.answers);
    EXPECT_EQ(undone.current, N::plan);
    EXPECT_FALSE(undone.stale || undone.undo || undone.prev);
    EXPECT_EQ(DuzeduridEdit::undoEdit(tree), tree);
    EXPECT_EQ(DuzeduridEdit::revert(tree), tree);
    EXPECT_TRUE(DuzeduridEdit::pendingChanges(tree).empty());
    EXPECT_EQ(DuzeduridEdit::pendingChanges(edited).size(), 1u);
}

TEST(DuzeduridEdit, AUnitsStaleMarkStaysUntilThePlanIsCalculatedAgain) {
    // A change of units moved the plan's defaults, not its answers: answers equal to the undo
    // snapshot's again are still a plan of the units before.
    const auto tree = built(ProvMode::ocTech);
    const auto deeper = set([](TreeAnswers& a) { a.depth = 50; });
    const auto back = set([](TreeAnswers& a) { a.depth = 45; });
    const auto switched = DuzeduridEdit::markUnitsStale(tree);
    ASSERT_EQ(switched.stale, N::mode);
    // The flag records why the plan is stale. Marks are worked out from answers that differ from
    // the snapshot, and none differ here, so the steps stay unmarked although the plan as a whole
    // is out of date.
    ASSERT_TRUE(switched.staleByUnits);
    // No answer changed: no step reads as edited.
    for (const auto& [node, mark] : DuzeduridEdit::marks(switched)) {
        EXPECT_EQ(mark, EditMark::none) << static_cast<int>(node);
    }
    // Edited before the switch too: the edit state it had is kept.
    const auto editedFirst =
        DuzeduridEdit::markUnitsStale(DuzeduridEdit::edit(tree, N::dt, deeper));
    struct Case {
        const char* name;
        ModeTree after;
    };
    // Each way ends with the original depth of 45. In an ordinary edit that would clear the stale
    // state; with the units flag set, neither equal answers nor an undo may do so, and the
    // snapshot has to remain too.
    const Case cases[] = {
        {"one step edited and back",
         DuzeduridEdit::edit(DuzeduridEdit::edit(switched, N::dt, deeper), N::dt, back)},
        {"the whole tree edited and back",
         DuzeduridEdit::editAll(DuzeduridEdit::editAll(switched, deeper), back)},
        {"an edit before the switch taken back after",
         DuzeduridEdit::edit(editedFirst, N::dt, back)},
        {"an edit undone", DuzeduridEdit::undoEdit(DuzeduridEdit::edit(switched, N::dt, deeper))},
        {"the switch alone undone", DuzeduridEdit::undoEdit(switched)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.after.answers.depth, 45);
        EXPECT_TRUE(DuzeduridEdit::isStale(c.after));
        EXPECT_TRUE(c.after.staleByUnits);
        EXPECT_TRUE(c.after.undo);
    }
    // The switch came after an edit, yet the snapshot still holds the answers from before that
    // edit. Taking a new one at the switch would lose the calculated plan.
    EXPECT_EQ(editedFirst.undo->answers, tree.answers);
    // Only a new calculation clears it.
    const auto again = DuzeduridEdit::recalc(cases[0].after, [](const ModeTree& t) {
        PlanSummary s{t.answers.depth, 1, 1, 1};
        s.sacRule = 1;
        return s;
    });
    EXPECT_FALSE(again.tree.stale || again.tree.undo || again.tree.staleByUnits);
    // Not built: nothing to mark.
    EXPECT_EQ(DuzeduridEdit::markUnitsStale(Duzedurid::newTree(ProvMode::rec)),
              Duzedurid::newTree(ProvMode::rec));
}

TEST(DuzeduridEdit, UnitsBackToThoseOfTheCalculationLiftOnlyTheirOwnMark) {
    const auto tree = built(ProvMode::ocTech);
    const auto deeper = set([](TreeAnswers& a) { a.depth = 50; });
    const auto back = set([](TreeAnswers& a) { a.depth = 45; });
    const auto switched = DuzeduridEdit::markUnitsStale(tree);
    struct Case {
        const char* name;
        ModeTree marked;
        bool upToDate; ///< else out of date by its edits
    };
    // These mirror the cases of the test above, now followed by unitsRestored. What matters is
    // whether an answer still differs from the snapshot at that moment.
    const Case cases[] = {
        {"the switch alone", switched, true},
        {"an edit taken back",
         DuzeduridEdit::edit(DuzeduridEdit::edit(switched, N::dt, deeper), N::dt, back), true},
        {"an edit before the switch taken back after",
         DuzeduridEdit::edit(
             DuzeduridEdit::markUnitsStale(DuzeduridEdit::edit(tree, N::dt, deeper)), N::dt, back),
         true},
        {"an edit kept", DuzeduridEdit::edit(switched, N::dt, deeper), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.marked.staleByUnits);
        const auto restored = DuzeduridEdit::unitsRestored(c.marked);
        EXPECT_FALSE(restored.staleByUnits);
        if (c.upToDate) {
            EXPECT_FALSE(restored.stale || restored.undo);
            EXPECT_EQ(restored.summary, tree.summary);
            EXPECT_EQ(restored.answers, tree.answers);
        } else {
            // The units flag goes but the edit remains, so the plan is still stale and reports its
            // one change of depth. Undoing now clears everything, which it could not do while the
            // units flag was set.
            EXPECT_TRUE(restored.stale);
            EXPECT_EQ(restored.answers.depth, 50);
            EXPECT_EQ(DuzeduridEdit::pendingChanges(restored).size(), 1u);
            // Undone is the plan as calculated, up to date in these units.
            const auto undone = DuzeduridEdit::undoEdit(restored);
            EXPECT_FALSE(undone.stale || undone.staleByUnits);
            EXPECT_EQ(undone.summary, tree.summary);
        }
    }
    // A plan the units never marked is left as it is, edited or not.
    EXPECT_EQ(DuzeduridEdit::unitsRestored(tree), tree);
    const auto edited = DuzeduridEdit::edit(tree, N::dt, deeper);
    EXPECT_EQ(DuzeduridEdit::unitsRestored(edited), edited);
}

// Stands in for the real calculation and records each tree it is asked about. The returned
// function keeps a pointer to this object, so the object has to outlive it. The depth is passed on
// as the first summary figure, the runtime, so that a result shows which tree it came from.
struct Counting {
    int calls = 0;
    std::vector<ModeTree> seen;
    std::int64_t rule = 1;
    SummaryProvider provider() {
        return [this](const ModeTree& t) {
            ++calls;
            seen.push_back(t);
            PlanSummary s{t.answers.depth, 1, 1, 1};
            s.sacRule = rule;
            return s;
        };
    }
};

TEST(DuzeduridRecalc, ProviderRunsOnlyWhereASummaryIsMissing) {
    const auto tree = built(ProvMode::ocTech);
    Counting none;
    const auto same = DuzeduridEdit::recalc(tree, none.provider());
    // Nothing is stale and a summary is present, so the provider is not called and the tree comes
    // back as it was.
    EXPECT_EQ(none.calls, 0);
    EXPECT_EQ(same.tree, tree);
    EXPECT_TRUE(same.diff.changes.empty());

    const auto edited = DuzeduridEdit::edit(tree, N::dt, set([](TreeAnswers& a) { a.depth = 50; }));
    Counting once;
    const auto result = DuzeduridEdit::recalc(edited, once.provider());
    // The snapshot already holds the summary from before the edit, so just the new one is
    // calculated. Its runtime of 50 is the edited depth, as the provider returns it.
    EXPECT_EQ(once.calls, 1);
    EXPECT_EQ(result.diff.before, *tree.summary);
    EXPECT_EQ(result.diff.after.runtime, 50);
    EXPECT_FALSE(result.tree.stale || result.tree.undo);
    EXPECT_EQ(result.tree.current, N::plan);
    ASSERT_TRUE(result.tree.prev);
    // The replaced plan moves from the snapshot to `prev`. From there revert can bring it back,
    // while keep accepts the new plan and drops it.
    EXPECT_EQ(result.tree.prev->answers, tree.answers);
    ASSERT_EQ(result.diff.changes.size(), 1u);
    EXPECT_EQ(result.diff.changes[0].code(), "DepthChanged(45,50)");
    EXPECT_EQ(DuzeduridEdit::revert(result.tree).answers, tree.answers);
    EXPECT_FALSE(DuzeduridEdit::keep(result.tree).prev);

    auto noSummary = edited;
    // With this summary gone the comparison lacks its first half, so the provider has to run for
    // the old answers as well as for the new ones.
    noSummary.undo->summary.reset();
    Counting twice;
    twice.rule = 3;
    const auto two = DuzeduridEdit::recalc(noSummary, twice.provider());
    EXPECT_EQ(twice.calls, 2);
    EXPECT_EQ(twice.seen[0].answers, tree.answers);
    // The old plan is calculated first and handed over without edit state, as a plan of its own;
    // the edited tree follows exactly as passed in. Both results carry rule 3, so the depth
    // remains the sole change.
    EXPECT_FALSE(twice.seen[0].stale || twice.seen[0].undo);
    EXPECT_EQ(twice.seen[1], noSummary);
    EXPECT_EQ(two.diff.changes.size(), 1u);
}

TEST(DuzeduridRecalc, RuleVersionChangeIsReportedLast) {
    const auto tree = built(ProvMode::ocTech);
    const auto edited = DuzeduridEdit::edit(tree, N::dt, set([](TreeAnswers& a) { a.depth = 50; }));
    struct Case {
        std::optional<std::int64_t> before;
        std::optional<std::int64_t> after;
        bool reported;
    };
    // A rule change is reported when the new summary has a version that differs from the old one,
    // and a missing old version counts as different. If the new summary has none, there is nothing
    // to report.
    const Case cases[] = {{2, 3, true}, {3, 3, false}, {3, {}, false}, {{}, 1, true}};
    for (const auto& c : cases) {
        auto t = edited;
        t.undo->summary->sacRule = c.before;
        const auto result = DuzeduridEdit::recalc(t, [&c](const ModeTree&) {
            PlanSummary s{1, 1, 1, 1};
            s.sacRule = c.after;
            return s;
        });
        // The depth was edited in every case, so the list has at least one entry and back() is
        // valid. If the last entry is of another kind, as<> gives a null pointer.
        const bool last = result.diff.changes.back().as<ProvChange::SacRule>() != nullptr;
        EXPECT_EQ(last, c.reported);
    }
}

TEST(DuzeduridEdit, GearChangeAffectsThePlansUsingTheCylinder) {
    // Plans are matched by the cylinder ids they use and returned in their own order. Equal old
    // and new values, 200 and 200, affect no plan, even those that use the cylinder.
    const std::vector<SavedPlanGear> plans{{"a", {"cyl"}}, {"b", {}}, {"c", {"cyl"}}};
    EXPECT_TRUE(DuzeduridEdit::affectedByGearChange(plans, "cyl", 200, 200).empty());
    EXPECT_EQ(DuzeduridEdit::affectedByGearChange(plans, "cyl", 200, 230),
              (std::vector<std::string>{"a", "c"}));
}

} // namespace

} // namespace ostrakel_tests::duzedurid_edit_test_cpp
