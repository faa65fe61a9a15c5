// The slate: its plan lines and the fixed-width schedule tables of the plan and the bailout.
#include "ostrakel/deco/plan_slate.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/deco/ccr_descent.hpp"
#include "ostrakel/deco/ccr_text.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/planning_bailout.hpp"
#include "ostrakel/deco/schedule_display.hpp"
#include "ostrakel/docs/wet_notes.hpp"
#include "ostrakel/model/equipment_text.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/ow_text.hpp"
#include "tests/ostrakel/docs/plan_docs_fixtures.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::plan_slate_test_cpp {

using namespace plan_docs_test;
namespace PF = ostrakel::PlanFormatter;

namespace {

/// Descent, a level, a switch to EAN50 folded into the 21 m stop, a stop at 6 m and a switch
/// to oxygen before the ascent.
std::vector<PlanStep> decoSteps() {
    // The runtimes are given, not added up from the durations: the 6 m stop holds 3 minutes and
    // follows a step ending at 27, yet ends at 45. A table that summed durations itself would
    // print 30 and fail.
    return {step(StepKind::descent, 0, 40, 2, 2),
            step(StepKind::level, 40, 40, 20, 22),
            step(StepKind::ascent, 40, 21, 2, 24),
            step(StepKind::gasSwitch, 21, 21, 0, 24, "EAN50", 1),
            step(StepKind::stop, 21, 21, 1, 25, "EAN50", 1),
            step(StepKind::ascent, 21, 6, 2, 27, "EAN50", 1),
            step(StepKind::stop, 6, 6, 3, 45, "EAN50", 1),
            step(StepKind::gasSwitch, 6, 6, 0, 45, "O2", 2),
            step(StepKind::ascent, 6, 0, 2, 47, "O2", 2)};
}

} // namespace

TEST(PlanSlate, WholeMinuteTableInMetres) {
    tests::ScopedLanguage en("en");
    const PlanResult r = result(decoSteps(), {GasUsage(0, "Air", 2000, 120, 80, true)},
                                {PlanWarning(WarningSeverity::danger, "Too deep")});
    // No plan input is passed, so everything in the block, the gas line included, has to come from
    // the result.
    const auto block = PF::slateSchedule(r, nullptr, GasRemaining::Scenario::plan);
    const std::string computer = EquipmentText::computer();
    ASSERT_GE(block.size(), 4u);
    // The figure is the runtime at which the level step ends, 22, and not its length of 20
    // minutes.
    EXPECT_EQ(block[0], I18n::text(825, "22")) << "the bottom ends with the last level";
    EXPECT_EQ(block[1], PF::slateHeader());
    EXPECT_EQ(block[1], I18n::templateText(&I18n::catalog("en"), 824));
    // Depth takes three columns, time six and runtime seven, with the gas two blanks further on.
    // An arrow takes one column although it is several bytes in UTF-8, so padding has to count
    // characters and not bytes.
    EXPECT_EQ(block[2], "↓40     2      2  Air");
    // A level or a stop has no arrow, and a blank stands in its place to keep the depths aligned.
    EXPECT_EQ(block[3], " 40    20     22  Air");
    EXPECT_EQ(block[4], "↑21     2     24  Air");
    // The switch to EAN50 is folded into the 21 m stop, which carries its action.
    EXPECT_EQ(block[5],
              " 21     1     25  EAN50  ⚠ " + I18n::text(1324, "EAN50") + " · " + computer);
    // The arrow stands right before the digit, after the padding, when the depth has one digit.
    EXPECT_EQ(block[6], " ↑6     2     27  EAN50");
    EXPECT_EQ(block[7], "  6     3     45  EAN50");
    // The switch to oxygen before an ascent stays a row of its own.
    EXPECT_EQ(block[8], "  6     →     45  ⚠ " + I18n::text(1324, "O2") + " · " + computer);
    // The action on the switch row above does not name the gas again in the gas column; the ascent
    // that follows shows it.
    EXPECT_EQ(block[9], " ↑0     2     47  O2");
    // The runtime in the totals is 45 although the last row ends at 47, so this line is not read
    // off the last row.
    EXPECT_EQ(block[10], I18n::text(827, "12", "45", 13));
    // Of the two pressures in the usage, this line gives the 120 bar used and not the 80 bar left.
    EXPECT_EQ(block[11], I18n::text(293) + "Air 120 bar");
    // Warnings close the block, each led by the mark of its severity.
    EXPECT_EQ(block[12], "‼ Too deep");
}

TEST(PlanSlate, FeetWidenTheDepthColumn) {
    tests::ScopedLanguage en("en");
    tests::ScopedUnits imperial(UnitSystem::imperial);
    const std::string header = PF::slateHeader();
    const std::string metric = I18n::templateText(&I18n::catalog("en"), 824);
    // The first character of the metric header is replaced by the two letters of "ft", so the line
    // grows by one column and the rest keeps its order and spacing.
    EXPECT_EQ(header, "ft" + metric.substr(1)) << "one column wider, the other words in place";
    // A lone stop has no level before it, so the block has no bottom line. The header moves up to
    // index 0 and the row to index 1.
    const PlanResult r = result({step(StepKind::stop, 6, 6, 3, 45, "EAN50", 1)});
    const auto block = PF::slateSchedule(r, nullptr, GasRemaining::Scenario::plan);
    // 6 m is 19.7 ft and shows as 20, in a depth column now four wide.
    EXPECT_EQ(block[1], "  20     3     45  EAN50");
}

TEST(PlanSlate, ASecondsStepSwitchesTheTableToClockTimes) {
    tests::ScopedLanguage en("en");
    const std::string minSec = I18n::text(2632);
    // Just the level has seconds, 20.5 minutes. The ascent of 3 whole minutes must still change to
    // 3:00, since one table never mixes the two forms.
    const PlanResult r =
        result({step(StepKind::level, 30, 30, 20.5, 22.5), step(StepKind::ascent, 30, 0, 3, 25.5)});
    const auto block = PF::slateSchedule(r, nullptr, GasRemaining::Scenario::plan);
    // The time column is as wide as its heading, but at least five, the length of "20:30".
    const std::size_t w = std::max<std::size_t>(minSec.size(), 5);
    const auto padded = [](const std::string& t, std::size_t n) {
        // The sizes are compared before subtracting because they are unsigned: a text longer than
        // the column would otherwise wrap round to a huge count of blanks.
        return std::string(n > t.size() ? n - t.size() : 0, ' ') + t;
    };
    EXPECT_EQ(block[1], "  m  " + padded(minSec, w) + "     RT  Gas");
    EXPECT_EQ(block[2], " 30  " + padded("20:30", w) + "  22:30  Air");
    EXPECT_EQ(block[3], " ↑0  " + padded("3:00", w) + "  25:30  Air");
}

TEST(PlanSlate, GroupedGasUseWrapsAfterFourGroups) {
    tests::ScopedLanguage en("en");
    std::vector<GasUsage> usage;
    const char* gases[] = {"Air", "EAN32", "EAN50", "O2", "Tx 18/45"};
    for (std::int64_t i = 0; i < 5; ++i) {
        // The condition marks the third gas, EAN50, as insufficient, so its group must carry the
        // danger mark.
        usage.emplace_back(i, gases[i], 1000, 100, 100, i != 2);
    }
    // A second Air cylinder, with 90 bar used against the first one's 100. The two form one group,
    // "2 × Air", whose figure is 100 bar, not the sum of 190 or the mean of 95.
    usage.emplace_back(5, "Air", 1000, 90, 110, true);
    const std::string prefix = I18n::text(293);
    // Continuation lines are indented by the length of the prefix, so their groups line up under
    // the first one.
    const std::string blanks(prefix.size(), ' ');

    auto four = usage;
    // Dropping Tx 18/45 leaves five cylinders but four groups, and it is the groups that count:
    // they still fit on one line.
    four.erase(four.begin() + 4);
    auto block = PF::slateSchedule(result({}, four), nullptr, GasRemaining::Scenario::plan);
    EXPECT_EQ(block.back(),
              prefix + "2 × Air 100 bar · EAN32 100 bar · EAN50 100 bar ‼ · O2 100 bar");

    // A fifth group breaks the line into pairs, two, two and one, rather than four and one.
    block = PF::slateSchedule(result({}, usage), nullptr, GasRemaining::Scenario::plan);
    ASSERT_GE(block.size(), 3u);
    EXPECT_EQ(block[block.size() - 3], prefix + "2 × Air 100 bar · EAN32 100 bar");
    EXPECT_EQ(block[block.size() - 2], blanks + "EAN50 100 bar ‼ · O2 100 bar");
    EXPECT_EQ(block[block.size() - 1], blanks + "Tx 18/45 100 bar");
}

TEST(PlanSlate, GroupedGasUseIsTakenUpAsEveryOtherGasUse) {
    tests::ScopedLanguage en("en");
    const std::string prefix = I18n::text(293);
    // The fill is converted to bar here because a plan stores metric values. Turned back to psi it
    // may land a hair above 3000, and rounding up must not make that 3001.
    const double psi3000 =
        Units::metricFromDisplay(3000, UnitQuantity::pressure, UnitSystem::imperial);
    // Use is rounded up so that a diver never reads less than the plan needs: 120.2 bar becomes
    // 121, and 100 bar, which is 1450.4 psi, becomes 1451. With nothing left, the figure must
    // equal the fill.
    struct Case {
        const char* name;
        UnitSystem units;
        double usedBar;
        double leftBar;
        const char* shown;
    };
    const Case cases[] = {
        {"a part bar is needed whole", UnitSystem::metric, 120.2, 79.8, "Air 121 bar"},
        {"a whole bar stays", UnitSystem::metric, 120, 80, "Air 120 bar"},
        {"the whole fill reads as the fill", UnitSystem::metric, 200, 0, "Air 200 bar"},
        {"psi taken up once", UnitSystem::imperial, 100, 100, "Air 1\u202f451 psi"},
        {"a 3 000 psi fill used whole reads 3 000", UnitSystem::imperial, psi3000, 0,
         "Air 3\u202f000 psi"},
    };
    for (const Case& c : cases) {
        // The guard lives inside the loop, so each case gives back the units before the next one
        // sets its own.
        tests::ScopedUnits units(c.units);
        const auto block =
            PF::slateSchedule(result({}, {GasUsage(0, "Air", 1000, c.usedBar, c.leftBar, true)}),
                              nullptr, GasRemaining::Scenario::plan);
        EXPECT_EQ(block.back(), prefix + c.shown) << c.name;
    }
}

TEST(PlanSlate, ShortLevelsAreNamed) {
    // The 20 minutes include the travel to the level, which is why the time spent at depth is
    // shorter than the number the user entered.
    PlanInput p = plan({cylinder(Gas::air, GasRole::bottom)}, {level(30, 20)});
    p.name = "Reef";
    // The table rounds the level up to 19 minutes; the plan gives 20 − 30/18 = 18.3 at depth.
    const PlanResult whole =
        result({step(StepKind::descent, 0, 30, 1, 1), step(StepKind::level, 30, 30, 19, 20)});
    for (const auto& [language, text] :
         {std::pair{"en", "18.3 min"}, std::pair{"ru", "18,3 мин"}, std::pair{"de", "18,3 min"}}) {
        tests::ScopedLanguage scoped(language);
        // The bottom line is searched for in the whole slate, not at a set index, so other lines
        // may be added around it.
        const auto all = lines(PF::slate(p, p.name, whole, nullptr, {}));
        EXPECT_TRUE(has(all, OwText::text("SLATE_BOTTOM", text))) << language;
    }
    tests::ScopedLanguage en("en");
    // In minutes and seconds the level's own seconds match.
    const PlanResult exact =
        result({step(StepKind::descent, 0, 30, 1.6666666666666667, 1.6666666666666667),
                step(StepKind::level, 30, 30, 18.333333333333332, 20)});
    // Here the table itself can show 18:20, the same time as 20 minutes less 1:40 of travel.
    // Nothing is left to explain, so the extra line must be absent.
    auto all = lines(PF::slate(p, p.name, exact, nullptr, {}));
    EXPECT_FALSE(has(all, OwText::text("SLATE_BOTTOM", "18.3 min")));
    // A cave plan never gets the line.
    PlanInput cave = p;
    // The same rounded result that called for the line above is used again, so the cave plan is
    // the one thing that changes the outcome.
    cave.vizu = VizuPlan{};
    all = lines(PF::slate(cave, cave.name, whole, nullptr, {}));
    EXPECT_FALSE(has(all, OwText::text("SLATE_BOTTOM", "18.3 min")));
}

TEST(PlanSlate, NoHeaderWithoutRows) {
    tests::ScopedLanguage en("en");
    // A plan with no schedule to show, as a cave line's first state can be: the totals stay,
    // the table header goes.
    const PlanResult r = result({}, {GasUsage(0, "Air", 2000, 120, 80, true)});
    const auto block = PF::slateSchedule(r, nullptr, GasRemaining::Scenario::plan);
    ASSERT_FALSE(block.empty());
    EXPECT_FALSE(has(block, PF::slateHeader()));
    // Calling rfind with position 0 tests the start of the line only. With no level there is no
    // bottom line either, so the totals come first.
    EXPECT_EQ(block.front().rfind("TTS ", 0), 0u) << "the totals line leads: " << block.front();
    // The counterpart with rows and no gas use shows that the header depends on the steps and not
    // on the usage.
    const auto withRows =
        PF::slateSchedule(result(decoSteps(), {}), nullptr, GasRemaining::Scenario::plan);
    EXPECT_TRUE(has(withRows, PF::slateHeader()));
}

TEST(PlanSlate, PlanLinesNotesAndFailures) {
    tests::ScopedLanguage en("en");
    PlanInput p =
        plan({cylinder(Gas::air, GasRole::bottom), cylinder(Gas::nitrox(50), GasRole::deco, 7)},
             {level(40, 20), level(30, 10, 5)});
    // An empty name is not replaced by a default: the title line below then begins with the
    // separator.
    p.name = "";
    const PlanResult r = result(decoSteps(), {GasUsage(0, "Air", 2000, 120, 80, true)});
    const std::string slate = PF::slate(p, p.name, r, nullptr, {"Buddy: Ann", "Boat 9:00"});
    // Callers that join the slate to other text get no line break at its end and must add their
    // own.
    EXPECT_NE(slate.back(), '\n');
    const auto all = lines(slate);
    EXPECT_EQ(all[0], " · ZHL-16C GF 30/70");
    // One level row for two levels: the level times come from the plan, the invalid cylinder
    // index leaves the gas empty.
    EXPECT_EQ(all[1], I18n::text(822) + ": 40 m 18 min Air / 30 m 9 min ");
    EXPECT_TRUE(has(all, "Buddy: Ann"));
    EXPECT_TRUE(has(all, "Boat 9:00"));
    EXPECT_TRUE(has(all, PF::totals(r)[0]));

    // The failed copy still holds the full schedule, yet the slate is the error text alone. Rows
    // of a plan that failed must not reach the diver.
    PlanResult failed = r;
    failed.error = "no gas";
    EXPECT_EQ(PF::slate(p, p.name, failed, nullptr, {}), I18n::text(292, "no gas"));

    // A failed bailout does not hide a good plan. The plan's part stays, followed by a blank line,
    // the heading and the error in place of a schedule.
    const std::string withBailout = PF::slate(p, p.name, r, &failed, {});
    const auto tail = lines(withBailout);
    ASSERT_GE(tail.size(), 3u);
    EXPECT_EQ(tail[tail.size() - 3], "");
    // The heading stands alone on its line, without the space the wet notes follow it with.
    EXPECT_EQ(tail[tail.size() - 2], "Bailout:");
    EXPECT_EQ(tail[tail.size() - 1], I18n::text(292, "no gas"));
}

TEST(PlanSlate, TrimixCard) {
    tests::ScopedLanguage en("en");
    const PlanInput input = PlanInput::sampleTech();
    // This card goes through the real planner instead of hand-made steps, so the expected lines
    // are worked out from the result and not written as constants.
    const PlanResult r = Planning::plan(input);
    ASSERT_FALSE(r.error) << *r.error;
    const auto all = lines(PF::slate(input, input.name, r, nullptr, {}));
    EXPECT_EQ(all[0], input.name + " · " + r.modelLabel);
    EXPECT_EQ(all[1].rfind(I18n::text(822) + ": ", 0), 0u);
    // The totals line serves as the anchor: the rows, the header and the bottom line are then
    // found by counting backwards from it.
    const auto totalsLine =
        std::find(all.begin(), all.end(),
                  I18n::text(827, PF::slateMinutes(r.decoTimeMin), PF::slateMinutes(r.runtimeMin),
                             PF::cnsPercent(r.cns)));
    ASSERT_NE(totalsLine, all.end());
    // One row per display step, less the switches folded into the next row, under the header.
    const auto display = ScheduleDisplay::steps(r);
    // The count is signed because it is subtracted from an iterator below.
    std::ptrdiff_t shown = 0;
    for (std::size_t i = 0; i < display.size(); ++i) {
        shown += ScheduleDisplay::mergesIntoNext(display, i) ? 0 : 1;
    }
    // This must hold before the iterators step back. A distance above shown + 1 means at least
    // shown + 2 lines before the totals, which covers both the header and the bottom line over it.
    ASSERT_GT(totalsLine - all.begin(), shown + 1);
    const std::string& header = *(totalsLine - shown - 1);
    // The sample's travel at 18 m/min gives seconds, so the table is in minutes and seconds.
    EXPECT_EQ(header, "  m  " + I18n::text(2632) + "     RT  Gas");
    // The search runs from the end, because a dive can have several levels and the bottom ends
    // with the last of them.
    const auto bottom = std::find_if(r.steps.rbegin(), r.steps.rend(),
                                     [](const PlanStep& s) { return s.kind == StepKind::level; });
    ASSERT_NE(bottom, r.steps.rend());
    EXPECT_EQ(*(totalsLine - shown - 2), I18n::text(825, PF::slateMinutes(bottom->runtimeMin)));
    // With an input given, the remaining-gas lines are part of the slate, in the same wording that
    // GasRemaining gives for this scenario.
    for (const std::string& gasLine : GasRemaining::lines(input, r, GasRemaining::Scenario::plan)) {
        EXPECT_TRUE(has(all, gasLine)) << gasLine;
    }
}

TEST(PlanSlate, ALoopSwitchedByDepthNamesEachSetpointItRunsOn) {
    // The guided planner sets bottom and decompression to the high setpoint and switches to the
    // low one by depth: "SP 1.2/1.2" would hide the 0.7 the shallow stops run on.
    tests::ScopedLanguage ru("ru");
    PlanInput input = PlanInput::sampleCCR();
    input.settings.bottomSetpoint = 1.2;
    input.settings.decoSetpoint = 1.2;
    input.settings.setpointByDepth = true;
    input.settings.descentLowSetpoint = 0.7;
    input.settings.ascentLowSetpoint = 0.7;
    // The settings have to be in place before planning, and the same input goes to the slate,
    // since the setpoints named there are those of the plan.
    const PlanResult r = Planning::plan(input);
    ASSERT_FALSE(r.error) << *r.error;
    const auto all = lines(PF::slate(input, input.name, r, nullptr, {}));
    ASSERT_GT(all.size(), 1u);
    // The low setpoint comes first and the high one second, with the Russian decimal comma.
    EXPECT_NE(all[1].find(" · SP 0,7/1,2"), std::string::npos) << all[1];
    EXPECT_EQ(all[1].find("1,2/1,2"), std::string::npos) << all[1];
}

TEST(PlanSlate, RebreatherCardWithBailout) {
    tests::ScopedLanguage en("en");
    const PlanInput input = PlanInput::sampleCCR();
    const PlanResult r = Planning::plan(input);
    ASSERT_FALSE(r.error) << *r.error;
    const auto bailout = Planning::bailout(input, false);
    // The bailout has to exist before it is dereferenced for the slate call below.
    ASSERT_TRUE(bailout);
    const auto all = lines(PF::slate(input, input.name, r, &*bailout, {}));
    // Compare the loop switched by depth: here the bottom and decompression setpoints are the pair
    // named, each to one decimal.
    EXPECT_NE(all[1].find(" · SP " + I18n::decimal(input.settings.bottomSetpoint, Digits(1)) + "/" +
                          I18n::decimal(input.settings.decoSetpoint, Digits(1))),
              std::string::npos)
        << all[1];
    // The descent assumption depends on both settings and environment. It is required here, as the
    // next check dereferences it.
    const auto assumption = CcrDescent::of(input.settings, input.env);
    ASSERT_TRUE(assumption);
    EXPECT_TRUE(has(all, CcrDescent::shortText(*assumption)));
    const auto heading = std::find(all.begin(), all.end(), std::string("Bailout:"));
    ASSERT_NE(heading, all.end());
    // Stepping back from the heading is within range, because the title and the level line stand
    // before it.
    EXPECT_EQ(*(heading - 1), "");
    // The plan's result goes in as the fourth argument, as the slate must do itself, because the
    // bailout's bottom line can depend on the plan's.
    const auto bailoutBlock =
        PF::slateSchedule(*bailout, &input, GasRemaining::Scenario::bailout, &r);
    // The form of equal with four iterators also compares lengths, so the bailout block has to run
    // to the very end of the slate with nothing after it.
    EXPECT_TRUE(std::equal(bailoutBlock.begin(), bailoutBlock.end(), heading + 1, all.end()));
}

TEST(PlanSlate, ABailoutThatStaysToDecideNamesThePlansBottomBesideItsOwn) {
    // The walk's slate read "Bottom until 29 min" over the plan and "Bottom until 30 min" over
    // its bailout, the minute to decide unsaid.
    struct Case {
        const char* name;
        const char* language;
        std::optional<double> failsAfterMin; ///< none: at the turn point
        bool longer;                         ///< the bailout stays past the plan's bottom
    };
    const Case cases[] = {{"turn point", "en", std::nullopt, true},
                          {"turn point in Russian", "ru", std::nullopt, true},
                          {"failure after 10 min", "en", 10.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tests::ScopedLanguage language(c.language);
        PlanInput input = PlanInput::sampleCCR();
        // An empty value leaves the failure at the turn point; 10 sets it at that minute, well
        // before the plan leaves the bottom.
        input.settings.bailoutAfterMinutes = c.failsAfterMin;
        const PlanResult r = Planning::plan(input);
        ASSERT_FALSE(r.error) << *r.error;
        const auto bailout = Planning::bailout(input, false);
        ASSERT_TRUE(bailout && !bailout->error);
        // Gives the runtime at which the last descent or level ends, searching from the back. A
        // descent counts too, so a dive that turns at the end of its descent still has a bottom
        // time. The result must hold at least one such step.
        const auto end = [](const PlanResult& of) {
            return std::find_if(of.steps.rbegin(), of.steps.rend(),
                                [](const PlanStep& s) {
                                    return s.kind == StepKind::descent || s.kind == StepKind::level;
                                })
                ->runtimeMin;
        };
        // The rounded texts are what the diver compares, so the checks below use them and not the
        // raw minutes.
        const std::string own = PF::slateMinutes(end(r));
        const std::string stays = PF::slateMinutes(end(*bailout));
        const auto plan = PF::slateSchedule(r, &input, GasRemaining::Scenario::plan);
        const auto block = PF::slateSchedule(*bailout, &input, GasRemaining::Scenario::bailout, &r);
        ASSERT_FALSE(plan.empty() || block.empty());
        EXPECT_EQ(plan.front(), I18n::text(SlateText::bottom, own));
        // A failure after 10 minutes ends the bailout's bottom before the plan's own. The line is
        // then the plain one, with the bailout's figure and no mention of the plan.
        if (!c.longer) {
            EXPECT_LT(end(*bailout), end(r));
            EXPECT_EQ(block.front(), I18n::text(SlateText::bottom, stays));
            continue;
        }
        // If both ends rounded to the same minute, the next check could not tell whether the two
        // figures stand in the right places.
        ASSERT_NE(stays, own);
        // Three figures go in, in this order: the end of the bailout's bottom, the end of the
        // plan's, and the time between them. The difference is taken from the raw minutes before
        // it is rounded.
        EXPECT_EQ(block.front(), I18n::text(SlateText::bailoutBottom, stays, own,
                                            PF::slateMinutes(end(*bailout) - end(r))));
        // Looking for the opening bracket and the plan's minute checks the wording itself, which
        // comparing with the catalogue's own text cannot do.
        EXPECT_NE(block.front().find("(" + own + " "), std::string::npos) << block.front();
        // The whole slate carries the same line.
        const auto all = lines(PF::slate(input, input.name, r, &*bailout, {}));
        EXPECT_TRUE(has(all, block.front()));
    }
}

TEST(PlanSlate, EachTotalIsNamedForWhatItCounts) {
    // The time to surface and the stop time are two figures: no slate names either "deco",
    // and a figure shown twice carries one name both times.
    struct Case {
        const char* name;
        PlanInput input;
        bool cave;
    };
    PlanInput cave = PlanInput::sampleTech();
    // An empty cave plan is enough to select the cave wording; the dive itself is the same sample
    // as in the open-circuit case.
    cave.vizu = VizuPlan{};
    const Case cases[] = {{"open circuit", PlanInput::sampleTech(), false},
                          {"rebreather", PlanInput::sampleCCR(), false},
                          {"no stop", PlanInput::sampleRec(), false},
                          {"cave", cave, true}};
    for (const Case& c : cases) {
        // Each dive is planned once, outside the language loop, and then worded in both languages
        // from the one result.
        const PlanResult r = Planning::plan(c.input);
        ASSERT_FALSE(r.error) << c.name << ": " << *r.error;
        for (const char* language : {"en", "ru"}) {
            tests::ScopedLanguage scoped(language);
            // For the cave case the schedule block is asked for directly, without the lines that a
            // whole slate puts around it.
            const auto all = c.cave ? PF::slateSchedule(r, &c.input, GasRemaining::Scenario::plan)
                                    : lines(PF::slate(c.input, c.input.name, r, nullptr, {}));
            for (const std::string& line : all) {
                for (const char* word : {"Deco", "Деко"}) {
                    // This tests the start of each line only, the place where the name of a total
                    // stands. The words may still occur further on in a line.
                    EXPECT_NE(line.rfind(word, 0), 0u) << c.name << " " << language << ": " << line;
                }
            }
            // A cave plan's totals are its time lines', in minutes and seconds.
            const std::string footer =
                c.cave ? I18n::text(SlateText::caveTotals, PF::momentClock(r.decoTimeMin),
                                    PF::momentClock(r.runtimeMin), PF::cnsPercent(r.cns))
                       : I18n::text(SlateText::totals, PF::slateMinutes(r.decoTimeMin),
                                    PF::slateMinutes(r.runtimeMin), PF::cnsPercent(r.cns));
            EXPECT_TRUE(has(all, footer)) << c.name << " " << language << ": " << footer;
            if (!c.cave) {
                // The second showing of the time to surface, under the name that the totals list
                // uses. It belongs to the whole slate, so the cave case, which has the schedule
                // alone, is left out.
                EXPECT_TRUE(has(all, I18n::text(CcrText::totalDeco, PF::clock(r.decoTimeMin))))
                    << c.name << " " << language;
            }
        }
    }
}

} // namespace ostrakel_tests::plan_slate_test_cpp
