// The interview: defaults and step lists, navigation, answering, branch memories, the cave
// route, the fast road and the operations on the whole state.
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_edit.hpp"
#include "ostrakel/guided/node_value.hpp"
#include "ostrakel/text/units.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::duzedurid_steps_test_cpp {

namespace {

using namespace ostrakel;
using N = ProvNode;

// Exercises the interview as functions that take a tree or a state and hand back a changed copy,
// so each test compares the returned filled set, current step, answers or stale mark. Trees come
// from newTree, which already marks the mode step as filled; the helper below adds further filled
// steps and sets the current one directly, so navigation can start from a position without walking
// there. The current step plus the filled set decide where the next step lands, while the answers
// decide which steps the list holds. The fast-road test ties both together by comparing the quick
// road with a step-by-step walk.
ModeTree filledTree(ProvMode mode, std::initializer_list<ProvNode> nodes, ProvNode current) {
    auto tree = Duzedurid::newTree(mode);
    for (auto n : nodes) {
        tree.filled.insert(n);
    }
    tree.current = current;
    return tree;
}

TEST(DuzeduridDefaults, EachModeStartsFromItsTable) {
    const auto rec = Duzedurid::defaultAnswers(ProvMode::rec);
    EXPECT_EQ(rec.depth, 18);
    EXPECT_EQ(rec.time, 15);
    EXPECT_EQ(rec.recGas, "Air");
    EXPECT_EQ(rec.recCylinder, "12");
    EXPECT_EQ(rec.gfLow, 30);
    const auto ccr = Duzedurid::defaultAnswers(ProvMode::ccrTech);
    EXPECT_EQ(ccr.setpointLow, 0.7);
    EXPECT_EQ(ccr.setpointHigh, 1.2);
    EXPECT_EQ(ccr.circuit, ProvCircuit::oc);
    const auto cave = Duzedurid::defaultAnswers(ProvMode::vizu);
    EXPECT_EQ(cave.depth, 30);
    EXPECT_EQ(cave.time, 50);
    EXPECT_EQ(cave.water, "fresh");
    EXPECT_EQ(Duzedurid::defaultAnswers(ProvMode::ocTech).depth, 45);
}

// The depth a new interview starts on is shown as a round figure of the diver's units.
TEST(DuzeduridDefaults, AnImperialInterviewStartsOnRoundFeet) {
    // A plain conversion would not give these figures: the metric default of 18 m is about 59 ft,
    // 45 m about 148 ft and 30 m about 98 ft. The imperial start depth therefore has to be chosen
    // as a round number of feet, not converted from the metric default.
    const struct {
        ProvMode mode;
        const char* feet;
    } cases[] = {{ProvMode::rec, "60"},
                 {ProvMode::ocTech, "150"},
                 {ProvMode::ccrTech, "150"},
                 {ProvMode::vizu, "100"}};
    // The units must be switched before newTree runs, because the start depth is settled there,
    // and must stay switched while Units::number formats it.
    const tests::ScopedUnits imperial(UnitSystem::imperial);
    for (const auto& c : cases) {
        const auto tree = Duzedurid::newTree(c.mode);
        EXPECT_EQ(Units::number(tree.answers.depth, UnitQuantity::depth), c.feet)
            << rawValue(c.mode);
    }
}

TEST(DuzeduridDefaults, StepListsFollowModeAndAnswers) {
    auto a = Duzedurid::defaultAnswers(ProvMode::vizu);
    // With the default answers the cave list has ten steps. Turning the route on and switching to
    // the rebreather adds route and dil, which gives the twelve listed next.
    EXPECT_EQ(Duzedurid::nodes(ProvMode::vizu, a).size(), 10u);
    a.routeOn = true;
    a.circuit = ProvCircuit::ccr;
    EXPECT_EQ(Duzedurid::nodes(ProvMode::vizu, a),
              (std::vector<ProvNode>{N::mode, N::dt, N::route, N::gf, N::env, N::dil, N::rule,
                                     N::gas, N::team, N::opts, N::site, N::plan}));
    // The answers still carry the rebreather circuit from the cave case. Outside cave mode the
    // mode decides, so the open-circuit list has no dil step and isCcr is false.
    const auto oc = Duzedurid::nodes(ProvMode::ocTech, a);
    EXPECT_EQ(std::count(oc.begin(), oc.end(), N::dil), 0);
    EXPECT_TRUE(Duzedurid::isCcr(ProvMode::vizu, a));
    EXPECT_FALSE(Duzedurid::isCcr(ProvMode::ocTech, a));
    EXPECT_TRUE(Duzedurid::isCcr(ProvMode::ccrTech, Duzedurid::defaultAnswers(ProvMode::ccrTech)));

    const auto cave = Duzedurid::newTree(ProvMode::vizu);
    EXPECT_FALSE(Duzedurid::isOptional(cave, N::team));
    const auto tech = Duzedurid::newTree(ProvMode::ocTech);
    EXPECT_TRUE(Duzedurid::isOptional(tech, N::team));
    EXPECT_TRUE(Duzedurid::isCollapsed(tech, N::team));
    EXPECT_FALSE(Duzedurid::isCollapsed(tech, N::gas));
}

TEST(DuzeduridNavigation, ARecreationalTreeWalksToThePlan) {
    auto tree = Duzedurid::newTree(ProvMode::rec);
    const auto states = Duzedurid::states(tree);
    // States come back in list order: the filled mode step, then the current step as open, then
    // the steps not reached yet as future.
    EXPECT_EQ(states[0], std::pair(N::mode, ProvNodeState::filled));
    EXPECT_EQ(states[1], std::pair(N::dt, ProvNodeState::open));
    EXPECT_EQ(states[2].second, ProvNodeState::future);
    tree = Duzedurid::next(tree);
    EXPECT_EQ(tree.current, N::gf);
    // The recreational list is mode, dt, gf, env, rgas, site, plan. The call above moved from dt
    // to gf, so four more confirmations pass env, rgas and site and arrive at plan.
    for (int i = 0; i < 4; ++i) {
        tree = Duzedurid::next(tree);
    }
    EXPECT_EQ(tree.current, N::plan);
    // Plan itself is never confirmed here, so this also shows that arriving at plan marks it as
    // filled.
    for (auto n : Duzedurid::nodes(tree)) {
        EXPECT_TRUE(tree.filled.contains(n));
    }
    EXPECT_EQ(Duzedurid::next(tree).current, N::plan);
}

TEST(DuzeduridNavigation, TeamStepIsSkippedWhileOff) {
    // Team is not filled either, so it is the teamOn answer, and not a filled mark, that makes
    // next pass over it to opts.
    const auto tree = filledTree(ProvMode::ocTech, {N::dt, N::gf, N::env}, N::gas);
    EXPECT_EQ(Duzedurid::next(tree).current, N::opts);
    auto on = tree;
    on.answers.teamOn = true;
    EXPECT_EQ(Duzedurid::next(on).current, N::team);

    // Opening a skipped step is enough to switch it on, but it stays unfilled until it is
    // confirmed.
    const auto opened = Duzedurid::open(tree, N::team);
    EXPECT_TRUE(opened.answers.teamOn);
    EXPECT_EQ(opened.filled, tree.filled);
    // Confirming team first gives removeTeam a filled mark to take back along with the answer.
    const auto removed = Duzedurid::removeTeam(Duzedurid::next(opened));
    EXPECT_FALSE(removed.answers.teamOn);
    EXPECT_FALSE(removed.filled.contains(N::team));
    EXPECT_EQ(removed.current, N::opts);
    // In cave mode the team step is not optional, so there is nothing to remove and the tree must
    // come back equal.
    const auto cave = Duzedurid::newTree(ProvMode::vizu);
    EXPECT_EQ(Duzedurid::removeTeam(cave), cave);
    // A step the list does not hold is never made current.
    const auto rec = Duzedurid::newTree(ProvMode::rec);
    EXPECT_EQ(Duzedurid::addTeam(rec), rec);
}

TEST(DuzeduridNavigation, ConfirmingAStepOutsideTheListStartsAtTheTop) {
    auto tree = Duzedurid::newTree(ProvMode::rec);
    // The recreational list has no dil step. Confirming it still records it as filled, and the
    // search for the next step then begins at the top, where mode is already filled and dt is not.
    tree.current = N::dil;
    const auto next = Duzedurid::next(tree);
    EXPECT_TRUE(next.filled.contains(N::dil));
    EXPECT_EQ(next.current, N::dt);
    // Everything except gf and plan is filled, so confirming gf jumps over env, rgas and site
    // instead of visiting them again.
    const auto later = filledTree(ProvMode::rec, {N::dt, N::env, N::rgas, N::site}, N::gf);
    const auto done = Duzedurid::next(later, N::gf);
    EXPECT_EQ(done.current, N::plan);
    EXPECT_TRUE(done.filled.contains(N::plan));
}

TEST(DuzeduridAnswer, ListChangesDropStepsAndNormaliseTheDiluent) {
    auto tree = Duzedurid::newTree(ProvMode::vizu);
    tree.answers.circuit = ProvCircuit::ccr;
    tree.filled = {N::mode, N::dt, N::gf, N::env, N::dil};
    tree.current = N::dil;
    // Going to open circuit removes dil from the list while it is both filled and current. Its
    // filled mark must go with it, and the current step moves on to rule, the step that followed
    // dil.
    const auto oc = Duzedurid::answer(tree, [](TreeAnswers a) {
        a.circuit = ProvCircuit::oc;
        return a;
    });
    EXPECT_FALSE(oc.filled.contains(N::dil));
    EXPECT_EQ(oc.current, N::rule);

    // The list is unchanged by this answer, so dil stays current and just the spelling is
    // normalised.
    const auto air = Duzedurid::answer(tree, [](TreeAnswers a) {
        a.diluent = "air";
        return a;
    });
    EXPECT_EQ(air.answers.diluent, "Air");
    EXPECT_EQ(air.current, N::dil);
    // Text that names no known gas is kept as entered, so the diver's input is not lost.
    const auto odd = Duzedurid::answer(tree, [](TreeAnswers a) {
        a.diluent = "mystery";
        return a;
    });
    EXPECT_EQ(odd.answers.diluent, "mystery");
}

TEST(DuzeduridBranches, MemoriesAreMarkedSeenButNotChosen) {
    auto tree = Duzedurid::newTree(ProvMode::ocTech);
    // Emptied so that an entry found afterwards must have been made by the call under test.
    tree.answers.branches.clear();
    const auto last = Duzedurid::selectBranch(tree, GasBranch::last);
    EXPECT_TRUE(last.answers.branches.at(GasBranch::last).seen);
    EXPECT_FALSE(last.answers.branch);
    const auto picked = Duzedurid::setCalcPick(tree, CalcPick::reserve);
    EXPECT_EQ(picked.answers.memory(GasBranch::calc).calcPick, CalcPick::reserve);
    auto manual = Duzedurid::setManual(tree, {ManualGas{"Air"}});
    manual.answers.branch = GasBranch::manual;
    // The chosen branch is left out and the rest keep a fixed order. With no branch chosen, as in
    // the untouched tree below, all three are returned.
    EXPECT_EQ(Duzedurid::otherBranches(manual),
              (std::vector<std::pair<GasBranch, bool>>{{GasBranch::calc, false},
                                                       {GasBranch::last, false}}));
    EXPECT_EQ(Duzedurid::otherBranches(tree).size(), 3u);
}

TEST(DuzeduridState, StartingGradientFactorsReadTheRememberedPair) {
    struct Case {
        const char* text;
        std::int64_t low;
        std::int64_t high;
    };
    // The text is cut at slashes and pieces that are empty or not numbers are dropped, so "35//80"
    // and "35/x/80" both read as 35 and 80. A low of 0, a high below the low or above 100, a
    // missing number or one too large for 64 bits rejects the text. Both values then fall back
    // together: "35/30" gives 30 and 70, not 35 and 70.
    const Case cases[] = {
        {"35/75", 35, 75},    {" 35 / 80 ", 35, 80}, {"35//80", 35, 80},
        {"35/x/80", 35, 80},  {"+35/80", 35, 80},    {"0/70", 30, 70},
        {"35/30", 30, 70},    {"35/101", 30, 70},    {"35", 30, 70},
        {"30/70/85", 30, 70}, {"", 30, 70},          {"99999999999999999999/80", 30, 70}};
    for (const auto& c : cases) {
        DuzeduridState state;
        state.lastGf[ProvMode::ocTech] = c.text;
        EXPECT_EQ(Duzedurid::startGf(state, ProvMode::ocTech), std::pair(c.low, c.high)) << c.text;
    }
}

TEST(DuzeduridState, NewPlanKeepsTheCaveCircuitAndUpdateRemembersGf) {
    DuzeduridState state;
    auto cave = Duzedurid::newTree(ProvMode::vizu);
    cave.answers.circuit = ProvCircuit::ccr;
    state.modes.emplace(ProvMode::vizu, cave);
    // The depth is given and the time is not, so 25 replaces the default 30 while the default 50
    // minutes stays. The circuit is carried over from the mode's previous tree; the empty state
    // further down has none and gets open circuit.
    const auto planned = Duzedurid::newPlan(state, ProvMode::vizu, 25.0, std::nullopt);
    const auto& tree = planned.modes.at(ProvMode::vizu);
    EXPECT_EQ(tree.answers.depth, 25);
    EXPECT_EQ(tree.answers.time, 50);
    EXPECT_EQ(tree.answers.circuit, ProvCircuit::ccr);
    EXPECT_EQ(planned.activeMode, ProvMode::vizu);
    EXPECT_EQ(Duzedurid::newPlan({}, ProvMode::vizu, 25.0, std::nullopt)
                  .modes.at(ProvMode::vizu)
                  .answers.circuit,
              ProvCircuit::oc);

    // Asking for a mode without a tree returns a fresh one but does not store it. selectMode is
    // the call that does.
    EXPECT_TRUE(Duzedurid::tree(state, ProvMode::ocTech).filled == NodeSet{N::mode});
    EXPECT_FALSE(state.modes.contains(ProvMode::ocTech));
    const auto selected = Duzedurid::selectMode(state, ProvMode::ocTech);
    EXPECT_TRUE(selected.modes.contains(ProvMode::ocTech));

    // The gf step is not filled yet, so changed factors are not remembered as the last used pair.
    auto updated = Duzedurid::update(state, ProvMode::rec, [](ModeTree t) {
        t.answers.gfLow = 35;
        t.answers.gfHigh = 80;
        return t;
    });
    EXPECT_FALSE(updated.lastGf.contains(ProvMode::rec));
    // The first next confirms dt and the second confirms gf, after which update stores the pair as
    // "35/80". It leaves activeMode alone, unlike newPlan.
    updated = Duzedurid::update(updated, ProvMode::rec,
                                [](ModeTree t) { return Duzedurid::next(Duzedurid::next(t)); });
    EXPECT_EQ(updated.lastGf.at(ProvMode::rec), "35/80");
    EXPECT_FALSE(updated.activeMode);
}

TEST(DuzeduridRoute, AddingAndRemovingTheRoute) {
    auto cave = Duzedurid::newTree(ProvMode::vizu);
    const auto added = Duzedurid::addRoute(cave);
    EXPECT_TRUE(added.answers.routeOn);
    EXPECT_EQ(added.current, N::route);
    EXPECT_FALSE(added.stale);

    // The road is run twice with a hand-entered cylinder supplied in between. The assertion makes
    // sure that plan was reached, because the stale checks below mean something only for a built
    // tree.
    auto built = Duzedurid::fastToPlan(cave);
    built = Duzedurid::setManual(built, {ManualGas{"Air", {}, 24.0, 1, 200.0}});
    built = Duzedurid::fastToPlan(built);
    ASSERT_TRUE(built.filled.contains(N::plan));
    const auto clean = Duzedurid::addRoute(built);
    EXPECT_TRUE(clean.filled.contains(N::route));
    EXPECT_FALSE(clean.stale);
    // An entry depth left over from earlier would change the built plan as soon as the route is
    // switched on, so the tree becomes stale from the route step. Without stored route answers it
    // stays current.
    auto stored = built;
    stored.answers.routeEntry = 12;
    EXPECT_EQ(Duzedurid::addRoute(stored).stale, N::route);

    auto withRoute = Duzedurid::setRoute(cave, 12, 300);
    EXPECT_EQ(withRoute.answers.routeEntry, 12);
    EXPECT_EQ(withRoute.answers.routePenetration, 300);
    withRoute.filled = {N::mode, N::dt, N::route, N::gf};
    withRoute.current = N::route;
    // The filled mark for route is dropped and env becomes current as the first step still
    // unfilled, since gf is done already. The entered depth is kept, so adding the route again can
    // use it.
    const auto removed = Duzedurid::removeRoute(withRoute);
    EXPECT_EQ(removed.current, N::env);
    EXPECT_EQ(removed.filled, (NodeSet{N::mode, N::dt, N::gf}));
    EXPECT_EQ(removed.answers.routeEntry, 12);

    // The built tree first gets its route accepted through recalc and keep. A callback with a
    // constant summary will do, as just the stale mark is looked at: removing the route makes the
    // plan stale from gf, the step after it.
    auto builtRoute = Duzedurid::setRoute(clean, 12, 300);
    builtRoute = DuzeduridEdit::keep(DuzeduridEdit::recalc(builtRoute, [](const ModeTree&) {
                                         return PlanSummary{1, 1, 1, 1, {}, {}, {}, {}, {}};
                                     }).tree);
    EXPECT_EQ(Duzedurid::removeRoute(builtRoute).stale, N::gf);
    EXPECT_EQ(Duzedurid::addRoute(Duzedurid::newTree(ProvMode::rec)),
              Duzedurid::newTree(ProvMode::rec));
}

TEST(DuzeduridFastRoad, StopsWhereAnswersAreMissing) {
    // The quick road opens hand entry for the gas but has no cylinder to work with, so it halts at
    // gas. The later steps opts and site are filled all the same, while team is off and stays
    // unfilled.
    const auto tech = Duzedurid::fastToPlan(Duzedurid::newTree(ProvMode::ocTech));
    EXPECT_EQ(tech.answers.branch, GasBranch::manual);
    EXPECT_TRUE(tech.answers.memory(GasBranch::manual).seen);
    EXPECT_EQ(tech.current, N::gas);
    EXPECT_EQ(tech.filled, (NodeSet{N::mode, N::dt, N::gf, N::env, N::opts, N::site}));

    const auto rec = Duzedurid::fastToPlan(Duzedurid::newTree(ProvMode::rec));
    EXPECT_FALSE(rec.answers.branch);
    EXPECT_EQ(rec.current, N::plan);
    EXPECT_EQ(rec.filled.bits(),
              NodeSet({N::mode, N::dt, N::gf, N::env, N::rgas, N::site, N::plan}).bits());

    const auto ccr = Duzedurid::fastToPlan(Duzedurid::newTree(ProvMode::ccrTech));
    EXPECT_EQ(ccr.current, N::dil);
    EXPECT_FALSE(ccr.filled.contains(N::dil));
    EXPECT_FALSE(ccr.filled.contains(N::plan));

    // Every rebreather answer given, but one out of range: still the rebreather step.
    auto complete = Duzedurid::newTree(ProvMode::ccrTech);
    // This is a reference into complete, so the later change of the setpoint reaches the tree
    // itself. The copies stepped and start must be taken after that change.
    auto& a = complete.answers;
    a.diluent = "Tx 21/35";
    a.spDescentDepth = 12;
    a.spAscentDepth = 6;
    a.diluentVolumeL = 3;
    a.o2VolumeL = 3;
    a.o2Bar = 200;
    a.setpointHigh = 1.9;
    EXPECT_EQ(Duzedurid::fastToPlan(complete).current, N::dil);

    // The same answers in range, the bailout step untouched: the quick road plans the proposed
    // bailout as the steps do, from the same answers, instead of stopping at the bailout step.
    a.setpointHigh = 1.3;
    auto stepped = complete;
    // The bound makes a walk that never reaches plan end in the assertion below instead of looping
    // forever.
    for (int i = 0; i < 20 && stepped.current != N::plan; ++i) {
        stepped = Duzedurid::next(stepped);
    }
    ASSERT_EQ(stepped.current, N::plan);
    for (const bool chosen : {false, true}) {
        auto start = complete;
        if (chosen) {
            // The hand entry opened, nothing typed: still the planner's set.
            start.answers.branch = GasBranch::manual;
        }
        SCOPED_TRACE(chosen ? "hand entry opened" : "untouched");
        ASSERT_TRUE(Duzedurid::bailoutLeftToPlanner(start));
        const auto quick = Duzedurid::fastToPlan(start);
        EXPECT_EQ(quick.current, N::plan);
        EXPECT_TRUE(quick.filled.contains(N::plan));
        EXPECT_TRUE(NodeValue::proposes(quick));
        // The untouched tree must end with the same answer signature as the step-by-step walk.
        // With hand entry opened the comparison is with its own starting answers, so the road must
        // not have altered what the signature covers.
        EXPECT_EQ(DuzeduridEdit::sig(quick.answers),
                  DuzeduridEdit::sig((chosen ? start : stepped).answers));
    }

    // The automatic road takes the calculated optimal set and reaches the plan.
    const auto automatic = Duzedurid::fastToPlanAuto(Duzedurid::newTree(ProvMode::ocTech));
    EXPECT_EQ(automatic.answers.branch, GasBranch::calc);
    EXPECT_EQ(automatic.answers.memory(GasBranch::calc).calcPick, CalcPick::optimal);
    EXPECT_EQ(automatic.current, N::plan);

    const auto fresh = Duzedurid::newTree(ProvMode::ocTech);
    // Neither shortcut has anything to do on a fresh tree, so the result must equal the input in
    // every compared field.
    EXPECT_EQ(Duzedurid::fast(fresh), fresh);
    EXPECT_EQ(Duzedurid::fastAuto(fresh), fresh);
}

} // namespace

} // namespace ostrakel_tests::duzedurid_steps_test_cpp
