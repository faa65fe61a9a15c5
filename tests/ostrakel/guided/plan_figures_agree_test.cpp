// Reference plans run as a diver runs them, in metric and imperial, English and Russian: every
// figure named on more than one output of a plan is the same figure on each.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/deco/plan_phrases.hpp"
#include "ostrakel/deco/schedule_display.hpp"
#include "ostrakel/deco/wet_notes_text.hpp"
#include "ostrakel/text/ow_ui_text.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::plan_figures_agree_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

TEST(PlanFiguresAgree, TheSummaryCarriesTheResultsFigures) {
    forEachRun([](const ModeTree&, const DuzeduridRun& run, const std::string& name) {
        ASSERT_FALSE(run.result.error) << name << ": " << *run.result.error;
        if (run.vizu) {
            // A cave dive's tiles name its time line's figures: the dive, and from the
            // target the way out with its stops and what follows the exit.
            const auto minutes = VizuTimePresentation::shown(run.vizu->times);
            // A card's route run keeps no guided summary of its own.
            if (run.vizu->through || !minutes || run.summary.gas.empty()) {
                return;
            }
            EXPECT_EQ(run.summary.runtime, static_cast<double>(minutes->totalSec) / 60) << name;
            EXPECT_EQ(run.summary.tts, static_cast<double>(minutes->fromTargetSec()) / 60) << name;
            return;
        }
        EXPECT_EQ(run.summary.runtime, run.result.runtimeMin) << name;
        EXPECT_EQ(run.summary.tts, run.result.decoTimeMin) << name;
        // The slate names the run time the result holds.
        auto plan = run.input;
        plan.name = "Reference";
        const auto slate = PlanFormatter::slate(plan, plan.name, run.result,
                                                run.bailout ? &*run.bailout : nullptr, {});
        EXPECT_TRUE(contains(slate, PlanFormatter::clock(run.result.runtimeMin))) << name << "\n"
                                                                                  << slate;
    });
}

TEST(PlanFiguresAgree, ACaveSlateIsMadeFromTheResultItShows) {
    forEachRun([](const ModeTree&, const DuzeduridRun& run, const std::string& name) {
        if (!run.vizu) {
            return;
        }
        // The sheet names the plan: a renamed copy of the calculated input is the same plan.
        auto plan = run.input;
        plan.name = "Reference line";
        ASSERT_TRUE(run.vizu->isFor(plan)) << name;
        const auto slate = VizuInventorySheet::slate(plan, *run.vizu);
        EXPECT_TRUE(contains(slate, VizuFormatter::title(plan, *run.vizu))) << name << "\n"
                                                                            << slate;
        const auto turn = VizuTrackText::turnLine(plan, *run.vizu);
        ASSERT_TRUE(turn) << name;
        EXPECT_TRUE(contains(slate, *turn)) << name;
        EXPECT_FALSE(VizuFormatter::pointCells(plan, *run.vizu).empty()) << name;
        // The turn that limits the dive is named on the slate as the headline names it.
        const auto track = VizuTrack::of(*run.vizu);
        ASSERT_TRUE(track) << name;
        const auto verdict = VizuVerdict::of(*track, *run.vizu);
        ASSERT_FALSE(verdict.gated) << name;
        EXPECT_TRUE(contains(slate, verdict.headline)) << name << "\n"
                                                       << verdict.headline << "\n"
                                                       << slate;
    });
}

TEST(PlanFiguresAgree, OneReservePerCavePlan) {
    forEachRun([](const ModeTree&, const DuzeduridRun& run, const std::string& name) {
        if (!run.vizu) {
            return;
        }
        const auto track = VizuTrack::of(*run.vizu);
        ASSERT_TRUE(track) << name;
        const auto reserve = track->backReserveBar();
        ASSERT_TRUE(reserve) << name;
        const auto rows = GasRemaining::rows(run.input, run.result, GasRemaining::Scenario::plan);
        ASSERT_FALSE(rows.empty()) << name;
        bool judged = false;
        for (const auto& r : rows) {
            if (r.index == VizuRoute::bottomCylinder(run.input, *run.input.vizu)) {
                EXPECT_DOUBLE_EQ(r.reserveBar, *reserve) << name;
                judged = true;
            }
        }
        EXPECT_TRUE(judged) << name;
        // The gas summary names that reserve as the gas left and the reserve line do: a walk read
        // "the reserve of 66 bar is kept" beside "Back-gas reserve: 33 % (67 bar)".
        const auto summary = VizuTrackText::summary(*track);
        if (!summary.empty()) {
            const std::string figure = Units::format(*reserve, UnitQuantity::pressure);
            EXPECT_TRUE(contains(summary.front().text, figure))
                << name << ": " << summary.front().text << " / " << figure;
        }
    });
}

TEST(PlanFiguresAgree, TheRuleReachNeverPassesTheEndOfTheLine) {
    forEachRun([](const ModeTree&, const DuzeduridRun& run, const std::string& name) {
        if (!run.vizu || !run.vizu->turn) {
            return;
        }
        const auto line = VizuFormatter::maxPenetrationLine(*run.vizu);
        ASSERT_TRUE(line) << name;
        const double end = run.input.vizu->points.back().distanceM;
        if (run.vizu->turn->limit == Vizu::TurnLimit::rockBottom && run.vizu->turn->ruleM > end) {
            EXPECT_TRUE(contains(*line, VizuFormat::metres(end))) << name << ": " << *line;
            EXPECT_FALSE(contains(*line, VizuFormat::metres(run.vizu->turn->ruleM)))
                << name << ": " << *line;
        }
    });
}

TEST(PlanFiguresAgree, TheSheetsReachIsTheWhatIfRowsTurn) {
    const tests::ScopedUnits units(UnitSystem::metric);
    const tests::ScopedLanguage language("en");
    const auto run = DuzeduridMapper::run(caveLine(1000, 20), context(UnitSystem::metric));
    ASSERT_TRUE(run.vizu);
    const auto table = VizuWhatIf::table(run.input, &*run.vizu, std::nullopt);
    const auto sheet = VizuSheet::build(run.input, *run.vizu, nullptr, nullptr, true, &table);
    ASSERT_TRUE(sheet.sensitivity);
    const double end = run.input.vizu->points.back().distanceM;
    for (const auto kind : {VizuWhatIf::Kind::sacUp, VizuWhatIf::Kind::slowerExit}) {
        const auto found = std::find_if(table.rows.begin(), table.rows.end(),
                                        [kind](const auto& r) { return r.kind == kind; });
        ASSERT_NE(found, table.rows.end());
        ASSERT_TRUE(found->turnM);
        const std::string reach = *found->turnM < end - 1e-6
                                      ? VizuFormat::metres(*found->turnM)
                                      : I18n::text(VizuProfileText::toTarget);
        EXPECT_TRUE(contains(*sheet.sensitivity, reach)) << *sheet.sensitivity << " / " << reach;
    }
}

TEST(PlanFiguresAgree, TheSlatesPointTableNamesItsUnits) {
    forEachRun([](const ModeTree&, const DuzeduridRun& run, const std::string& name) {
        if (!run.vizu) {
            return;
        }
        const auto slate = VizuFormatter::slate(run.input, *run.vizu, false);
        const auto depth = Units::label(UnitQuantity::depth);
        const auto pressure = Units::label(UnitQuantity::pressure);
        // The line under the header holds only units, in the diver's units.
        bool found = false;
        std::size_t start = 0;
        while (start < slate.size()) {
            const auto end = std::min(slate.find('\n', start), slate.size());
            const auto line = slate.substr(start, end - start);
            if (contains(line, depth) && contains(line, pressure) && !contains(line, "0")) {
                found = true;
            }
            start = end + 1;
        }
        EXPECT_TRUE(found) << name << "\n" << slate;
    });
}

TEST(PlanFiguresAgree, AnImperialTurnSaysItsStopsAreOnTheFeetGrid) {
    forEachRun([](const ModeTree&, const DuzeduridRun& run, const std::string& name) {
        if (!run.vizu || !run.vizu->plan.isDecoDive()) {
            return;
        }
        const std::string note = I18n::text(TextId{17862});
        const auto slate = VizuInventorySheet::slate(run.input, *run.vizu);
        const auto sheet = VizuSheet::text(VizuSheet::build(run.input, *run.vizu));
        EXPECT_EQ(contains(slate, note), Units::isImperial()) << name;
        EXPECT_EQ(contains(sheet, note), Units::isImperial()) << name;
    });
}

TEST(PlanFiguresAgree, AReserveThatTakesTheFillIsNoTurnAtTheEntry) {
    const tests::ScopedUnits units(UnitSystem::metric);
    const tests::ScopedLanguage language("en");
    auto c = context(UnitSystem::metric);
    auto mapped = DuzeduridMapper::mapped(caveLine(300, 15), c);
    ASSERT_TRUE(mapped.input.vizu);
    mapped.input.vizu.mutate().turnReserveBar = mapped.input.cylinders.front().startPressureBar;
    const auto result = Vizu::plan(mapped.input);
    const std::string ruleTurn = I18n::text(VizuText::r1, VizuFormat::ruleName(*mapped.input.vizu),
                                            VizuFormat::metres(0), VizuFormat::metres(300));
    bool named = false;
    for (const auto& w : result.warnings) {
        EXPECT_NE(w.text, ruleTurn);
        named = named || contains(w.text, "takes the whole fill");
    }
    EXPECT_TRUE(named);
}

TEST(PlanFiguresAgree, AnUnreadableGasIsNeverPlannedAsAnother) {
    forEachRun([](const ModeTree& reference, const DuzeduridRun&, const std::string& name) {
        auto tree = reference;
        if (tree.mode == ProvMode::rec) {
            tree.answers.recGas = "xyz";
        } else {
            auto rows = *tree.answers.memory(GasBranch::manual).manual;
            rows.front().gas = "xyz";
            tree = Duzedurid::setManual(tree, rows);
        }
        const auto run = DuzeduridMapper::run(tree, context(Units::system()));
        ASSERT_TRUE(run.result.error) << name;
        ASSERT_FALSE(run.summary.warnings.empty()) << name;
        const auto said =
            PlanCodes::warning(run.summary.warnings.front(), {}, I18n::language() == "ru");
        EXPECT_TRUE(contains(said, "xyz")) << name << ": " << said;
        EXPECT_EQ(*run.result.error, said) << name;
    });
}

TEST(PlanFiguresAgree, AShortfallInPsiIsConvertedOnceAndRoundedOnce) {
    const tests::ScopedUnits units(UnitSystem::imperial);
    const tests::ScopedLanguage language("en");
    struct Case {
        const char* name;
        double shortfallBar;
        const char* psi;
    };
    // 27.03 bar is 392.04 psi: 393 psi, never the 406 psi of 28 whole bar.
    const Case cases[] = {{"just over a whole bar", 27.03, "393 psi"},
                          {"a whole bar", 27.0, "392 psi"},
                          {"a hair over a psi step", 13.8, "201 psi"},
                          {"a large shortfall", 92.3, "1\u202F339 psi"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Units::formatUp(c.shortfallBar, UnitQuantity::pressure), c.psi) << c.name;
        // Every sentence that names the shortfall names the same figure.
        for (const auto& said :
             {GasWords::shortBy(c.shortfallBar, 200), GasWords::left(-c.shortfallBar, 200),
              GasWords::planBar(-c.shortfallBar, "", 200), GasWords::shortBar(c.shortfallBar, 0)}) {
            EXPECT_TRUE(contains(said, c.psi)) << c.name << ": " << said;
        }
    }
    // Metric figures stay whole bar taken up.
    const tests::ScopedUnits metric(UnitSystem::metric);
    EXPECT_EQ(Units::formatUp(27.03, UnitQuantity::pressure), "28 bar");
    EXPECT_EQ(Units::formatUp(27.0, UnitQuantity::pressure), "27 bar");
    EXPECT_EQ(Units::formatUp(-3, UnitQuantity::pressure), "0 bar");
}

TEST(PlanFiguresAgree, ASwitchDepthIsTheDepthTheTableSwitchesAt) {
    forEachRun([](const ModeTree& tree, const DuzeduridRun& run, const std::string& name) {
        if (tree.mode != ProvMode::ocTech) {
            return;
        }
        ASSERT_FALSE(run.result.error) << name;
        const auto rows = *tree.answers.memory(GasBranch::manual).manual;
        const auto checks = DuzeduridGasFork::checks(tree, rows, context(Units::system()));
        ASSERT_EQ(checks.size(), rows.size()) << name;
        for (std::size_t i = 1; i < rows.size(); ++i) {
            const auto gas = checks[i].gas->name();
            // The first stop breathed on the row's gas is where the table switches.
            const auto first = std::find_if(
                run.result.steps.begin(), run.result.steps.end(),
                [&gas](const PlanStep& s) { return s.gasName == gas && s.kind == StepKind::stop; });
            ASSERT_NE(first, run.result.steps.end()) << name << " " << gas;
            EXPECT_NEAR(checks[i].switchM, first->startDepth, 1e-6) << name << " " << gas;
        }
        // The planner's note on the switch names the table's depth too.
        const std::string at = " " + Units::format(checks[1].switchM, UnitQuantity::depth) + ":";
        bool named = false;
        for (const auto& w : run.result.warnings) {
            if (contains(w.text, checks[1].gas->name()) && contains(w.text, "%")) {
                EXPECT_TRUE(contains(w.text, at)) << name << ": " << w.text << " / " << at;
                named = true;
            }
        }
        EXPECT_TRUE(named) << name;
    });
}

TEST(PlanFiguresAgree, OneBottomTimeOnTheNameTheResultAndThePrint) {
    forEachRun([](const ModeTree& tree, const DuzeduridRun& run, const std::string& name) {
        if (run.vizu) {
            return;
        }
        ASSERT_FALSE(run.result.error) << name;
        // The figure before the plan is run is the one the planner gives.
        const double bottom = PlanFormatter::bottomTimeMinutes(run.result);
        EXPECT_DOUBLE_EQ(PlanFormatter::bottomTimeMinutes(run.input), bottom) << name;
        // The typed time is time at depth: the bottom time adds the descent.
        EXPECT_GT(bottom, tree.answers.time) << name;
        const bool ru = I18n::language() == "ru";
        const auto title = PlanCodes::planName(tree, context(Units::system()), ru);
        const std::string minutes = " / " + std::to_string(static_cast<int>(bottom)) + " ";
        EXPECT_TRUE(contains(title, minutes)) << name << ": " << title;
        // Renaming after a change of the plan keeps the name when the plan is the same.
        auto plan = run.input;
        plan.name = title;
        const auto renamed = PlanCodes::retitled(title, plan);
        ASSERT_TRUE(renamed) << name;
        EXPECT_EQ(*renamed, title) << name;
        // The print's bottom time line and the slate name the same minutes.
        const auto totals = PlanFormatter::totals(run.result);
        ASSERT_FALSE(totals.empty()) << name;
        EXPECT_TRUE(contains(totals.front(), PlanFormatter::clock(bottom))) << name;
        const auto slate = PlanFormatter::slate(plan, plan.name, run.result, nullptr, {});
        EXPECT_TRUE(contains(slate, totals.front())) << name << "\n" << slate;
    });
}

TEST(PlanFiguresAgree, OneDescentAndOneLevelTimeInTheHeadingTheSlateAndTheTable) {
    struct Case {
        const char* name;
        ProvMode mode;
        double depthM;
        double timeMin;
    };
    // Descents that end on the half minute and on a third of one.
    const Case cases[] = {{"trimix at 45 m", ProvMode::ocTech, 45, 25},
                          {"trimix at 60 m", ProvMode::ocTech, 60, 25},
                          {"trimix at 30 m", ProvMode::ocTech, 30, 20}};
    for (const auto& c : cases) {
        for (const auto& variant : variants()) {
            const tests::ScopedUnits units(variant.units);
            const tests::ScopedLanguage language(variant.language);
            const std::string name = std::string(c.name) + " · " + variant.name;
            const auto tree = withRows(
                c.mode, {row("Tx21/35", {}, 24.0), row("EAN50", 21.0, 11.1), row("O2", 6.0, 11.1)},
                c.depthM, c.timeMin);
            const auto run = DuzeduridMapper::run(tree, context(variant.units));
            ASSERT_FALSE(run.result.error) << name;
            const auto& steps = run.result.steps;
            const auto level = std::find_if(steps.begin(), steps.end(), [](const PlanStep& s) {
                return s.kind == StepKind::level;
            });
            ASSERT_NE(level, steps.end()) << name;
            const double descent = PlanFormatter::descentMinutes(run.result);
            // The descent the heading names is the one the table shows, at the plan's rate.
            EXPECT_NEAR(descent, run.input.levels.front().depthM / run.input.settings.descentRate,
                        1e-6)
                << name;
            const auto heading = PlanFormatter::totals(run.result).front();
            EXPECT_TRUE(contains(heading, PlanFormatter::holdClock(descent)))
                << name << ": " << heading;
            EXPECT_TRUE(contains(heading, PlanFormatter::holdClock(level->runtimeMin)))
                << name << ": " << heading;
            const auto slate =
                PlanFormatter::slate(run.input, run.input.name, run.result, nullptr, {});
            // The level holds on to the run's next whole minute: the typed time at depth is
            // named only beside the hold the table shows, as one level's two figures.
            const auto display = ScheduleDisplay::steps(run.result);
            const auto row = std::find_if(display.begin(), display.end(), [](const PlanStep& s) {
                return s.kind == StepKind::level;
            });
            ASSERT_NE(row, display.end()) << name;
            const std::string hold = PlanFormatter::scheduleTimes(display)
                                         .duration[static_cast<std::size_t>(row - display.begin())];
            EXPECT_TRUE(contains(slate, OwUiText::text("owBottomLonger", hold))) << name << "\n"
                                                                                 << slate;
            EXPECT_TRUE(contains(slate, " " + hold + " ")) << name << "\n" << slate;
            EXPECT_TRUE(contains(slate, heading)) << name << "\n" << slate;
        }
    }
}

TEST(PlanFiguresAgree, OneCaveLineTurnsAndTurnsRedAlikeInBothUnitSystems) {
    const tests::ScopedLanguage language("en");
    struct Case {
        const char* name;
        double lengthM;
        double depthM;
    };
    // Lines turned by rock bottom, lines whose way out turns red first, with and without stops.
    const Case cases[] = {{"1,000 m at 20 m", 1000, 20}, {"1,000 m at 15 m", 1000, 15},
                          {"1,200 m at 12 m", 1200, 12}, {"800 m at 25 m", 800, 25},
                          {"600 m at 30 m", 600, 30},    {"2,000 m at 8 m", 2000, 8},
                          {"300 m at 10 m", 300, 10}};
    // One dive: the fill is typed, since an empty one plans the round fill of each system.
    const auto typedLine = [](double lengthM, double depthM) {
        auto tree = caveLine(lengthM, depthM);
        auto& rows = *tree.answers.branches[GasBranch::manual].manual;
        rows.front().startBar = 200;
        return tree;
    };
    for (const auto& c : cases) {
        const auto metric = [&] {
            const tests::ScopedUnits units(UnitSystem::metric);
            return DuzeduridMapper::run(typedLine(c.lengthM, c.depthM),
                                        context(UnitSystem::metric));
        }();
        const tests::ScopedUnits units(UnitSystem::imperial);
        const auto imperial =
            DuzeduridMapper::run(typedLine(c.lengthM, c.depthM), context(UnitSystem::imperial));
        ASSERT_TRUE(metric.vizu && imperial.vizu) << c.name;
        ASSERT_FALSE(metric.vizu->error || imperial.vizu->error) << c.name;
        ASSERT_TRUE(metric.vizu->turn && imperial.vizu->turn) << c.name;
        const auto& m = *metric.vizu->turn;
        const auto& i = *imperial.vizu->turn;
        const std::string note = I18n::text(TextId{17862});
        // One limiting rule, and one reach of the rule: the way in is the same dive.
        EXPECT_EQ(i.limit, m.limit) << c.name;
        EXPECT_NEAR(i.ruleM, m.ruleM, 1e-9) << c.name;
        EXPECT_EQ(i.rockBottomM.has_value(), m.rockBottomM.has_value()) << c.name;
        // The turn is the metric one, or one whose out-of-gas exit or way out stops on the feet
        // grid, and the sheet and slate say so where they show it.
        const auto sheet = VizuSheet::text(VizuSheet::build(imperial.input, *imperial.vizu));
        const auto slate = VizuInventorySheet::slate(imperial.input, *imperial.vizu);
        if (std::abs(i.maxPenetrationM - m.maxPenetrationM) > 1e-9) {
            EXPECT_TRUE(contains(sheet, note)) << c.name;
            EXPECT_TRUE(contains(slate, note)) << c.name;
            EXPECT_LE(std::abs(i.maxPenetrationM - m.maxPenetrationM), 3.0) << c.name;
        }
        // Each imperial figure is the plan's exact one converted once, never a rounded metre.
        const auto line = VizuFormatter::maxPenetrationLine(*imperial.vizu);
        ASSERT_TRUE(line) << c.name;
        EXPECT_TRUE(contains(*line, VizuFormat::metres(i.maxPenetrationM)))
            << c.name << ": " << *line;
        const auto mt = VizuTrack::of(*metric.vizu);
        const auto it = VizuTrack::of(*imperial.vizu);
        ASSERT_TRUE(mt && it) << c.name;
        ASSERT_EQ(it->redFromM().has_value(), mt->redFromM().has_value()) << c.name;
        if (!mt->redFromM()) {
            continue;
        }
        const auto summary = VizuTrackText::summary(*it);
        const auto red = std::find_if(summary.begin(), summary.end(), [&](const auto& l) {
            return contains(l.text, VizuFormat::metres(*it->redFromM()));
        });
        ASSERT_NE(red, summary.end()) << c.name;
        const bool same = std::abs(*it->redFromM() - *mt->redFromM()) < 1e-9 &&
                          it->redSource() == mt->redSource();
        if (!same) {
            // A red zone a little off the metric plan's: the line under it says why.
            ASSERT_NE(std::next(red), summary.end()) << c.name;
            EXPECT_EQ(std::next(red)->text, VizuTrackText::feetGridNote(*imperial.vizu)) << c.name;
            EXPECT_TRUE(std::next(red)->text.starts_with(note)) << c.name;
            EXPECT_LE(std::abs(*it->redFromM() - *mt->redFromM()), 3.0) << c.name;
        }
        // The metric plan never carries the note.
        for (const auto& l : [&] {
                 const tests::ScopedUnits metricUnits(UnitSystem::metric);
                 return VizuTrackText::summary(*mt);
             }()) {
            EXPECT_FALSE(l.text.starts_with(note)) << c.name;
        }
    }
}

TEST(PlanFiguresAgree, ARockBottomTurnIsNamedAlikeOnEveryOutput) {
    std::size_t limited = 0;
    forEachRun([&limited](const ModeTree&, const DuzeduridRun& run, const std::string& name) {
        if (!run.vizu || !run.vizu->turn || run.vizu->turn->limit != Vizu::TurnLimit::rockBottom) {
            return;
        }
        ++limited;
        const auto& turn = *run.vizu->turn;
        auto plan = run.input;
        plan.name = "Reference line";
        const std::string distance = VizuFormat::metres(turn.maxPenetrationM);
        const std::string time = VizuFormat::turnMinutes(turn.maxPenetrationRt);
        // The pressure of the back gas at the turn, taken up to the shown step as every turn
        // pressure is; of the stage when one is breathed there.
        const auto back = VizuRoute::bottomCylinder(run.input, *run.input.vizu);
        const auto named = VizuTrackText::turnCylinders(*run.vizu);
        const auto stages = VizuRoute::stageCylinders(run.input, *run.input.vizu);
        const bool onStage = !named.empty() &&
                             std::ranges::find(stages, named.front().cylinderIndex) != stages.end();
        const auto cylinder =
            onStage ? named.begin()
                    : std::find_if(turn.cylinders.begin(), turn.cylinders.end(),
                                   [back](const auto& c) { return c.cylinderIndex == back; });
        ASSERT_NE(cylinder, onStage ? named.end() : turn.cylinders.end()) << name;
        const std::string pressure = Units::numberUp(cylinder->turnBar, UnitQuantity::pressure);
        const auto turnLine = VizuTrackText::turnLine(plan, *run.vizu);
        ASSERT_TRUE(turnLine) << name;
        // The guided result card names the turn line's pressure, a nearer limit's included (a
        // card's route run keeps no guided summary).
        const auto gas = std::find_if(run.summary.gas.begin(), run.summary.gas.end(),
                                      [](const auto& g) { return g.turnPressure.has_value(); });
        if (!run.summary.gas.empty()) {
            ASSERT_NE(gas, run.summary.gas.end()) << name;
            EXPECT_TRUE(contains(*turnLine, " " + NodeValue::pressure(*gas->turnPressure)))
                << name << ": " << NodeValue::pressure(*gas->turnPressure) << " / " << *turnLine;
        }
        const auto track = VizuTrack::of(*run.vizu);
        ASSERT_TRUE(track) << name;
        // A nearer scooter, team or current limit names its own pressure (checked on its own).
        const bool extended = VizuVerdict::extendedTurnLabel(*track, *run.vizu).has_value();
        EXPECT_EQ(contains(*turnLine, pressure), !extended)
            << name << ": " << *turnLine << " / " << pressure;
        const auto maxLine = VizuFormatter::maxPenetrationLine(*run.vizu);
        ASSERT_TRUE(maxLine) << name;
        EXPECT_TRUE(contains(*maxLine, distance)) << name << ": " << *maxLine;
        EXPECT_TRUE(contains(*maxLine, time)) << name << ": " << *maxLine;
        // The headline turns where the rock bottom does.
        const auto verdict = VizuVerdict::of(*track, *run.vizu);
        // Unless a nearer scooter, team or current limit turns the dive first.
        if (!extended) {
            EXPECT_TRUE(contains(verdict.headline, distance))
                << name << ": " << verdict.headline << " / " << distance;
        }
        EXPECT_EQ(track->redSource(), VizuTrack::RedSource::rockBottom) << name;
        // Details, text slate and cave sheet: the same turn line and the same reach.
        const auto details = VizuTrackText::summary(*track);
        EXPECT_TRUE(std::any_of(details.begin(), details.end(), [&](const auto& l) {
            return contains(l.text, distance);
        })) << name;
        const auto slate = VizuInventorySheet::slate(plan, *run.vizu);
        const auto sheet = VizuSheet::text(VizuSheet::build(plan, *run.vizu));
        for (const auto& [what, text] : {std::pair{"slate", slate}, std::pair{"sheet", sheet}}) {
            EXPECT_TRUE(contains(text, *turnLine)) << name << " " << what << "\n" << text;
        }
        // The slate's warnings say how far rock bottom reaches; the sheet places the one turn,
        // a nearer limit's when one comes first.
        EXPECT_TRUE(contains(slate, distance)) << name << "\n" << slate;
        const std::string reach =
            extended ? VizuFormat::metres(VizuVerdict::turnLimitM(*track, *run.vizu)) : distance;
        EXPECT_TRUE(contains(sheet, reach)) << name << "\n" << sheet;
        EXPECT_TRUE(contains(slate, verdict.headline)) << name << "\n" << slate;
    });
    // The cave lines of the table are turned by rock bottom, in every variant.
    EXPECT_GE(limited, 4u);
}

// A descending surveyed line turned by rock bottom short of its end: the red zone is judged on
// the dive that turns, as the turn is, not on the deco of a dive to the end of the line.
TEST(PlanFiguresAgree, ARedZoneOnADescendingLineStartsWhereItsTurnIs) {
    const tests::ScopedUnits units(UnitSystem::metric);
    const tests::ScopedLanguage language("en");
    const auto run = changed(overASurvey(true))(caveLine(600, 21), context(UnitSystem::metric));
    ASSERT_TRUE(run.vizu && run.vizu->turn);
    ASSERT_EQ(run.vizu->turn->limit, Vizu::TurnLimit::rockBottom);
    const auto track = VizuTrack::of(*run.vizu);
    ASSERT_TRUE(track);
    const auto headline = VizuVerdict::of(*track, *run.vizu).headline;
    EXPECT_TRUE(contains(headline, VizuFormat::metres(run.vizu->turn->maxPenetrationM)))
        << headline;
}

TEST(PlanFiguresAgree, ASwimTooLongToPlanSaysWhy) {
    forEachRun([](const ModeTree& reference, const DuzeduridRun&, const std::string& name) {
        if (reference.mode != ProvMode::vizu) {
            return;
        }
        // 20 km of line at 15 m/min: one stretch outlasts what a plan can hold.
        auto tree = reference;
        tree.answers.routePenetration = 20000;
        const auto run = DuzeduridMapper::run(tree, context(Units::system()));
        ASSERT_TRUE(run.result.error) << name;
        const std::string sentence = I18n::text(TextId{20100}, "{0}", "{1}");
        const std::string opening = sentence.substr(0, sentence.find("{0}"));
        ASSERT_FALSE(opening.empty());
        EXPECT_TRUE(contains(*run.result.error, opening)) << name << ": " << *run.result.error;
        EXPECT_TRUE(contains(*run.result.error, "600")) << name << ": " << *run.result.error;
        ASSERT_TRUE(run.vizu) << name;
        EXPECT_EQ(run.vizu->error, run.result.error) << name;
    });
}

/// A pressure figure with a minus in front of it ("-115 bar", "−1 661 psi"), if the text holds one.
std::optional<std::string> negativePressure(const std::string& text) {
    for (const std::string minus : {"-", "\u2212"}) {
        for (auto at = text.find(minus); at != std::string::npos; at = text.find(minus, at + 1)) {
            auto end = at + minus.size();
            if (end >= text.size() || !std::isdigit(static_cast<unsigned char>(text[end]))) {
                continue;
            }
            while (end < text.size() &&
                   (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == ' ' ||
                    text[end] == ',' || text[end] == '.')) {
                ++end;
            }
            const std::string unit = Units::label(UnitQuantity::pressure);
            if (text.compare(end, unit.size(), unit) == 0 ||
                text.compare(end - 1, unit.size() + 1, " " + unit) == 0) {
                return text.substr(at, end + unit.size() - at);
            }
        }
    }
    return std::nullopt;
}

TEST(PlanFiguresAgree, AScooterFailureShortOfGasReadsAsAShortfall) {
    std::size_t failures = 0;
    forEachRun([&failures](const ModeTree&, const DuzeduridRun& run, const std::string& name) {
        if (!run.vizu || !run.input.vizu->dpv) {
            return;
        }
        auto plan = run.input;
        plan.name = "Reference line";
        ASSERT_TRUE(run.vizu->max && run.vizu->max->dpv) << name;
        const auto& dpv = run.vizu->max->dpv;
        const auto worst =
            std::find_if(dpv->rows.begin(), dpv->rows.end(), [](const auto& r) { return r.worst; });
        ASSERT_NE(worst, dpv->rows.end()) << name;
        // The reference scooter line is one whose failure leaves the swim and the tow short.
        ASSERT_LT(worst->swimBar.value_or(0), -0.5) << name;
        ASSERT_LT(worst->towBar.value_or(0), -0.5) << name;
        ++failures;
        // Every output names the shortfall as the failure row does, in the same figure.
        const double fill = GasWords::capBar(run.input);
        const auto swim = GasWords::shortBy(-*worst->swimBar, fill);
        const auto tow = GasWords::shortBy(-*worst->towBar, fill);
        std::vector<std::pair<std::string, std::string>> outputs{
            {"slate", VizuInventorySheet::slate(plan, *run.vizu)},
            {"sheet", VizuSheet::text(VizuSheet::build(plan, *run.vizu))}};
        std::string warnings;
        for (const auto& w : run.vizu->warnings) {
            warnings += w.text + "\n";
        }
        outputs.emplace_back("warnings", warnings);
        std::string details;
        for (const auto& card : VizuMaxReport::cards(plan, *run.vizu)) {
            for (const auto& line : card.lines) {
                details += line.text + "\n";
            }
            if (card.table) {
                for (const auto& row : card.table->rows) {
                    for (const auto& cell : row) {
                        details += cell + " | ";
                    }
                    details += "\n";
                }
            }
        }
        outputs.emplace_back("details", details);
        for (const auto& [what, text] : outputs) {
            const auto negative = negativePressure(text);
            EXPECT_FALSE(negative) << name << " " << what << ": " << negative.value_or("") << "\n"
                                   << text;
        }
        for (const auto& [what, text] : {outputs[0], outputs[2], outputs[3]}) {
            EXPECT_TRUE(contains(text, swim)) << name << " " << what << ": " << swim << "\n"
                                              << text;
            EXPECT_TRUE(contains(text, tow)) << name << " " << what << ": " << tow << "\n" << text;
        }
    });
    EXPECT_EQ(failures, variants().size());
}

TEST(PlanFiguresAgree, AScooterTurnNamesThePressureOfTheGasBreathedThere) {
    std::size_t checked = 0;
    forEachRun([&checked](const ModeTree&, const DuzeduridRun& run, const std::string& name) {
        if (!run.vizu || !run.input.vizu->dpv) {
            return;
        }
        auto plan = run.input;
        plan.name = "Reference line";
        const auto track = VizuTrack::of(*run.vizu);
        ASSERT_TRUE(track) << name;
        ASSERT_TRUE(VizuVerdict::extendedTurnLabel(*track, *run.vizu)) << name;
        const double limitM = VizuVerdict::turnLimitM(*track, *run.vizu);
        const auto& points = run.input.vizu->points;
        // The back gas on reaching the limit, between the pressures of the leg's two points: the
        // reference leg is level and ridden at one speed, so the pressure falls evenly.
        const auto next = std::find_if(points.begin(), points.end(),
                                       [limitM](const auto& p) { return p.distanceM > limitM; });
        ASSERT_NE(next, points.begin()) << name;
        ASSERT_NE(next, points.end()) << name;
        const auto to = next - points.begin();
        const auto back = track->backCylinder();
        const double fromBar = track->barsAtPoint(to - 1, true)[static_cast<std::size_t>(back)];
        const double toBar = track->barsAtPoint(to, true)[static_cast<std::size_t>(back)];
        const double share =
            (limitM - std::prev(next)->distanceM) / (next->distanceM - std::prev(next)->distanceM);
        const double expected = fromBar + (toBar - fromBar) * share;
        const auto turnLine = VizuTrackText::turnLine(plan, *run.vizu);
        ASSERT_TRUE(turnLine) << name;
        // Within one shown step of the figure taken up.
        const double step = Units::isImperial() ? 1 / 14.5038 : 1;
        bool named = false;
        for (const double bar : {expected - step, expected, expected + step}) {
            named =
                named || contains(*turnLine, " " + Units::numberUp(bar, UnitQuantity::pressure) +
                                                 " " + Units::label(UnitQuantity::pressure));
        }
        EXPECT_TRUE(named) << name << ": " << *turnLine << " / " << expected << " bar";
        // Not the rock-bottom turn's pressure farther in.
        const auto& cylinders = run.vizu->turn->cylinders;
        const auto rb = std::find_if(cylinders.begin(), cylinders.end(),
                                     [back](const auto& c) { return c.cylinderIndex == back; });
        ASSERT_NE(rb, cylinders.end()) << name;
        EXPECT_GT(expected, rb->turnBar + 5) << name;
        EXPECT_FALSE(
            contains(*turnLine, " " + Units::numberUp(rb->turnBar, UnitQuantity::pressure) + " "))
            << name << ": " << *turnLine;
        // The slate and the sheet name that turn line.
        const auto slate = VizuInventorySheet::slate(plan, *run.vizu);
        const auto sheet = VizuSheet::text(VizuSheet::build(plan, *run.vizu));
        EXPECT_TRUE(contains(slate, *turnLine)) << name << "\n" << slate;
        EXPECT_TRUE(contains(sheet, *turnLine)) << name << "\n" << sheet;
        ++checked;
    });
    EXPECT_EQ(checked, variants().size());
}

TEST(PlanFiguresAgree, AGuidedSlateNamesItsGasesInTheDiversLanguage) {
    forEachRun([](const ModeTree&, const DuzeduridRun& run, const std::string& name) {
        if (run.vizu || I18n::language() != "ru") {
            return;
        }
        auto plan = run.input;
        plan.name = "Reference";
        const auto slate = PlanFormatter::slate(plan, plan.name, run.result,
                                                run.bailout ? &*run.bailout : nullptr, {});
        EXPECT_FALSE(contains(slate, "Air")) << name << "\n" << slate;
    });
}

TEST(PlanFiguresAgree, ANoStopPlansSlateAndNotesNameNoDecompression) {
    std::size_t noStop = 0;
    forEachRun([&noStop](const ModeTree&, const DuzeduridRun& run, const std::string& name) {
        if (run.vizu || run.result.error) {
            return;
        }
        auto plan = run.input;
        plan.name = "Reference";
        const auto slate = PlanFormatter::slate(plan, plan.name, run.result,
                                                run.bailout ? &*run.bailout : nullptr, {});
        const auto notes = PlanFormatter::wetNotes(plan, run.result, nullptr, plan.name);
        // The slate's figure is the time to surface, which a plan without stops has too.
        noStop += PlanFormatter::hasDecoStops(run.result) ? 0 : 1;
        EXPECT_TRUE(contains(slate, I18n::text(SlateText::totals,
                                               PlanFormatter::slateMinutes(run.result.decoTimeMin),
                                               PlanFormatter::slateMinutes(run.result.runtimeMin),
                                               PlanFormatter::cnsPercent(run.result.cns))))
            << name << "\n"
            << slate;
        if (I18n::language() == "en") {
            EXPECT_TRUE(
                contains(notes, "TTS " + PlanFormatter::clock(run.result.decoTimeMin) + " ·"))
                << name << "\n"
                << notes;
        }
    });
    EXPECT_GT(noStop, 0u);
}

TEST(PlanFiguresAgree, ABailoutThatCannotBePlannedSaysSoOnce) {
    // The walked rebreather: a bailout of one 11.1 L cylinder of the diluent, no deco gas.
    auto tree = withRows(ProvMode::ccrTech, {row("Tx 18/45", {}, 11.1)}, 50, 25);
    tree.answers.diluent = "Tx 18/45";
    const tests::ScopedLanguage language("en");
    const auto run = DuzeduridMapper::run(tree, context(UnitSystem::metric));
    ASSERT_TRUE(run.bailout);
    ASSERT_TRUE(run.bailout->error);
    std::size_t named = 0;
    for (const auto& code : run.summary.warnings) {
        named += contains(PlanCodes::warning(code, {}, false), *run.bailout->error) ? 1 : 0;
    }
    EXPECT_EQ(named, 1u);
}

TEST(PlanFiguresAgree, ACaveSlateNamesItsGasesInTheDiversLanguage) {
    std::size_t entryStages = 0;
    forEachRun([&entryStages](const ModeTree&, const DuzeduridRun& run, const std::string& name) {
        const bool breathesAir = std::any_of(run.input.cylinders.begin(), run.input.cylinders.end(),
                                             [](const Cylinder& c) { return c.gas == Gas::air; });
        if (!run.vizu || I18n::language() != "ru" || !breathesAir) {
            return;
        }
        auto plan = run.input;
        plan.name = "Reference line";
        // The deco table, its notes, the stage table and the gas summary, the headline, the
        // warnings, the cylinders' labels and the wet notes: one name for air.
        const std::string air = GasWords::shown("Air");
        ASSERT_NE(air, "Air");
        const auto track = VizuTrack::of(*run.vizu);
        ASSERT_TRUE(track) << name;
        std::string notes;
        for (const auto& w : run.vizu->warnings) {
            notes += w.text + "\n";
        }
        std::string labels;
        for (std::size_t c = 0; c < plan.cylinders.size(); ++c) {
            labels += track->label(static_cast<std::int64_t>(c)) + "\n";
        }
        for (const auto& [what, text] :
             {std::pair{"slate", VizuInventorySheet::slate(plan, *run.vizu)},
              std::pair{"sheet", VizuSheet::text(VizuSheet::build(plan, *run.vizu))},
              std::pair{"headline", VizuVerdict::of(*track, *run.vizu).headline},
              std::pair{"notes", notes}, std::pair{"cylinders", labels},
              std::pair{"wet notes",
                        PlanFormatter::wetNotes(plan, run.result, &*run.vizu, plan.name)}}) {
            EXPECT_FALSE(contains(text, "Air")) << name << " " << what << "\n" << text;
        }
        EXPECT_TRUE(contains(labels, air)) << name << "\n" << labels;
        // A stage left at the entry goes by its gas name: the Russian one.
        for (std::size_t i = 0; i < run.input.vizu->stages.size(); ++i) {
            if (VizuRoute::dropIndex(*run.input.vizu, run.input.vizu->stages[i]) == 0) {
                EXPECT_EQ(Vizu::stageLabel(plan, *run.input.vizu, static_cast<std::int64_t>(i)),
                          air)
                    << name;
                ++entryStages;
            }
        }
    });
    EXPECT_EQ(entryStages, 2u); // the plan with a stage at the entry, in metric and imperial
}

TEST(PlanFiguresAgree, AProposalsReserveTickIsTheVerdictOfTheResultItGives) {
    struct Case {
        const char* name;
        double lengthM;
        double depthM;
        double timeMin;
    };
    // Lines the proposal equips without stops, with stops, and past what the back gas holds.
    const Case cases[] = {{"1,000 m at 20 m", 1000, 20, 30},
                          {"600 m at 35 m", 600, 35, 40},
                          {"1,500 m at 45 m", 1500, 45, 50}};
    std::size_t cards = 0;
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        const auto c = context(variant.units);
        for (const auto& line : cases) {
            auto tree = caveLine(line.lengthM, line.depthM);
            tree.answers.time = line.timeMin;
            for (const auto& card : DuzeduridGasFork::calcCards(tree, c)) {
                const std::string which = std::string(line.name) + " · " + variant.name +
                                          " · pick " + std::to_string(static_cast<int>(card.pick));
                // The result the diver gets on choosing the card.
                auto picked = Duzedurid::setCalcPick(tree, card.pick);
                picked.answers.branch = GasBranch::calc;
                const auto chosen = DuzeduridMapper::run(picked, c);
                EXPECT_EQ(card.summary.warnings, chosen.summary.warnings) << which;
                ++cards;
                if (card.reserveShort() || !chosen.vizu) {
                    continue;
                }
                // A card marked "reserve ✓" gives a plan no reserve or out-of-gas warning
                // speaks against, and whose out-of-gas line carries the same tick.
                for (const auto& w : chosen.vizu->warnings) {
                    EXPECT_NE(w.severity, WarningSeverity::danger) << which << ": " << w.text;
                }
                if (const auto oog = VizuFormatter::outOfGasLine(chosen.input, *chosen.vizu)) {
                    EXPECT_FALSE(contains(*oog, "✗")) << which << ": " << *oog;
                }
            }
        }
    }
    EXPECT_GT(cards, 0u);
}

TEST(PlanFiguresAgree, TheMyPlansRowRunsAsTheHeadlinesPlan) {
    forEachRun([](const ModeTree&, const DuzeduridRun& run, const std::string& name) {
        if (!run.vizu) {
            return;
        }
        // The list calculates the stored plan on its own: the run time it shows beside the
        // plan's name is the run time of the result the headline speaks of.
        auto stored = run.input;
        stored.name = "Reference line";
        const auto listed = Planning::plan(stored);
        ASSERT_FALSE(listed.error) << name << ": " << *listed.error;
        EXPECT_EQ(std::lround(listed.runtimeMin), std::lround(run.vizu->plan.runtimeMin)) << name;
        // The row's depth is the deepest of the line, as the headline's dive reaches it.
        double deepest = 0;
        for (const auto& point : run.input.vizu->points) {
            deepest = std::max(deepest, point.depthM);
        }
        ASSERT_FALSE(stored.levels.empty()) << name;
        double rowDepth = 0;
        for (const auto& level : stored.levels) {
            rowDepth = std::max(rowDepth, level.depthM);
        }
        EXPECT_EQ(Units::format(rowDepth, UnitQuantity::depth, 0),
                  Units::format(deepest, UnitQuantity::depth, 0))
            << name;
    });
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_test_cpp
