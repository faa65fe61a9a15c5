// Through-trip point rows, stage records, their notes and the sidemount balance, by hand.
#include "ostrakel/cave/timeline/vizu_through_internal.hpp"

#include "ostrakel/cave/engine/vizu_engine_internal.hpp"
#include "ostrakel/cave/engine/vizu_stage_label.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/deco/set_fill.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/guided/planner_warning_code.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "tests/ostrakel/cave/vizu_synthetic_run.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace ostrakel_tests::vizu_through_rows_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
using ostrakel::VizuThrough::detail::StageStop;

namespace {

/// Legs 1 to 3 of a four-point line at levels 0 to 2, the ascent at level 3; each ends at
/// 10, 20, 30 and 40 minutes.
VizuRoute::Compiled threeLegs() {
    VizuRoute::Compiled c;
    c.levels = {DiveLevel(fixedId(1), 10, 10, 0, 0.0, 1), DiveLevel(fixedId(2), 10, 10, 0, 0.0, 2),
                DiveLevel(fixedId(3), 10, 10, 0, 0.0, 3), DiveLevel(fixedId(4), 0, 10, 0, 0.0, 0)};
    c.exitStart = 3;
    c.legLevel = VizuRoute::LegLevels(4);
    c.legLevel.set(1, 0);
    c.legLevel.set(2, 1);
    c.legLevel.set(3, 2);
    return c;
}

const std::vector<double> levelEnds{10, 20, 30, 40};

/// The primary reel at the entry and a jump at 100 m.
VizuNav reels() {
    VizuNav nav;
    nav.primaryReel = true;
    VizuNavJump jump;
    jump.kind = VizuNavJumpKind::jump;
    jump.atM = 100;
    nav.jumps = {jump};
    return nav;
}
constexpr double exitMin = 30;
constexpr double totalMin = 40;

std::vector<std::string> texts(const std::vector<PlanWarning>& notes) {
    std::vector<std::string> out;
    for (const auto& n : notes) {
        out.push_back(n.text);
    }
    return out;
}

/// A traverse P0..P3 (0, 100, 200, 300 m): an air stage dropped at P1 after `stageLitres` of
/// its 10 L × 200 bar, an EAN50 stage dropped at "p2" (letter case differs from the point's)
/// after 400 L, and a third stage left at the entry.
struct Traverse {
    PlanInput input;
    Vizu::Run run;

    explicit Traverse(double stageLitres)
        : input(makeInput()),
          run(syntheticRun(input, threeLegs(), steps(stageLitres), levelEnds, -1, totalMin)) {}

    static PlanInput makeInput() {
        VizuPlan cave = lineOf({{0, 5}, {100, 10}, {200, 10}, {300, 10}});
        cave.routeKind = VizuRouteKind::traverse;
        cave.stages = {stageOn(1, "P1"), stageOn(2, "p2"), stageOn(3, "P0")};
        cave.nav = reels();
        return inputOf({cylinderOf(0, GasRole::bottom, Gas::air, 12, 200),
                        cylinderOf(1, GasRole::bottom, Gas::air, 10, 200),
                        cylinderOf(2, GasRole::deco, Gas::nitrox(50), 10, 200),
                        cylinderOf(3, GasRole::bottom, Gas::air, 10, 200)},
                       cave);
    }
    static std::vector<StepSpec> steps(double stageLitres) {
        StepSpec toP1{10, 10, 10, 10, 1, stageLitres};
        toP1.inVizu = true;
        StepSpec change{10, 10, 1, 11, 2, 40, false, "EAN50", StepKind::gasSwitch, true};
        // Stops that end exactly at the end of a leg belong to that leg's note.
        StepSpec stopToP2{10, 10, 9, 20, 2, 360, false, "EAN50", StepKind::stop, true};
        StepSpec swimToP3{10, 10, 6, 26, 0, 288};
        swimToP3.inVizu = true;
        StepSpec stopToP3{12, 12, 4, 30, 0, 192, false, "Air", StepKind::stop, true};
        StepSpec ascent{10, 0, 10, 40, 0, 120};
        return {toP1, change, stopToP2, swimToP3, stopToP3, ascent};
    }
    VizuThrough::detail::Rows rows() const {
        return VizuThrough::detail::rows(input, input, run, {1, 2, 3}, std::nullopt, exitMin);
    }
    std::string label(std::int64_t stage) const {
        return Vizu::stageLabel(input, *input.vizu, stage);
    }
};

TEST(VizuThroughRows, TraversePointRowsFollowTheRunOnce) {
    const Traverse t(600);
    const auto rows = t.rows();
    ASSERT_EQ(rows.points.size(), 4u);
    struct Expect {
        double rt;
        std::vector<double> bars;
        std::vector<Vizu::Event> events;
    };
    // Stage 1 (10 L) gives 600 L by P1; stage 2 40 + 360 L by P2; the back 12 L 480 L by P3.
    const Expect expect[] = {
        {0, {200, 200, 200, 200}, {Vizu::Event{Vizu::EventKind::drop, 2}}},
        {10, {200, 140, 200, 200}, {Vizu::Event{Vizu::EventKind::drop, 0}}},
        {20, {200, 140, 160, 200}, {Vizu::Event{Vizu::EventKind::drop, 1}}},
        {30, {160, 140, 160, 200}, {}},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& row = rows.points[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(row.index, static_cast<std::int64_t>(i));
        EXPECT_EQ(row.name, t.input.vizu->pointName(static_cast<std::int64_t>(i)));
        EXPECT_DOUBLE_EQ(row.rtIn, expect[i].rt);
        EXPECT_DOUBLE_EQ(row.rtOut, row.rtIn);
        ASSERT_EQ(row.barIn.size(), 4u);
        for (std::size_t c = 0; c < 4; ++c) {
            EXPECT_NEAR(row.barIn[c], expect[i].bars[c], 1e-9) << "cylinder " << c;
        }
        EXPECT_EQ(row.barOut, row.barIn);
        EXPECT_EQ(row.events, expect[i].events);
    }
    // Every in-cave step but the gas switch: 10 + 9 + 6 + 4 minutes.
    EXPECT_DOUBLE_EQ(rows.stopMin, 29.0);
}

TEST(VizuThroughRows, TraverseStagesStayWhereTheyAreDropped) {
    const Traverse t(600);
    const auto rows = t.rows();
    ASSERT_EQ(rows.stages.size(), 3u);
    // The thirds of 200 bar, taken up to the whole bar the gauge reads.
    const double third = std::ceil(200.0 - 200.0 / 3);
    struct Expect {
        std::int64_t cylinder;
        std::int64_t drop;
        double dropRt;
        double actualBar;
    };
    const Expect expect[] = {{1, 1, 10, 140}, {2, 2, 20, 160}, {3, 0, 0, 200}};
    for (std::size_t k = 0; k < 3; ++k) {
        const auto& s = rows.stages[k];
        SCOPED_TRACE(k);
        EXPECT_EQ(s.stage, static_cast<std::int64_t>(k));
        EXPECT_EQ(s.cylinderIndex, expect[k].cylinder);
        EXPECT_EQ(s.dropPoint, expect[k].drop);
        EXPECT_NEAR(s.ruleBar, third, 1e-9);
        EXPECT_NEAR(s.actualBar, expect[k].actualBar, 1e-9);
        EXPECT_DOUBLE_EQ(s.dropRt, expect[k].dropRt);
        // Never picked up: the stage stays until the end of the dive and owes no gas after.
        EXPECT_DOUBLE_EQ(s.pickupRt, totalMin);
        EXPECT_DOUBLE_EQ(s.pairNeedL, 0.0);
        EXPECT_NEAR(s.pairLeftBar, expect[k].actualBar, 1e-9);
        EXPECT_FALSE(s.carryToM);
    }
    const VizuPlan& cave = *t.input.vizu;
    const std::vector<std::string> expected{
        I18n::text(VizuText::a1, PlanFormatter::clock(9), detail::vizu::depthText(10),
                   cave.pointName(1), Vizu::gasOnly("EAN50")),
        I18n::text(VizuText::a1, PlanFormatter::clock(4), detail::vizu::depthText(12),
                   cave.pointName(2), GasWords::shown(Vizu::gasOnly("Air"))),
        VizuRouteKinds::text("STAGE_LEFT", t.label(0), cave.pointName(1)),
        VizuRouteKinds::text("STAGE_LEFT", t.label(1), cave.pointName(2)),
        VizuRouteKinds::text("ENTRY_BOTTLE", t.label(2)),
        // The primary reel at the entry and the jump at P1 are never passed again.
        VizuRouteKinds::text("SPOOLS_LEFT", 2),
    };
    EXPECT_EQ(texts(rows.notes), expected);
}

TEST(VizuThroughRows, StageBreathedPastItsRuleIsReportedBeforeItsDropNote) {
    // Of 10 L × 200 bar: 800 L leaves 120 bar, below the thirds drop pressure of 133.3 bar;
    // 2 600 L is more than the stage holds: the back gas gives the 600 L beyond its fill, 50 bar
    // of its 12 L, as the gas left counts it, and never a use of 260 bar of a 200 bar fill or a
    // stage short by 60 bar.
    struct Case {
        const char* name;
        double litres;
        double actualBar;
        bool beyondFill;
    } const cases[] = {
        {"below its rule", 800, 120, false},
        {"beyond its fill", 2600, -60, true},
    };
    for (const auto& c : cases) {
        const Traverse t(c.litres);
        const auto rows = t.rows();
        ASSERT_EQ(rows.stages.size(), 3u) << c.name;
        EXPECT_NEAR(rows.stages[0].actualBar, c.actualBar, 1e-9) << c.name;
        const VizuPlan& cave = *t.input.vizu;
        const auto fill = fillOf(t.input.cylinders[1]);
        const std::string share = VizuFormat::shareName(cave, cave.stages[0]);
        const std::string floor = detail::vizu::pressureText(134);
        std::string overBreathed;
        if (c.beyondFill) {
            overBreathed = I18n::text(VizuText::r2Carried, t.label(0), cave.pointName(1),
                                      GasWords::use(200, fill), GasWords::left(0, fill),
                                      GasWords::shortBar(50, 0), share, floor);
        } else {
            const auto used = GasWords::usedOf(80, fill);
            overBreathed = I18n::text(VizuText::r2, t.label(0), cave.pointName(1), used.at(0),
                                      used.at(1), share, floor);
        }
        const auto all = texts(rows.notes);
        const auto at = std::find(all.begin(), all.end(), overBreathed);
        ASSERT_NE(at, all.end()) << c.name << ": " << overBreathed;
        EXPECT_EQ(at->find(GasWords::use(260, fill)), std::string::npos) << *at;
        ASSERT_NE(at + 1, all.end()) << c.name;
        EXPECT_EQ(*(at + 1), VizuRouteKinds::text("STAGE_LEFT", t.label(0), cave.pointName(1)))
            << c.name;
        EXPECT_EQ(rows.notes[static_cast<std::size_t>(at - all.begin())].severity,
                  WarningSeverity::danger)
            << c.name;
    }
}

/// A circuit P0, P1, P2 (the place of P1 again), P3 (the entry again), with the same reels.
PlanInput circuitInput(StageRule rule) {
    VizuPlan cave = lineOf({{0, 5}, {100, 10}, {150, 10}, {250, 5}});
    cave.nav = reels();
    cave.points[2].sameAs = "P1";
    cave.routeKind = VizuRouteKind::circuit;
    VizuStage picked = stageOn(1, "P1");
    picked.rule = rule;
    cave.stages = {picked, stageOn(2, "P2"), stageOn(3, "P0"), stageOn(4, std::nullopt)};
    return inputOf({cylinderOf(0, GasRole::bottom, Gas::air, 12, 200),
                    cylinderOf(1, GasRole::bottom, Gas::air, 10, 200),
                    cylinderOf(2, GasRole::bottom, Gas::air, 10, 200),
                    cylinderOf(3, GasRole::bottom, Gas::air, 10, 200),
                    cylinderOf(4, GasRole::deco, Gas::nitrox(50), 7, 200)},
                   cave);
}

TEST(VizuThroughRows, CircuitPicksStagesUpWhereItComesBack) {
    EXPECT_EQ(VizuThrough::detail::stageStops(*circuitInput(StageRule::thirds).vizu),
              (std::vector<StageStop>{{1, 2}, {2, -1}, {0, 3}, {-1, -1}}));

    struct Case {
        const char* name;
        StageRule rule;
        double afterL;               ///< stage 1 breathed between its pick-up at P2 and the exit
        std::int64_t ascentCylinder; ///< breathes the 100 L of the ascent after the exit
        double pairNeedL;
        double pairLeftBar;
        bool short2;
        bool oneForTwo;
    };
    // 500 L by the drop at P1 (150 bar left); the pair factor 2 doubles the gas after P2, and
    // a half rule shares it between two stages. A stage that is also the ascent's gas owes the
    // pair that ascent as well.
    const Case cases[] = {
        {"half rule", StageRule::half, 200, 0, 200, 130, false, true},
        {"thirds, runs short", StageRule::thirds, 1000, 0, 2000, -50, true, false},
        {"thirds, the ascent's gas", StageRule::thirds, 200, 1, 600, 90, false, false},
        {"thirds, short on the ascent", StageRule::thirds, 700, 1, 1600, -10, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlanInput input = circuitInput(c.rule);
        const Vizu::Run run = syntheticRun(input, threeLegs(),
                                           {{10, 10, 10, 10, 1, 500},
                                            {10, 10, 10, 20, 2, 300},
                                            {10, 10, 10, 30, 1, c.afterL},
                                            {10, 0, 10, 40, c.ascentCylinder, 100}},
                                           levelEnds, -1, totalMin);
        const auto rows =
            VizuThrough::detail::rows(input, input, run, {1, 2, 3, 4}, std::nullopt, exitMin);
        ASSERT_EQ(rows.points.size(), 4u);
        using Vizu::Event;
        using Vizu::EventKind;
        EXPECT_EQ(rows.points[0].events, (std::vector<Event>{{EventKind::drop, 2}}));
        EXPECT_EQ(rows.points[1].events, (std::vector<Event>{{EventKind::drop, 0}}));
        // Events follow the stage order: stage 0 comes back before stage 1 is left.
        EXPECT_EQ(rows.points[2].events,
                  (std::vector<Event>{{EventKind::pickup, 0}, {EventKind::drop, 1}}));
        EXPECT_EQ(rows.points[3].events, (std::vector<Event>{{EventKind::pickup, 2}}));

        ASSERT_EQ(rows.stages.size(), 4u);
        const auto& s = rows.stages[0];
        EXPECT_DOUBLE_EQ(s.dropRt, 10);
        EXPECT_DOUBLE_EQ(s.pickupRt, 20);
        EXPECT_NEAR(s.actualBar, 150, 1e-9);
        EXPECT_NEAR(s.pairNeedL, c.pairNeedL, 1e-9);
        EXPECT_NEAR(s.pairLeftBar, c.pairLeftBar, 1e-9);
        // Taken back at the circuit's end, where the run reaches the exit.
        EXPECT_DOUBLE_EQ(rows.stages[2].pickupRt, 30);
        EXPECT_DOUBLE_EQ(rows.stages[2].pairNeedL, 0);
        // No drop point: dropped and picked up at the exit time.
        EXPECT_EQ(rows.stages[3].dropPoint, -1);
        EXPECT_DOUBLE_EQ(rows.stages[3].dropRt, exitMin);
        EXPECT_DOUBLE_EQ(rows.stages[3].pickupRt, exitMin);

        const VizuPlan& cave = *input.vizu;
        const std::string label = Vizu::stageLabel(input, cave, 0);
        std::vector<std::string> expected{
            VizuRouteKinds::text("STAGE_PICK", label, cave.pointName(1), cave.pointName(2))};
        if (c.short2) {
            // The 10 L stage lacks 50 bar: said in pressure alone, as the gas-left lines and the
            // pair line say it, so the notes tell no second figure for it.
            expected.push_back(I18n::text(VizuText::r3StageMissing, cave.pointName(2), label,
                                          Units::formatUp(-c.pairLeftBar, UnitQuantity::pressure),
                                          ""));
        }
        if (c.oneForTwo) {
            expected.push_back(
                I18n::text(VizuText::r7, VizuFormat::stageRuleName(StageRule::half), label));
        }
        expected.push_back(VizuRouteKinds::text("STAGE_LEFT", Vizu::stageLabel(input, cave, 1),
                                                cave.pointName(2)));
        // The entry's stage is collected at the end, and both reels are passed again (P1's at
        // P2, the entry's at the end): no entry-bottle or spool note, nothing for the stage
        // without a drop point.
        EXPECT_EQ(texts(rows.notes), expected);
    }
}

// The notes keep their figures and names: kept as a stored summary keeps them in English and
// metric, they read in Russian and imperial exactly as the same rows made afresh there.
TEST(VizuThroughRows, KeptNotesReadAsFreshOnesInTheLanguageAndUnitsOfTheMoment) {
    struct Case {
        const char* name;
        std::function<VizuThrough::detail::Rows()> rows;
    };
    const auto circuit = [](StageRule rule, double afterL) {
        return [rule, afterL] {
            const PlanInput input = circuitInput(rule);
            const Vizu::Run run = syntheticRun(input, threeLegs(),
                                               {{10, 10, 10, 10, 1, 500},
                                                {10, 10, 10, 20, 2, 300},
                                                {10, 10, 10, 30, 1, afterL},
                                                {10, 0, 10, 40, 0, 100}},
                                               levelEnds, -1, totalMin);
            return VizuThrough::detail::rows(input, input, run, {1, 2, 3, 4}, std::nullopt,
                                             exitMin);
        };
    };
    const Case cases[] = {
        {"stops in the cave, stages left, spools", [] { return Traverse(600).rows(); }},
        {"a stage breathed past its rule", [] { return Traverse(800).rows(); }},
        {"a half rule picked up again", circuit(StageRule::half, 200)},
        {"a picked-up stage that runs short", circuit(StageRule::thirds, 1000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows are planned once: a stage's drop is a whole step of the units it was planned
        // in, and the stored summary keeps that plan's figures.
        std::vector<std::string> kept;
        std::optional<VizuThrough::detail::Rows> rows;
        {
            const tests::ScopedUnits units(UnitSystem::metric);
            const tests::ScopedLanguage language("en");
            rows = c.rows();
            for (const auto& note : rows->notes) {
                kept.push_back(PlannerWarningCode::argument(note));
            }
        }
        const tests::ScopedUnits units(UnitSystem::imperial);
        const tests::ScopedLanguage language("ru");
        std::vector<std::string> fresh;
        for (const auto& note : rows->notes) {
            fresh.push_back(note.rendered());
        }
        ASSERT_EQ(kept.size(), fresh.size());
        for (std::size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(PlannerWarningCode::text(kept[i]), fresh[i]) << kept[i];
            EXPECT_EQ(fresh[i].find(" m "), std::string::npos) << fresh[i];
            EXPECT_EQ(fresh[i].find("bar"), std::string::npos) << fresh[i];
        }
    }
}

TEST(VizuThroughRows, SidemountBalanceByHand) {
    VizuPlan cave = lineOf({{0, 5}, {100, 10}, {200, 10}, {300, 10}});
    cave.routeKind = VizuRouteKind::traverse;
    PlanInput source = inputOf({cylinderOf(0, GasRole::bottom, Gas::air, 12, 200),
                                cylinderOf(1, GasRole::bottom, Gas::air, 12, 190)},
                               cave);
    source.settings.ocConfiguration = EquipmentConfiguration::sidemount;
    // The planner breathes the pair as one 24 L cylinder booked on the first side.
    PlanInput prepared = source;
    prepared.cylinders[0] = cylinderOf(0, GasRole::bottom, Gas::air, 24, 200);
    // 1,200 L by the exit at 30 minutes: 50 bar off each side.
    const Vizu::Run run =
        syntheticRun(prepared, threeLegs(), {{10, 10, 30, 30, 0, 1200}, {10, 0, 10, 40, 0, 240}},
                     levelEnds, -1, totalMin);
    struct Case {
        const char* name;
        double stepBar;
        std::optional<double> requiredBar; ///< at a point of no return
        std::pair<double, double> turns;
        std::vector<double> ladder;
        bool coarse;
    };
    const std::vector<double> fill(40, 200);
    const Case cases[] = {
        {"exit pressures", 30, std::nullopt, {150, 140}, {170}, false},
        {"point of no return", 30, 100, {100, 100}, {170, 140, 110}, false},
        // Half of a third of 190 bar is 31.7 bar.
        {"coarse step", 35, std::nullopt, {150, 140}, {165}, true},
        {"no step", 0, std::nullopt, {150, 140}, fill, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        source.vizu.mutate().sidemountBalanceBar = c.stepBar;
        VizuThrough::Info info;
        if (c.requiredBar) {
            info.pnrM = 150;
            info.pnrRt = 15;
            info.requiredBar = c.requiredBar;
            info.plannedBar = 150;
        }
        const auto s = VizuThrough::detail::balance(source, prepared, run, {0, 1}, exitMin, info);
        EXPECT_EQ(s.cylinders, (std::pair<std::int64_t, std::int64_t>{0, 1}));
        EXPECT_NEAR(s.turns.first, c.turns.first, 1e-9);
        EXPECT_NEAR(s.turns.second, c.turns.second, 1e-9);
        ASSERT_EQ(s.ladder.size(), c.ladder.size());
        for (std::size_t i = 0; i < c.ladder.size(); ++i) {
            EXPECT_NEAR(s.ladder[i], c.ladder[i], 1e-9) << i;
        }
        EXPECT_EQ(s.coarse, c.coarse);
    }
}

} // namespace

} // namespace ostrakel_tests::vizu_through_rows_test_cpp
