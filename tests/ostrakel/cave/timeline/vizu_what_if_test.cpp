// The what-if table: plan variants, the table's rows and progress, row grading and its texts.
#include "ostrakel/cave/timeline/vizu_what_if.hpp"

#include "ostrakel/cave/engine/vizu_pipeline_internal.hpp"
#include "ostrakel/cave/engine/vizu_time_presentation.hpp"
#include "ostrakel/cave/sheet/vizu_sheet.hpp"
#include "ostrakel/cave/timeline/vizu_full_engine.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/cave/timeline/vizu_what_if_internal.hpp"
#include "ostrakel/cave/timeline/vizu_what_if_text.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/caveroute/vizu_run.hpp"
#include "ostrakel/deco/vizu_run_plan.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/cancellation.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace ostrakel_tests::vizu_what_if_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel::VizuWhatIf;
namespace fx = ostrakel::testing;
namespace wd = ostrakel::VizuWhatIf::detail;
using VizuVerdict::Level;

// Expected pressure text for the cases below: the number and the unit label both follow the unit
// system in force when it is called, so call it inside the same unit scope as the text it is
// compared with.
std::string pressure(double v) {
    return Units::number(v, UnitQuantity::pressure) + " " + Units::label(UnitQuantity::pressure);
}

TEST(VizuWhatIf, VariantsChangeThePlanWithinItsLimits) {
    // The values are picked to run into the limits of the variants: a depth just short of 300 m, a
    // line just short of 50,000 m, a way out already three times as slow and a diver breathing 50
    // L/min. A variant that scaled without its limit would overshoot in each of them.
    PlanInput input = fx::ocLine();
    VizuPlan& cave = input.vizu.mutate();
    cave.points[1].depthM = 299;
    cave.points[2].outFactor = 3;
    cave.points.back().distanceM = 48000;
    cave.team = std::vector<VizuDiver>{VizuDiver{}};
    (*cave.team)[0].sacLpm = 50;
    // One optional rate is cleared and the other set, so that the raised-consumption variant is
    // seen to scale a rate that is there and to leave an absent one absent.
    input.settings.bailoutSAC.reset();
    input.settings.sacBottomCalc = 30;

    EXPECT_DOUBLE_EQ(deeper(input).vizu->points[1].depthM, 300);
    EXPECT_DOUBLE_EQ(deeper(input).vizu->points[0].depthM, 8);
    // The factor is divided by 0.7: 3 / 0.7 is about 4.29 and is held at 4, while the untouched
    // factor of 1 on the next line becomes about 1.43 and stays under the limit.
    EXPECT_DOUBLE_EQ(slowerExit(input).vizu->points[2].outFactor, 4);
    EXPECT_NEAR(slowerExit(input).vizu->points[1].outFactor, 1 / 0.7, 1e-12);
    const PlanInput far = longer(input);
    EXPECT_DOUBLE_EQ(far.vizu->points.back().distanceM, 50000);
    EXPECT_DOUBLE_EQ(far.vizu->targetHoldMin, 0) << "no hold stays no hold";

    // Consumption goes up by 30 %: 30 becomes 39. Rates the plan does not give must stay empty, as
    // a number written there would stand for a choice the plan never made.
    const PlanInput sac = sacUp(input);
    EXPECT_DOUBLE_EQ(sac.settings.sacBottom, input.settings.sacBottom * 1.3);
    EXPECT_DOUBLE_EQ(*sac.settings.sacBottomCalc, 39);
    EXPECT_FALSE(sac.settings.bailoutSAC);
    EXPECT_FALSE(sac.settings.sacDecoCalc);
    EXPECT_FALSE(sac.vizu->bailout.swimRmv);
    EXPECT_DOUBLE_EQ((*sac.vizu->team)[0].sacLpm, 60) << "capped";
    // The same 30 % on the other kind of team record gives 50 × 1.3 = 65 in full. The diver inside
    // the cave plan above is held at 60, so the two paths must not be merged without keeping this
    // difference.
    const auto team = sacTeam(std::vector<TeamMember>{TeamMember{.sacLpm = 50}});
    ASSERT_TRUE(team);
    EXPECT_DOUBLE_EQ((*team)[0].sacLpm, 65) << "not capped";
    EXPECT_FALSE(sacTeam(std::nullopt));

    // Started from a VPM-B plan with a surfacing factor set, to show that both are replaced: the
    // model becomes Bühlmann 100/100, and a surfacing factor left in place would still alter the
    // schedule.
    PlanInput vpm = input;
    vpm.settings.model = DecoModel::vpmB(2);
    vpm.settings.gfsHigh = 90;
    const PlanInput g = gf100(vpm);
    EXPECT_EQ(g.settings.model, DecoModel::buhlmannGF(100, 100));
    EXPECT_FALSE(g.settings.gfsHigh);
}

TEST(VizuWhatIf, RecordsCompareAbsentAgainstZero) {
    // An exit figure of 0 bar is a result and an empty one is the lack of a result. If the two
    // compared equal, tables that differ in exactly this would pass as the same in the tests that
    // compare whole tables.
    Row a;
    Row b;
    b.backExitBar = 0.0;
    EXPECT_NE(a, b);
    // Unknown raw words give an empty value and not a default kind or reserve, while a known word
    // gives back its own value.
    EXPECT_FALSE(fromRawValue<Kind>("worse"));
    EXPECT_FALSE(fromRawValue<Reserve>("bottom"));
    EXPECT_EQ(fromRawValue<Kind>("slowerExit"), Kind::slowerExit);
    // A table that failed has no rows, so asking for its base row gives null and callers have to
    // test for it before reading.
    Table t;
    t.error = "x";
    EXPECT_EQ(t.base(), nullptr);
}

TEST(VizuWhatIf, ATableWithoutACavePlanFails) {
    PlanInput input = fx::ocLine();
    input.vizu.reset();
    // Counts the progress calls: a table that fails before its first row must report no progress
    // at all.
    int calls = 0;
    const Table t =
        table(input, nullptr, std::nullopt, [&](std::int64_t, std::int64_t) { ++calls; });
    EXPECT_TRUE(t.rows.empty());
    EXPECT_FALSE(t.ccr);
    EXPECT_EQ(t.error, I18n::text(VizuText::errPoints));
    EXPECT_EQ(calls, 0);
    // The failure reaches the reader as a single line of text, wrapped in the same words as a row
    // that failed.
    EXPECT_EQ(lines(t), std::vector<std::string>{VizuExtraText::text("R_ERROR", *t.error)});
}

TEST(VizuWhatIf, ATableOfAWorkedPlan) {
    const PlanInput input = fx::ocLineWithStage();
    std::vector<std::pair<std::int64_t, std::int64_t>> calls;
    const Table t = table(input, nullptr, std::nullopt, [&](std::int64_t done, std::int64_t total) {
        calls.emplace_back(done, total);
    });
    ASSERT_FALSE(t.error) << *t.error;
    // One stage is dropped inside the cave: 7 + 1 steps.
    std::vector<std::pair<std::int64_t, std::int64_t>> expected;
    // Progress is counted from 1 and ends on its total: (1, 8), (2, 8) up to (8, 8), with the
    // total the same in every call.
    for (std::int64_t i = 1; i <= 8; ++i) {
        expected.emplace_back(i, 8);
    }
    EXPECT_EQ(calls, expected);
    // The order is part of the contract: the checks further down reach the lost-stage row as index
    // 5 and the out-of-gas row as index 7. The size is asserted first so that those indexes stay
    // in range.
    const std::vector<Kind> kinds{Kind::base,  Kind::deeper,    Kind::longer, Kind::slowerExit,
                                  Kind::sacUp, Kind::lostStage, Kind::gf100,  Kind::outOfGas};
    ASSERT_EQ(t.rows.size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(rawValue(kinds[i]));
        EXPECT_EQ(t.rows[i].kind, kinds[i]);
        EXPECT_FALSE(t.rows[i].label.empty());
        EXPECT_FALSE(t.rows[i].reason.empty());
    }
    ASSERT_NE(t.base(), nullptr);
    EXPECT_EQ(t.base()->label, VizuExtraText::text("WI_BASE"));
    EXPECT_FALSE(t.base()->danger) << "the base row never carries a danger";
    // The row names its stage by index, here 0 for the first one; a row with no stage to lose
    // carries -1 instead.
    EXPECT_EQ(t.rows[5].stage, 0);
    EXPECT_FALSE(t.rows[5].worst) << "a single lost-stage row is not marked";
    EXPECT_EQ(t.rows[5].reserve, Reserve::floor);
    EXPECT_EQ(t.rows[7].reserve, Reserve::floor);
    // A harsher plan never ends with more back gas.
    for (std::size_t i = 1; i <= 4; ++i) {
        // Rows 1 to 4 are the deeper, longer, slower and harder-breathing variants. Either figure
        // may be absent, so only pairs that are both there are compared, with a hair of room for
        // floating-point noise.
        if (t.rows[i].backEndBar && t.base()->backEndBar) {
            EXPECT_LE(*t.rows[i].backEndBar, *t.base()->backEndBar + 1e-6) << i;
        }
    }
    // The text has one line for each row, and one more only when the table carries a note.
    EXPECT_EQ(lines(t).size(), t.rows.size() + (t.note ? 1 : 0));

    // The same table on four threads, progress reported in the same order.
    std::vector<std::pair<std::int64_t, std::int64_t>> parallelCalls;
    // The callback appends to a plain vector without a lock, so it relies on progress calls not
    // overlapping even with four threads. The order expected is the counting order, whichever row
    // is finished first.
    const Table p = table(
        input, nullptr, std::nullopt,
        [&](std::int64_t d, std::int64_t n) { parallelCalls.emplace_back(d, n); }, 4);
    // Whole tables are compared, so the number of threads may change neither the order of the rows
    // nor any figure in them.
    EXPECT_EQ(p, t);
    EXPECT_EQ(parallelCalls, expected);
}

TEST(VizuWhatIf, TheGradientFactorRowIsOfferedOnlyWhereItChangesThePlan) {
    // A walk found "Gradient factors 100/100" on a VPM-B plan, where it read as the plan.
    struct Case {
        const char* name;
        DecoModel model;
        std::optional<std::int64_t> gfsHigh;
        bool offered;
    };
    // The row is worth showing only if switching to 100/100 alters a Bühlmann plan. The last case
    // is already at 100/100 but surfaces at 85, and the variant clears that factor, so it does
    // change the plan. The VPM-B cases are refused although the variant itself could be built from
    // them.
    const Case cases[] = {
        {"Bühlmann 50/80", DecoModel::buhlmannGF(50, 80), std::nullopt, true},
        {"VPM-B +2", DecoModel::vpmB(2), std::nullopt, false},
        {"VPM-B +0", DecoModel::vpmB(0), std::nullopt, false},
        {"Bühlmann 100/100", DecoModel::buhlmannGF(100, 100), std::nullopt, false},
        {"Bühlmann 100/100, surfacing at 85", DecoModel::buhlmannGF(100, 100), 85, true},
    };
    for (const Case& c : cases) {
        PlanInput input = fx::ocLineWithStage();
        input.settings.model = c.model;
        input.settings.gfsHigh = c.gfsHigh;
        // The predicate and the finished table are checked separately, so that the two cannot
        // drift apart: a row refused by the predicate but still built would show up in the search
        // below.
        EXPECT_EQ(offersGf100(input), c.offered) << c.name;
        std::vector<std::pair<std::int64_t, std::int64_t>> calls;
        const Table t = table(input, nullptr, std::nullopt, [&](std::int64_t done, std::int64_t n) {
            calls.emplace_back(done, n);
        });
        ASSERT_FALSE(t.error) << c.name << ": " << *t.error;
        const bool shown = std::any_of(t.rows.begin(), t.rows.end(),
                                       [](const Row& row) { return row.kind == Kind::gf100; });
        EXPECT_EQ(shown, c.offered) << c.name;
        // Progress still counts every row once and ends at its total.
        ASSERT_FALSE(calls.empty()) << c.name;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i], std::make_pair(std::int64_t(i) + 1, calls.back().second))
                << c.name << " " << i;
        }
        // The total must shrink with the row left out. If it still counted the gradient factor
        // row, progress would stop one short of its end.
        EXPECT_EQ(std::size_t(calls.back().second), t.rows.size()) << c.name;
    }
}

TEST(VizuWhatIf, ACancelledTableStops) {
    // Cancelled before the table starts, so the outcome does not hang on timing. The token is not
    // passed as an argument: the table has to find it through the scope, and the exception has to
    // come out of a run on four threads too.
    CancellationSource source;
    source.cancel();
    const CancellationToken::Scope scope(source.token());
    EXPECT_THROW(table(fx::comfortableLine(), nullptr, std::nullopt, {}, 4), CancellationError);
}

TEST(VizuWhatIf, AKeptResultIsReusedOnlyForItsOwnInput) {
    // The levels are compiled first and the same input then goes both to the plan and to the
    // table; the kept result is accepted only if it belongs to exactly that input.
    const PlanInput input = Vizu::withCompiledLevels(fx::comfortableLine());
    Vizu::CalcOptions checks;
    checks.checks = true;
    auto own = Vizu::plan(input, checks);
    ASSERT_TRUE(own.checked);
    ASSERT_TRUE(own.isFor(input));
    // The reference table, worked out without any kept result, against which both the reused and
    // the refused result are compared.
    const Table fresh = table(input);
    ASSERT_FALSE(fresh.error);
    // The kept result stands in for the checked run: its (emptied) out-of-gas rows show.
    own.outOfGas = std::vector<Vizu::ScenarioRow>{};
    // The emptied scenario list works as a marker. The last row is the out-of-gas row, and it can
    // only read as not available if the table took its scenarios from the kept result and did not
    // work them out again.
    const Table reused = table(input, &own);
    EXPECT_EQ(reused.rows.back().reason, VizuExtraText::text("R_NA"));
    EXPECT_NE(fresh.rows.back().reason, VizuExtraText::text("R_NA"));

    // A checked result of another plan never stands in for this one's.
    const PlanInput other = Vizu::withCompiledLevels(fx::ocLine());
    const auto stale = Vizu::plan(other, checks);
    ASSERT_TRUE(stale.checked);
    // Equality with the fresh table proves that nothing of the other plan leaked in, although that
    // result is checked and complete in itself.
    EXPECT_EQ(table(input, &stale), fresh);
}

/// The minutes of one buddy out-of-gas scenario worked out on their own: the line cut at the
/// row's point on the way in, the pair sharing the donor's gas from the problem hold on; taken
/// up as the time lines take a run's moments.
std::optional<std::pair<double, double>> scenarioMinutes(const PlanInput& input,
                                                         const Vizu::ScenarioRow& row) {
    // Works on the prepared plan and not on the raw one; a plan that cannot be prepared yields no
    // minutes, and the caller treats that as a failure.
    const auto prep = Vizu::prepared(input);
    if (!prep.input) {
        return std::nullopt;
    }
    PlanInput prepared = *prep.input;
    const VizuPlan& cave = *input.vizu;
    const VizuOutOfGas& oog = cave.outOfGas;
    const std::int64_t back = VizuRoute::bottomCylinder(prepared, cave);
    // The cylinders whose use is multiplied by the pair factor. Back gas is always among them; the
    // stages join only when the plan lets one stage serve both divers.
    std::set<std::int64_t> breathed{back};
    if (oog.oneStageForTwo) {
        const auto shared =
            VizuRoute::sharedStages(cave, VizuRoute::stageCylinders(prepared, cave));
        breathed.insert(shared.begin(), shared.end());
    }
    // Only a scenario on the way in, short of the last point, needs a cut line: the pair turns at
    // the row's point and never sees the rest. At the last point, or on the way out, the full line
    // has been swum and is kept.
    const auto last = static_cast<std::int64_t>(cave.points.size()) - 1;
    const VizuPlan line =
        row.inbound && row.point != last
            ? VizuRoute::truncate(cave, cave.points[static_cast<std::size_t>(row.point)].distanceM)
            : cave;
    // The cut line has to replace the plan inside the prepared input as well, since both the
    // compile step and the run are given that input along with the line.
    prepared.vizu = line;
    // The last index of the line actually dived, which differs from the one above when the line
    // was cut; the compile step and the time lines both need this one.
    const auto lineLast = static_cast<std::int64_t>(line.points.size()) - 1;
    // The place of the problem hold is coded by sign: the last index of the cut line for a problem
    // on the way in, the negated point index for one on the way out. A problem at point 2 on the
    // way out is passed as -2.
    const auto compiled =
        VizuRoute::compile(prepared, line, oog.speedFactor, row.inbound ? lineLast : -row.point,
                           oog.problemMin, {}, {});
    Vizu::RunOptions options;
    options.ndl = true;
    // The pair factor takes effect from the hold level on, so the gas used before the problem is
    // still that of one diver.
    options.factor = Vizu::SacFactor{compiled.holdLevel, oog.pairFactor, breathed};
    const Vizu::RunPtr run = Vizu::run(prepared, compiled, options);
    if (run->result.error) {
        return std::nullopt;
    }
    const auto shown = VizuTimePresentation::shown(Vizu::detail::timesOf(*run, lineLast));
    if (!shown) {
        return std::nullopt;
    }
    // Seconds are turned into floating-point minutes before the division, so 95 s is 1.583 min and
    // not 1. The caller compares to within 1e-9 and would notice a lost fraction.
    return std::pair{static_cast<double>(shown->totalSec) / 60,
                     static_cast<double>(shown->decoSec()) / 60};
}

TEST(VizuWhatIf, TheOutOfGasRowReadsTheMinutesItsScenarioWasRunWith) {
    const std::pair<const char*, PlanInput> cases[] = {{"with a stage", fx::ocLineWithStage()},
                                                       {"comfortable", fx::comfortableLine()}};
    for (const auto& [name, plain] : cases) {
        SCOPED_TRACE(name);
        const PlanInput input = Vizu::withCompiledLevels(plain);
        Vizu::CalcOptions checks;
        checks.checks = true;
        auto own = Vizu::plan(input, checks);
        ASSERT_TRUE(own.checked && own.outOfGas && !own.outOfGas->empty());
        // Every scenario row carries the minutes of its own run.
        for (const auto& row : *own.outOfGas) {
            // Each scenario is worked out again by the helper above and must match the minutes
            // stored on its row, which ties the stored figures to a run and not merely to one
            // another.
            const auto minutes = scenarioMinutes(input, row);
            ASSERT_TRUE(minutes && row.runtimeMin && row.decoMin) << row.point;
            EXPECT_NEAR(*row.runtimeMin, minutes->first, 1e-9) << row.point;
            EXPECT_NEAR(*row.decoMin, minutes->second, 1e-9) << row.point;
        }
        // Picks the scenario the table is expected to show: the one marked worst, or the first if
        // none is marked. The iterator points into the kept result itself, so the values planted
        // through it below are seen by the next table.
        auto worst = std::find_if(own.outOfGas->begin(), own.outOfGas->end(),
                                  [](const Vizu::ScenarioRow& r) { return r.worst; });
        if (worst == own.outOfGas->end()) {
            worst = own.outOfGas->begin();
        }
        const Table t = table(input, &own);
        ASSERT_FALSE(t.rows.empty());
        const Row& row = t.rows.back();
        ASSERT_EQ(row.kind, Kind::outOfGas);
        EXPECT_EQ(row.runtimeMin, worst->runtimeMin);
        EXPECT_EQ(row.decoMin, worst->decoMin);

        // The row runs nothing of its own: minutes set on the scenario row are the ones shown.
        worst->runtimeMin = 1234.5;
        worst->decoMin = 432.25;
        // The figures 1234.5 and 432.25 could not come from a run of this plan. Finding them in
        // the row shows that it reads the scenario, and that changing a scenario row does not make
        // the kept result unfit for its input.
        const Table planted = table(input, &own);
        EXPECT_EQ(planted.rows.back().runtimeMin, 1234.5);
        EXPECT_EQ(planted.rows.back().decoMin, 432.25);
    }
}

TEST(VizuWhatIf, RowsOfFailedAndDangerousVariants) {
    const PlanInput input = fx::comfortableLine();
    // The error is put on a result that was worked out in full, so turn and times may still be
    // there. The row must drop them and not show figures beside a failure.
    auto failed = fx::calculated(input, false);
    failed.error = "no way";
    const Row row = wd::planned(Kind::deeper, "d", input, &failed, std::nullopt, nullptr);
    EXPECT_EQ(row.level, Level::red);
    EXPECT_EQ(row.error, "no way");
    EXPECT_EQ(row.reason, VizuExtraText::text("R_ERROR", "no way"));
    EXPECT_FALSE(row.turnM);
    EXPECT_FALSE(row.runtimeMin);
    EXPECT_EQ(row.reserve, Reserve::none);
    EXPECT_EQ(row.backFill.bar, 0);
    // A missing result is an error too, told in the same words as a plan without points, and the
    // null pointer is not followed.
    EXPECT_EQ(wd::planned(Kind::deeper, "d", input, nullptr, std::nullopt, nullptr).error,
              I18n::text(VizuText::errPoints));

    // Two dangers in a known order are enough to tell apart skipping a known one, taking the first
    // new one and taking none.
    auto result = fx::calculated(input, false);
    result.warnings.emplace_back(WarningSeverity::danger, "first");
    result.warnings.emplace_back(WarningSeverity::danger, "second");
    struct Case {
        const char* name;
        std::optional<wd::Dangers> dangers;
        std::optional<std::string> expected;
    };
    // No set and an empty set mean different things. Without a set the row reports no danger at
    // all; an empty set says that nothing is known yet, so the first danger counts as new. In the
    // table the set stands for what the plan already warns of.
    const Case cases[] = {
        {"no danger set", std::nullopt, std::nullopt},
        {"an empty set lets the first through", wd::Dangers{}, "first"},
        {"a known danger is skipped", wd::Dangers{"first"}, "second"},
        {"all known", wd::Dangers{"first", "second"}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An absent set is handed over as a null pointer; the address is taken from the case
        // itself, which outlives the call.
        const Row r = wd::planned(Kind::sacUp, "s", input, &result, std::nullopt,
                                  c.dangers ? &*c.dangers : nullptr);
        // A red row never has a danger added to its reason, so the check of the separator below
        // would prove nothing if the row were red.
        ASSERT_NE(r.level, Level::red);
        EXPECT_EQ(r.danger, c.expected);
        // The separator appears exactly when a danger was appended, which makes it a test for the
        // joined text without spelling out the reason.
        EXPECT_EQ(r.reason.find("; ") != std::string::npos, c.expected.has_value());
    }
    EXPECT_EQ(wd::withDanger("why", "d", Level::yellow),
              "why; " + VizuExtraText::text("R_DANGER", "d"));
    EXPECT_EQ(wd::withDanger("why", "d", Level::red), "why");
    EXPECT_EQ(wd::withDanger("why", std::nullopt, Level::green), "why");
}

TEST(VizuWhatIf, TheWorstLostStageRow) {
    // Builds a lost-stage row with only the two things the choice depends on, its level and its
    // exit gas.
    const auto rowOf = [](Level level, std::optional<double> exit) {
        Row r;
        r.kind = Kind::lostStage;
        r.level = level;
        r.backExitBar = exit;
        return r;
    };
    struct Case {
        const char* name;
        std::vector<Row> rows;
        std::optional<std::size_t> worst;
    };
    // The level decides first and the exit gas only among equals: a red row with 50 bar is worse
    // than a yellow one with 5, and among reds -3 is worse than 10. A leader without a figure
    // counts as 0, so 5 bar does not displace it.
    const Case cases[] = {
        {"one row is never marked", {rowOf(Level::red, 1)}, std::nullopt},
        {"red beats yellow", {rowOf(Level::yellow, 5), rowOf(Level::red, 50)}, 1},
        {"lower exit gas among reds", {rowOf(Level::red, 10), rowOf(Level::red, -3)}, 1},
        {"a tie keeps the first", {rowOf(Level::red, 10), rowOf(Level::red, 10)}, 0},
        {"yellow beats unknown", {rowOf(Level::unknown, 1), rowOf(Level::yellow, 90)}, 1},
        {"an absent leader loses only below 0",
         {rowOf(Level::red, std::nullopt), rowOf(Level::red, 5)},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Marking changes the rows in place, so it works on a copy of the constant case.
        auto rows = c.rows;
        wd::markWorst(rows);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // An empty expectation equals no index, so the same comparison also covers the case
            // where no row may be marked.
            EXPECT_EQ(rows[i].worst, c.worst == i) << i;
        }
    }
}

TEST(VizuWhatIf, NoStageInsideTheCaveGivesOneUnknownRow) {
    PlanInput input = fx::ocLineWithStage();
    // Moving the drop to the first point puts the stage outside the cave: it stays in the plan but
    // can no longer be lost on the way.
    input.vizu.mutate().stages[0].dropPointId = "P0";
    const auto result = fx::calculated(input);
    const auto rows = wd::lostRows(input, *input.vizu, result);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].level, Level::unknown);
    EXPECT_EQ(rows[0].label, VizuExtraText::text("WI_LOST_NONE"));
    EXPECT_EQ(rows[0].reason, VizuExtraText::text("R_NO_STAGES"));
    // The index -1 marks a row that stands for no stage; the comparison of harder variants further
    // down uses it to pass over such rows.
    EXPECT_EQ(rows[0].stage, -1);
    EXPECT_TRUE(wd::lostStages(*input.vizu).empty());
}

TEST(VizuWhatIf, Texts) {
    const tests::ScopedLanguage english("en");
    // From half a unit below zero up to zero the text is a plain zero without a sign, and so is a
    // value that is not a number. Just past that, at -0.51, the minus sign is written on its own
    // in front of the magnitude.
    EXPECT_EQ(bar(-0.5), pressure(0));
    EXPECT_EQ(bar(-0.2), pressure(0));
    EXPECT_EQ(bar(std::nan("")), pressure(0));
    EXPECT_EQ(bar(-0.51), "\u2212" + pressure(0.51));

    // A row with times but no reserve and no exit figure: the back-gas text is absent altogether,
    // while the missing deco time is shown as a dash beside the 95:00.
    Row ccr;
    ccr.turnM = 700;
    ccr.runtimeMin = 95;
    EXPECT_FALSE(backText(ccr)) << "no reserve and no exit figure";
    EXPECT_EQ(timesText(ccr),
              VizuExtraText::text("WI_TIMES", "95:00 min:s", VizuExtraText::text("WI_DASH")));

    // An exit of -12 bar is told as 12 bar short, with the sign moved into the words. The
    // shortfall is larger than the whole 10 bar fill, and both go into the text that adds what
    // more would be needed.
    Row oog;
    oog.reserve = Reserve::floor;
    oog.reserveBar = 30;
    oog.backExitBar = -12;
    oog.backFill = GasWords::Fill{10};
    EXPECT_EQ(*backText(oog),
              GasWords::withMore(GasWords::text("WI_BACK_FLOOR_SHORT", pressure(12), pressure(30)),
                                 12, 10));
    // Copied from the row above, so the 30 bar floor is kept. With 35 bar at the exit the row
    // clears the floor and takes the plain wording.
    Row lost = oog;
    lost.backExitBar = 35;
    lost.backFill = GasWords::Fill{207};
    EXPECT_EQ(*backText(lost), VizuExtraText::text("WI_BACK_FLOOR", pressure(35), pressure(30)));

    Row worst;
    worst.label = "Stage";
    worst.worst = true;
    EXPECT_EQ(label(worst), "Stage \u00B7 " + VizuExtraText::text("WI_WORST"));
    worst.worst = false;
    EXPECT_EQ(label(worst), "Stage");
    EXPECT_EQ(turnText(worst), VizuExtraText::text("WI_TURN", VizuExtraText::text("WI_DASH")));

    Table t;
    t.note = "demo";
    t.rows = {ccr, lost};
    const auto text = lines(t);
    // One line for the note and one for each of the two rows; once the error is set, the note and
    // both rows give way to it.
    ASSERT_EQ(text.size(), 3u);
    EXPECT_EQ(text[0], "demo");
    t.error = "broken";
    EXPECT_EQ(lines(t).size(), 1u) << "an error is the only line, note or not";
}

TEST(VizuWhatIf, ARowThatCouldNotBeComputedSaysWhyInWords) {
    // "Lost stage: turn —; run time —, deco — — Unknown. No stage is dropped inside the cave."
    // read as a computation gone missing: a row without figures says why, and names a level only
    // where one was judged.
    PlanInput noDrop = fx::ocLineWithStage();
    noDrop.vizu.mutate().stages[0].dropPointId = "P0";
    const PlanInput input = fx::comfortableLine();
    auto failed = fx::calculated(input, false);
    failed.error = "no way";
    // Labels and reasons are turned into words when a row is built, so the rows have to be built
    // again inside each language scope and not once before the loop.
    for (const char* language : {"en", "ru"}) {
        const tests::ScopedLanguage scoped(language);
        SCOPED_TRACE(language);
        const auto none = wd::lostRows(noDrop, *noDrop.vizu, fx::calculated(noDrop));
        ASSERT_EQ(none.size(), 1u);
        const Row variant =
            wd::planned(Kind::deeper, "Deeper", input, &failed, std::nullopt, nullptr);
        // This row keeps the turn it has from the plan but has no times, as its own run failed. It
        // is built by hand to have that mix of known and missing figures.
        Row lostRun;
        lostRun.kind = Kind::lostStage;
        lostRun.label = "S1";
        lostRun.turnM = 120;
        lostRun.reserve = Reserve::floor;
        lostRun.reserveBar = 20;
        lostRun.level = Level::red;
        lostRun.reason = VizuExtraText::text("R_ERROR", "no way");
        struct Case {
            const char* name;
            Row row;
            bool level;
            std::string expected;
        };
        const Case cases[] = {
            {"no stage to lose", none[0], false,
             I18n::text(TextId{28982}, none[0].label, VizuExtraText::text("R_NO_STAGES"))},
            {"a variant whose run failed", variant, true,
             I18n::text(TextId{28983}, "Deeper", VizuVerdict::word(Level::red),
                        VizuExtraText::text("R_ERROR", "no way"))},
            {"a lost stage whose run failed keeps its turn", lostRun, true,
             VizuExtraText::text("WI_LINE", "S1", turnText(lostRun), VizuVerdict::word(Level::red),
                                 lostRun.reason)},
        };
        const std::string unknown = VizuVerdict::word(Level::unknown);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // The level word is shown where something was judged, including a run that failed and
            // counts as red, and left out where there was nothing to judge.
            EXPECT_EQ(showsLevel(c.row), c.level);
            Table table;
            table.rows = {c.row};
            const auto text = lines(table);
            ASSERT_EQ(text.size(), 1u);
            EXPECT_EQ(text[0], c.expected);
            // Checked besides the exact text: no line may name the unknown level, carry the times
            // of a row that has none, or show a dash in place of a figure.
            EXPECT_EQ(text[0].find(unknown), std::string::npos) << text[0];
            EXPECT_EQ(text[0].find(timesText(c.row)), std::string::npos) << text[0];
            EXPECT_EQ(text[0].find(VizuExtraText::text("WI_DASH") + ";"), std::string::npos)
                << text[0];
        }
    }
}

} // namespace

namespace {

/// The line dive a cave diver checks by hand: 1,000 m at 20 m on 24 L at 232 bar, thirds.
PlanInput longLine(bool kit) {
    // Each pair is a distance from the entrance and a depth, both in metres; the last one is the
    // target, 1,000 m in.
    VizuPlan cave = fx::lineOf({{0, 5}, {300, 20}, {600, 20}, {1000, 20}});
    PlanInput input = fx::inputOf({fx::cylinderOf(0, GasRole::bottom, Gas::air, 24, 232)}, cave);
    input.settings.model = DecoModel::buhlmannGF(50, 80);
    if (kit) {
        // The stage cylinder is added first and the plan then refers to it by its number 1. It is
        // dropped at P1, 300 m in, while the jump lies between the two farthest points.
        input.cylinders.push_back(fx::cylinderOf(1, GasRole::bottom, Gas::nitrox(32), 11.1, 200));
        VizuPlan& plan = input.vizu.mutate();
        plan.stages = {fx::stageOn(1, "P1")};
        plan.manualJumps =
            std::vector<VizuJump>{VizuJump{.fromPointId = "P2", .toPointId = "P3", .lengthM = 10}};
        plan.dpv = VizuDpv{};
    }
    return input;
}

Vizu::VizuResult checkedAsThePlannerDoes(const PlanInput& input) {
    // The checks, the no-stop limits and the full engine's hooks are all switched on, so that the
    // result can be handed to the table as its kept result and compared with the verdict and the
    // sheet.
    Vizu::CalcOptions options;
    options.checks = true;
    options.ndl = true;
    return Vizu::plan(input, options, VizuFullEngine::hooks());
}

// The exit figure of a row is the gas-left figure of the slate: fill less the use taken up, so
// a back gas read 3 bar on the slate never reads 4 bar in the table.
TEST(VizuWhatIf, ExitReadsAsTheGasLeftFigure) {
    const tests::ScopedLanguage english("en");
    struct Case {
        const char* name;
        UnitSystem units;
        double fillBar;
        double exitBar;
        const char* figure;
    };
    // The use is rounded up and taken from the fill: 232 - 150.5 is 81.5, counted as 82, which
    // leaves 150. A use of 0.001 bar is noise and does not cost a whole bar. In psi, 100.02 bar is
    // about 1,450.7 and would round to 1,451 by itself; the figure expected is 1 450.
    const Case cases[] = {
        {"use 196.5 of 200 reads 197 used, 3 left", UnitSystem::metric, 200, 3.5, "3"},
        {"a hair of use off a full cylinder", UnitSystem::metric, 207, 206.999, "207"},
        {"half a bar of use is one bar", UnitSystem::metric, 232, 150.5, "150"},
        {"psi: the use in psi taken up", UnitSystem::imperial, 200, 100.02, "1\u202f450"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tests::ScopedUnits units(c.units);
        Row row;
        // The reserve kind chooses the wording: a reserve of the plan takes another text than the
        // floor used for a lost stage or a buddy out of gas.
        row.reserve = Reserve::plan;
        row.reserveBar = 67;
        row.backExitBar = c.exitBar;
        row.backFill = GasWords::Fill{c.fillBar};
        const std::string left = VizuFormat::pressureLeft(c.exitBar, c.fillBar);
        EXPECT_EQ(left, c.figure);
        EXPECT_EQ(*backText(row),
                  VizuExtraText::text("WI_BACK", left + " " + Units::label(UnitQuantity::pressure),
                                      Units::format(67, UnitQuantity::pressure)));
    }
}

TEST(VizuWhatIf, EveryPressureLeftIsTakenDownAsTheExitCellReadsIt) {
    // 3.5 bar left read "3 bar" at the exit and "4 bar" in the reason beside it.
    const tests::ScopedLanguage english("en");
    struct Case {
        const char* name;
        UnitSystem units;
        double fillBar;
        double endBar;
        double reserveBar;
        const char* left;
        const char* margin;
    };
    // The margin is taken from the figure shown, not from the exact one: 53.5 bar reads 53, less
    // 50 leaves 3. With 50.6 bar the figure is 50, below the reserve of 50.5, and the margin stops
    // at 0. An end of -3.5 bar means a use of 203.5, taken up to 204, hence -4.
    const Case cases[] = {
        {"3.5 bar left, 3.5 above a 0 bar reserve", UnitSystem::metric, 200, 3.5, 0, "3 bar",
         "3 bar"},
        {"53.5 bar left, 3.5 above the 50 bar reserve", UnitSystem::metric, 200, 53.5, 50, "53 bar",
         "3 bar"},
        {"a hair above the reserve keeps nothing, never less", UnitSystem::metric, 200, 50.6, 50.5,
         "50 bar", "0 bar"},
        {"psi: the figures add up", UnitSystem::imperial, 200, 100.02, 50, "1\u202f450 psi",
         "725 psi"},
        {"a shortfall keeps its sign", UnitSystem::metric, 200, -3.5, 50, "\u22124 bar", "0 bar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tests::ScopedUnits units(c.units);
        EXPECT_EQ(left(c.endBar, c.fillBar), c.left);
        EXPECT_EQ(margin(c.endBar, c.reserveBar, c.fillBar), c.margin);
        // Ends of 0 bar and more are also compared with the formatter the exit cell uses; the
        // shortfall case is held by its written figure alone.
        if (c.endBar >= 0) {
            EXPECT_EQ(left(c.endBar, c.fillBar), VizuFormat::pressureLeft(c.endBar, c.fillBar) +
                                                     " " + Units::label(UnitQuantity::pressure))
                << "the exit cell's figure";
        }
    }

    // A worked plan's rows say it in the same figures: the buddy's row left 144.85 bar, read
    // "144" at the exit and "145" in its reason.
    const tests::ScopedUnits metric(UnitSystem::metric);
    const Table t = table(fx::comfortableLine(), nullptr, std::nullopt, {});
    ASSERT_FALSE(t.error) << *t.error;
    ASSERT_NE(t.base(), nullptr);
    const Row& base = *t.base();
    ASSERT_TRUE(base.backEndBar && base.reserveBar);
    // The reason is built from the gas at the end, the reserve and the fill of the same row, so a
    // change to the rounding in one place only would break this match.
    EXPECT_EQ(base.reason, VizuExtraText::text("R_OK", margin(*base.backEndBar, *base.reserveBar,
                                                              base.backFill.bar)));
    const auto buddy = std::find_if(t.rows.begin(), t.rows.end(),
                                    [](const Row& row) { return row.kind == Kind::outOfGas; });
    ASSERT_NE(buddy, t.rows.end());
    ASSERT_TRUE(buddy->backExitBar);
    // The buddy's row is read by its exit figure, where the base row above is read by its end
    // figure. The same rounded text must appear in the reason and in the back-gas cell.
    const std::string exit = left(*buddy->backExitBar, buddy->backFill.bar);
    EXPECT_NE(buddy->reason.find(exit), std::string::npos) << buddy->reason << " / " << exit;
    EXPECT_EQ(*backText(*buddy), VizuExtraText::text("WI_BACK_FLOOR", exit,
                                                     Units::format(20, UnitQuantity::pressure)));
}

} // namespace

// A variant that is strictly harder than the plan (deeper, farther, slower out, breathing
// more, a lost stage, a buddy out of gas) is checked like the plan and never graded better;
// it turns no farther; the buddy's row turns where the plan turns.
TEST(VizuWhatIf, NoHarderVariantLooksBetterThanThePlan) {
    struct Case {
        const char* name;
        PlanInput input;
    };
    PlanInput shortLine = longLine(false);
    // Only the points are replaced, so the short line keeps the cylinder, the fill and the
    // gradient factors of the long one and differs in length and depth alone.
    shortLine.vizu.mutate().points = fx::lineOf({{0, 5}, {150, 18}, {300, 20}}).points;
    PlanInput scooterOnly = longLine(false);
    scooterOnly.vizu.mutate().dpv = VizuDpv{};
    const Case cases[] = {
        {"a short line", fx::ocLine()},
        {"a stage", fx::ocLineWithStage()},
        {"a comfortable line", fx::comfortableLine()},
        {"1,000 m at 20 m, thirds", longLine(false)},
        {"with a stage, a jump and a scooter", longLine(true)},
        {"a scooter alone", scooterOnly},
        {"300 m at 20 m", shortLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The levels are compiled before both the plan and the table see the input, so that the
        // base result belongs to it and can stand in for the checked run.
        const PlanInput input = Vizu::withCompiledLevels(c.input);
        const Vizu::VizuResult base = checkedAsThePlannerDoes(input);
        ASSERT_FALSE(base.error) << *base.error;
        const Table t = table(input, &base, std::nullopt, {}, 4);
        ASSERT_FALSE(t.error) << *t.error;
        const Row& plan = *t.base();
        for (const Row& row : t.rows) {
            SCOPED_TRACE(rawValue(row.kind));
            // Gradient factors 100/100 are less conservative, and a plan without a stage
            // inside the cave has nothing to lose.
            if (row.kind == Kind::base || row.kind == Kind::gf100 ||
                (row.kind == Kind::lostStage && row.stage < 0)) {
                continue;
            }
            // A greater weight is a worse level, so a harder variant may equal the plan's level or
            // be worse, but never better.
            EXPECT_GE(wd::weight(row.level), wd::weight(plan.level))
                << rawValue(row.level) << " against " << rawValue(plan.level) << ": " << row.reason;
            if (row.kind == Kind::outOfGas || row.kind == Kind::lostStage) {
                // Neither a lost stage nor a buddy out of gas changes where the plan turns, so a
                // turn that is shown must be the same figure and not merely one that is no
                // farther.
                if (row.turnM) {
                    EXPECT_EQ(row.turnM, plan.turnM);
                }
            } else if (row.kind != Kind::longer && row.turnM && plan.turnM) {
                EXPECT_LE(*row.turnM, *plan.turnM + 1) << row.label;
            }
        }
    }
}

// The dive as the planner shows it: the verdict, the what-if baseline, the buddy row,
// the turn-earlier fix and the sheet speak of one turn, the one the headline names.
TEST(VizuWhatIf, TheLineDiveHasOneTurnOnEveryScreen) {
    tests::ScopedLanguage en("en");
    tests::ScopedUnits metric(UnitSystem::metric);
    for (const bool kit : {false, true}) {
        SCOPED_TRACE(kit ? "a stage, a jump and a scooter" : "back gas alone");
        const PlanInput input = Vizu::withCompiledLevels(longLine(kit));
        const Vizu::VizuResult base = checkedAsThePlannerDoes(input);
        ASSERT_FALSE(base.error) << *base.error;
        const auto track = VizuTrack::of(base);
        ASSERT_TRUE(track);
        const auto verdict = VizuVerdict::shown(*track, base);
        ASSERT_EQ(verdict.level, Level::red);
        // The turn of the verdict is the reference for everything below; the base row, the buddy's
        // row, the fix, the sheet and the slate are each held against this one number.
        const double turn = verdict.turnM;
        ASSERT_LT(turn, 1000) << "the line is too long for the gas";
        EXPECT_DOUBLE_EQ(turn, VizuVerdict::turnLimitM(*track, base));
        EXPECT_NE(verdict.headline.find(VizuFormat::metres(turn)), std::string::npos)
            << verdict.headline;

        const Table t = table(input, &base, std::nullopt, {}, 4);
        ASSERT_FALSE(t.error);
        ASSERT_TRUE(t.base()->turnM);
        EXPECT_DOUBLE_EQ(*t.base()->turnM, turn);
        for (const Row& row : t.rows) {
            if (row.kind == Kind::outOfGas && row.turnM) {
                EXPECT_DOUBLE_EQ(*row.turnM, turn) << row.label;
            }
        }

        const auto fixes = VizuVerdict::fixes(input, 40);
        const auto earlier = std::find_if(fixes.begin(), fixes.end(), [](const auto& f) {
            return f.kind == VizuVerdict::FixKind::turnEarlier;
        });
        ASSERT_NE(earlier, fixes.end());
        const PlanInput turned = earlier->apply(input);
        // The fix may turn nearer than the headline but not beyond it, so this is a bound and not
        // an equality.
        EXPECT_LE(turned.vizu->points.back().distanceM, turn + 1e-9) << earlier->label;

        // The sheet is given the finished table as well as the base result, and its turn must
        // still be the one of the verdict.
        const auto sheet = VizuSheet::build(input, base, nullptr, nullptr, false, &t);
        ASSERT_TRUE(sheet.turnM);
        EXPECT_DOUBLE_EQ(*sheet.turnM, turn);
        // The slate that goes underwater names the same turn.
        const std::string slate = VizuSheet::slate(input, base);
        EXPECT_NE(slate.find(VizuFormat::metres(turn)), std::string::npos) << slate;
    }
}

} // namespace ostrakel_tests::vizu_what_if_test_cpp
