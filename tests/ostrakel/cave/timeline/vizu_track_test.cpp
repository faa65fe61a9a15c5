// The track of a computed cave dive: red zone, back gas, stage lines; and its verdict.
#include "ostrakel/cave/timeline/vizu_track.hpp"

#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/timeline/vizu_full_engine.hpp"
#include "ostrakel/cave/timeline/vizu_track_text.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/cave/timeline/vizu_what_if_text.hpp"
#include "ostrakel/caveplan/vizu_drawing_text.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_gas_text.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <limits>

namespace ostrakel_tests::vizu_track_test_cpp {

namespace {

using namespace ostrakel;
namespace fx = ostrakel::testing;
using VizuVerdict::Level;

// of() needs a main run, a result without error and the source plan, and gives nothing if one of
// them is missing. Each case spoils a single part of a fresh copy, so a failure points at one
// precondition.
TEST(VizuTrack, NeedsACalculatedCaveDive) {
    auto result = fx::calculated(fx::ocLine());
    EXPECT_TRUE(VizuTrack::of(result));
    auto noRun = result;
    noRun.mainRun.reset();
    EXPECT_FALSE(VizuTrack::of(noRun));
    auto failed = result;
    failed.error = "x";
    EXPECT_FALSE(VizuTrack::of(failed));
    auto noSource = result;
    noSource.source.reset();
    EXPECT_FALSE(VizuTrack::of(noSource));
}

// The track does not search for the rule's turn again but takes it from the engine's turn record.
// The later cases edit copies of one result without a new calculation, which shows which field
// selects each red source: beforeTarget, the limit, or an invalid through trip.
TEST(VizuTrack, RedZoneStartsAtTheEnginesTurnByTheRule) {
    const auto result = fx::calculated(fx::ocLine());
    ASSERT_TRUE(result.turn);
    ASSERT_TRUE(result.turn->beforeTarget);
    const auto track = VizuTrack::of(result);
    ASSERT_TRUE(track);
    EXPECT_EQ(track->redSource(), VizuTrack::RedSource::turnRule);
    ASSERT_TRUE(track->redFromMin());
    // The start time must be the engine's own figure, while the distance may differ by up to half
    // a metre.
    EXPECT_DOUBLE_EQ(*track->redFromMin(), result.turn->maxPenetrationRt);
    EXPECT_NEAR(*track->redFromM(), result.turn->maxPenetrationM, 0.5);
    // The all-gas search finds the same place within its resolution, or later.
    if (const auto all = track->allGasRedMin()) {
        // The rule holds back gas that the all-gas search lets the diver use, so the all-gas limit
        // cannot come earlier than the rule's.
        EXPECT_GE(*all, *track->redFromMin() - 1e-9);
    }
    EXPECT_GT(track->exitMin(), track->turnMin());
    EXPECT_DOUBLE_EQ(track->totalMin(), result.plan.runtimeMin);
    // A factor of 2 means that the gas available has to cover twice the gas needed.
    EXPECT_EQ(track->ruleK(), 2);

    // Without the engine's turn before the target the rule gives no red start.
    auto reached = result;
    reached.turn->beforeTarget = false;
    reached.turn->usedL = reached.turn->allowedL;
    const auto allGas = VizuTrack::of(reached);
    // Both sides are optional. If the dive has no all-gas limit either, both are empty and equal,
    // which is why the source is checked only when a start exists.
    EXPECT_EQ(allGas->redFromMin(), allGas->allGasRedMin());
    if (allGas->redFromMin()) {
        EXPECT_EQ(allGas->redSource(), VizuTrack::RedSource::allGas);
    }

    auto rockBottom = result;
    // Only the limit's kind changes. The source has to follow that field, while the place of the
    // turn stays the same.
    rockBottom.turn->limit = Vizu::TurnLimit::rockBottom;
    EXPECT_EQ(VizuTrack::of(rockBottom)->redSource(), VizuTrack::RedSource::rockBottom);

    auto through = result;
    // The copied turn record still holds a turn by the rule, yet the invalid through trip decides:
    // the red zone starts at its backRt, 3 min into the dive.
    through.through = VizuThrough::Info{.backRt = 3.0, .valid = false};
    const auto noReturn = VizuTrack::of(through);
    EXPECT_EQ(noReturn->redSource(), VizuTrack::RedSource::noReturn);
    EXPECT_NEAR(*noReturn->redFromMin(), 3.0, 1e-6);
}

// Takes the back gas through its four verdicts: ok, out of gas, below reserve and not applicable.
// The reserve is a fraction of the fill rounded up to a whole bar, so 232 / 3 = 77.33 becomes 78.
TEST(VizuTrack, BackGasAndItsVerdict) {
    const auto easy = VizuTrack::of(fx::calculated(fx::comfortableLine()));
    ASSERT_TRUE(easy);
    EXPECT_FALSE(easy->redFromMin());
    // A third of 232 bar taken up to the whole bar the outputs read.
    EXPECT_NEAR(*easy->backReserveBar(), 78, 1e-9);
    ASSERT_TRUE(easy->backEndBar());
    // The diver may go on breathing the back gas after the exit, so the end pressure is at most
    // the exit pressure. The small tolerance lets equal values pass.
    EXPECT_LT(*easy->backEndBar(), *easy->backExitBar() + 1e-9);
    EXPECT_LT(*easy->backExitBar(), 232);
    EXPECT_EQ(easy->verdict(), VizuTrack::Verdict::ok);
    EXPECT_FALSE(easy->invalid());
    // A time far past the end gives the pressures at the end of the dive, so a caller need not
    // know totalMin(). Entry 0 is the back cylinder.
    const auto end = easy->ownerBars(std::numeric_limits<double>::max());
    EXPECT_DOUBLE_EQ(end[0], *easy->backEndBar());

    const auto short_ = VizuTrack::of(fx::calculated(fx::ocLine()));
    // Missing back gas is kept as a pressure below zero and not cut off at 0. The out-of-gas
    // verdict and the size of the shortfall both need that sign.
    EXPECT_LT(*short_->backEndBar(), -1e-6);
    EXPECT_EQ(short_->verdict(), VizuTrack::Verdict::outOfGas);
    EXPECT_TRUE(short_->invalid());

    PlanInput thinReserve = fx::comfortableLine();
    // 0.9 of 232 bar is 208.8, rounded up to 209. The dive is the same and ends with gas left, but
    // less than this reserve, which gives a different verdict from running out.
    thinReserve.vizu.mutate().backReserveFraction = 0.9;
    EXPECT_EQ(VizuTrack::of(fx::calculated(thinReserve))->verdict(),
              VizuTrack::Verdict::belowReserve);

    const auto ccr = VizuTrack::of(fx::calculated(fx::ccrLine()));
    ASSERT_TRUE(ccr);
    EXPECT_FALSE(ccr->backEndBar());
    EXPECT_FALSE(ccr->redFromMin()) << "a rebreather line has no rule or all-gas red start";
    // A rebreather dive has no back-gas figures to judge. The verdict says so instead of falling
    // back to ok.
    EXPECT_EQ(ccr->verdict(), VizuTrack::Verdict::notApplicable);
}

// A stage that is asked for more than it holds stops at 0, and the back gas supplies the rest.
// That is why a stage reads zero or more at the end while the back gas may go negative.
TEST(VizuTrack, StageOverflowIsCarriedByTheBackGas) {
    const auto result = fx::calculated(fx::ocLineWithStage());
    const auto track = VizuTrack::of(result);
    ASSERT_TRUE(track);
    ASSERT_EQ(track->stages().size(), 1u);
    const auto& line = track->stages()[0];
    EXPECT_EQ(line.cylinder, 1);
    // A stage counts as over-breathed when it is dropped with less than its rule pressure. The
    // 1e-9 bar keeps rounding from raising the mark.
    EXPECT_EQ(line.overBreathed, line.barAtDrop < line.ruleBar - 1e-9);
    const auto end = track->ownerBars(std::numeric_limits<double>::max());
    EXPECT_GE(end[1], 0) << "a stage never shows below empty";
    EXPECT_DOUBLE_EQ(line.barAtEnd, end[1]);

    // Tries both sides of that tolerance: 1 bar under the rule pressure is over-breathed, 1e-10
    // bar under it is not.
    auto over = result;
    over.stages[0].actualBar = over.stages[0].ruleBar - 1;
    EXPECT_TRUE(VizuTrack::of(over)->stages()[0].overBreathed);
    over.stages[0].actualBar = over.stages[0].ruleBar - 1e-10;
    EXPECT_FALSE(VizuTrack::of(over)->stages()[0].overBreathed);
}

// A dive turned short of its target owes the gas of the way out of the dive it makes, not the
// deco of a dive to the target: its red zone starts where its turn is, and the way in short of
// the turn is never red, on a line that goes down from the surface as on a flat one.
TEST(VizuTrack, TheRedZoneOfADiveTurnedShortStartsAtItsTurn) {
    // Headlines and distances are compared as text below, so the language and the units have to be
    // fixed first.
    tests::ScopedLanguage en("en");
    tests::ScopedUnits metric(UnitSystem::metric);
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> line;
        // True if the gas lets the diver get to the last point. Such a dive has no turned run and
        // no red zone, and the remaining checks do not apply to it.
        bool reached;
    };
    const Case cases[] = {
        {"down from the surface", {{0, 0}, {100, 12}, {250, 18}, {400, 20}, {600, 21}}, false},
        {"down from the surface to 30 m",
         {{0, 0}, {100, 15}, {250, 24}, {400, 28}, {600, 30}},
         false},
        {"flat", {{0, 20}, {1000, 20}}, false},
        {"end reached", {{0, 5}, {60, 12}, {120, 15}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlanInput input = fx::ocLine(24, 232);
        // Only the points are replaced. The gas stays as the fixture sets it, 24 L at 232 bar or
        // 5568 litres, so the cases differ in their lines alone.
        input.vizu.mutate().points = fx::lineOf(c.line).points;
        // Gradient factors that give the dive to the target the deco a turned dive is spared.
        input.settings.model = DecoModel::buhlmannGF(30, 70);
        Vizu::CalcOptions options;
        options.checks = true;
        // The levels are compiled after the points and the model have been changed; done earlier,
        // they would belong to the fixture's own line.
        const auto result =
            Vizu::plan(Vizu::withCompiledLevels(input), options, VizuFullEngine::hooks());
        ASSERT_FALSE(result.error) << *result.error;
        ASSERT_TRUE(result.turn);
        const auto track = VizuTrack::of(result);
        ASSERT_TRUE(track);
        const auto verdict = VizuVerdict::of(*track, result);
        if (c.reached) {
            EXPECT_FALSE(result.turn->beforeTarget);
            EXPECT_FALSE(result.turnRun);
            EXPECT_FALSE(track->redFromM());
            continue;
        }
        const auto& turn = *result.turn;
        ASSERT_TRUE(turn.beforeTarget);
        ASSERT_TRUE(result.turnRun);
        // The turned dive goes in as this one does: it arrives at its turn when this one passes.
        EXPECT_NEAR(result.turnRun->turnTime(), turn.maxPenetrationRt, 1e-6);
        const auto red = track->redFromM();
        ASSERT_TRUE(red);
        EXPECT_NEAR(*red, turn.maxPenetrationM, 0.5);
        // Either limit may set the turn on these lines, so the expected source is taken from the
        // engine's record and not fixed for each case.
        EXPECT_EQ(track->redSource(), turn.limit == Vizu::TurnLimit::rockBottom
                                          ? VizuTrack::RedSource::rockBottom
                                          : VizuTrack::RedSource::turnRule);
        // The distance is formatted by the same function as the texts searched, so both are
        // rounded alike.
        const std::string at = VizuFormat::metres(turn.maxPenetrationM);
        EXPECT_NE(verdict.headline.find(at), std::string::npos) << verdict.headline;
        const auto summary = VizuTrackText::summary(*track);
        EXPECT_TRUE(std::any_of(summary.begin(), summary.end(), [&](const auto& l) {
            return l.text.find(at) != std::string::npos;
        }));
        // The playback agrees: red from the turn on, not before it.
        EXPECT_FALSE(track->at(turn.maxPenetrationRt - 0.5).red);
        // The samples lie half a minute to each side of the turn, so the test does not depend on
        // how the exact turn minute is classed.
        EXPECT_TRUE(track->at(turn.maxPenetrationRt + 0.5).red);
    }
}

// level() judges the gas alone, of() adds the turn and the headline, and shown() also applies the
// gate. A gate can hold back a green verdict or turn it red, but a pending one does not soften a
// red verdict.
TEST(VizuVerdict, LevelsGatesAndHeadlines) {
    tests::ScopedLanguage en("en");
    tests::ScopedUnits metric(UnitSystem::metric);

    const auto easyResult = fx::calculated(fx::comfortableLine());
    const auto easy = VizuTrack::of(easyResult);
    EXPECT_EQ(VizuVerdict::level(*easy), Level::green);
    const auto green = VizuVerdict::shown(*easy, easyResult);
    EXPECT_EQ(green.level, Level::green);
    EXPECT_FALSE(green.gated);
    // With no red start and no nearer limit, the turn is the end of the line at 120 m.
    EXPECT_EQ(green.turnM, 120);
    EXPECT_EQ(green.headline,
              I18n::text(VizuGasText::vGreen, VizuFormat::metres(120),
                         Units::formatLeft(*easy->backEndBar(), easy->backStartBar())));
    ASSERT_TRUE(green.marginBar);
    // The margin is the end pressure less the 78 bar reserve, so an end at 130 bar would leave 52.
    EXPECT_NEAR(*green.marginBar, *easy->backEndBar() - 78, 1e-9);

    // Calculated with false, the result still has its checks outstanding, and that alone makes the
    // gate pending.
    const auto pending = fx::calculated(fx::comfortableLine(), false);
    const auto pendingTrack = VizuTrack::of(pending);
    EXPECT_EQ(VizuVerdict::gate(*pendingTrack, pending), VizuVerdict::Gate::pending);
    const auto held = VizuVerdict::shown(*pendingTrack, pending);
    EXPECT_EQ(held.level, Level::unknown);
    EXPECT_TRUE(held.gated);
    EXPECT_EQ(held.headline, I18n::text(VizuGasText::vPending));
    EXPECT_EQ(VizuVerdict::of(*pendingTrack, pending).level, Level::green) << "of never gates";

    const auto redResult = fx::calculated(fx::ocLine(), false);
    const auto red = VizuVerdict::shown(*VizuTrack::of(redResult), redResult);
    EXPECT_EQ(red.level, Level::red) << "a red plan stays red under a pending gate";
    // The gate is still pending here, but it did not decide the level. So gated is false and the
    // headline gives the red start, not the pending text.
    EXPECT_FALSE(red.gated);
    EXPECT_EQ(red.headline, I18n::text(VizuGasText::vRed, VizuFormat::metres(*red.redFromM),
                                       VizuFormat::ruleName(*fx::ocLine().vizu)));
    EXPECT_NEAR(red.turnM, redResult.turn->maxPenetrationM, 1e-9);

    auto danger = easyResult;
    // One danger warning is enough: the gas is unchanged and green by itself, yet the verdict
    // shown is red, gated, and headed by the danger text.
    danger.warnings.emplace_back(WarningSeverity::danger, "x");
    const auto dangerTrack = VizuTrack::of(danger);
    EXPECT_EQ(VizuVerdict::gate(*dangerTrack, danger), VizuVerdict::Gate::danger);
    const auto gated = VizuVerdict::shown(*dangerTrack, danger);
    EXPECT_EQ(gated.level, Level::red);
    EXPECT_TRUE(gated.gated);
    EXPECT_EQ(gated.headline, I18n::text(VizuGasText::vDanger));

    // A margin under a tenth of the fill (23.2 bar) is tight.
    for (const auto& [margin, level] : {std::pair{10.0, Level::yellow}, {23.3, Level::green}}) {
        // With an end at 150.4 bar, a margin of 10 gives a reserve of 140 and a true margin of
        // 10.4, which is yellow. A margin of 23.3 gives 127 and 23.4, just over the limit of 23.2,
        // which is green. Rounding the reserve down can only widen the margin, so the second case
        // cannot slip under the limit.
        PlanInput tight = fx::comfortableLine();
        // A whole-bar reserve, which its rounding keeps: the margin is `margin` or up to a bar
        // more.
        const double reserve = std::floor(*easy->backEndBar() - margin);
        tight.vizu.mutate().backReserveFraction = reserve / 232;
        const auto tightResult = fx::calculated(tight);
        const auto tightTrack = VizuTrack::of(tightResult);
        EXPECT_NEAR(*tightTrack->backReserveBar(), reserve, 1e-6) << margin;
        // The reserve is a threshold only. Changing it must not change the gas the dive uses, so
        // the end pressure is still that of the easy dive.
        EXPECT_NEAR(*tightTrack->backEndBar() - *tightTrack->backReserveBar(),
                    *easy->backEndBar() - reserve, 1e-6);
        EXPECT_EQ(VizuVerdict::level(*tightTrack), level) << margin;
    }
    // The stage is dropped at 90 bar against a rule pressure of 100. The back gas is still fine,
    // so this alone lowers the level from green to yellow.
    auto overBreathed = easyResult;
    overBreathed.stages.push_back(
        Vizu::StageInfo{.cylinderIndex = 0, .ruleBar = 100, .actualBar = 90});
    EXPECT_EQ(VizuVerdict::level(*VizuTrack::of(overBreathed)), Level::yellow);
    EXPECT_EQ(VizuVerdict::level(*VizuTrack::of(fx::calculated(fx::ccrLine()))), Level::unknown);
}

// One turn: the verdict turns at the nearest of the turn record and the red start, and its
// headline names what sets that limit, never the turn rule for a limit the rule does not set.
TEST(VizuVerdict, TheTurnIsTheNearestLimitAndTheHeadlineNamesIt) {
    tests::ScopedLanguage en("en");
    tests::ScopedUnits metric(UnitSystem::metric);
    const auto result = fx::calculated(fx::ocLine(), false);
    ASSERT_TRUE(result.turn);
    const double target = fx::ocLine().vizu->points.back().distanceM;
    const std::string rule = VizuFormat::ruleName(*fx::ocLine().vizu);

    // The turn rule lets the diver reach the target; the gas itself runs out before.
    auto reached = result;
    // The turn record no longer claims a turn before the target, so the red start can come only
    // from the all-gas search.
    reached.turn->beforeTarget = false;
    reached.turn->usedL = reached.turn->allowedL;
    const auto allGas = VizuTrack::of(reached);
    ASSERT_TRUE(allGas);
    ASSERT_EQ(allGas->redSource(), VizuTrack::RedSource::allGas);
    const auto red = allGas->redFromM();
    ASSERT_TRUE(red);
    // The red start has to be clearly short of the target, or a verdict that wrongly turned at the
    // target could pass the checks below.
    ASSERT_LT(*red, target - 1);
    const auto v = VizuVerdict::of(*allGas, reached);
    EXPECT_NEAR(v.turnM, *red, 1e-9) << "not the target the rule would allow";
    EXPECT_NEAR(VizuVerdict::turnLimitM(*allGas, reached), *red, 1e-9);
    EXPECT_NE(v.headline.find(VizuFormat::metres(*red)), std::string::npos) << v.headline;
    EXPECT_EQ(v.headline.find(rule), std::string::npos) << v.headline;

    // A turn record nearer than the red start is the turn.
    auto nearer = result;
    const auto track = VizuTrack::of(result);
    ASSERT_TRUE(track->redFromM());
    // Only the record's distance moves, 20 m nearer than the red start. The verdict has to take
    // the smaller of the two and not prefer the red start because it exists.
    nearer.turn->maxPenetrationM = *track->redFromM() - 20;
    const auto nearTrack = VizuTrack::of(nearer);
    EXPECT_NEAR(VizuVerdict::of(*nearTrack, nearer).turnM, *track->redFromM() - 20, 1e-9);

    // A team, scooter or current limit before every gas limit is the turn, and the headline
    // names it; one farther in than the gas limits changes nothing.
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything. The
        // distance of the limit is passed in as the second argument.
        void (*set)(VizuMax::Result&, double);
        TextId label;
    };
    const Case cases[] = {
        {"the team's limiting diver",
         [](VizuMax::Result& m, double at) {
             m.team = VizuMax::TeamInfo{.turnM = at, .reachesTarget = false};
         },
         VizuMaxText::mapTeamTurn},
        {"a scooter failure",
         [](VizuMax::Result& m, double at) {
             m.dpv = VizuMax::DpvInfo{.limitM = at, .limitReaches = false};
         },
         VizuMaxText::mapDpvLimit},
        {"the battery",
         [](VizuMax::Result& m, double at) { m.dpv = VizuMax::DpvInfo{.batteryTurnM = at}; },
         VizuMaxText::mapBattery},
        {"the current", [](VizuMax::Result& m, double at) { m.currentTurnM = at; },
         VizuMaxText::mapCurrentTurn},
    };
    // The gas turn is the reference, and each limit is placed 40 m to either side of it. With a
    // gas turn at 300 m, a limit at 260 becomes the turn and is named, while one at 340 leaves the
    // turn at 300.
    const double gasTurn = VizuVerdict::turnLimitM(*track, result);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto limited = result;
        // A fresh result holds no other limit, so the turn and its label can come only from the
        // one set here.
        limited.max = VizuMax::Result{};
        c.set(*limited.max, gasTurn - 40);
        const auto limitedTrack = VizuTrack::of(limited);
        ASSERT_TRUE(limitedTrack);
        const auto lv = VizuVerdict::of(*limitedTrack, limited);
        EXPECT_NEAR(lv.turnM, gasTurn - 40, 1e-9);
        EXPECT_NE(lv.headline.find(VizuFormat::metres(gasTurn - 40)), std::string::npos)
            << lv.headline;
        EXPECT_NE(lv.headline.find(I18n::text(c.label)), std::string::npos) << lv.headline;

        auto farther = result;
        farther.max = VizuMax::Result{};
        c.set(*farther.max, gasTurn + 40);
        const auto fartherTrack = VizuTrack::of(farther);
        EXPECT_NEAR(VizuVerdict::turnLimitM(*fartherTrack, farther), gasTurn, 1e-9);
        // No label here means that the gas still sets the turn, so the headline must not name the
        // farther limit.
        EXPECT_FALSE(VizuVerdict::extendedTurnLabel(*fartherTrack, farther));
    }
}

// A pressure is rounded before its sign is chosen. So -0.4 reads as zero without a minus, while
// -0.6 is large enough to keep one. NaN reads as zero too.
TEST(VizuWhatIf, ShortfallsAreSigned) {
    tests::ScopedUnits metric(UnitSystem::metric);
    // The expected text is built with the same number and label calls, so the test fixes the sign
    // and the rounding, not the spelling of a unit.
    const auto text = [](double v) {
        return Units::number(v, UnitQuantity::pressure) + " " +
               Units::label(UnitQuantity::pressure);
    };
    EXPECT_EQ(VizuWhatIf::bar(50), text(50));
    EXPECT_EQ(VizuWhatIf::bar(-0.4), text(0));
    // The sign is the typographic minus, U+2212, so a search for an ASCII hyphen will not find it.
    EXPECT_EQ(VizuWhatIf::bar(-0.6), "\u2212" + text(0.6));
    EXPECT_EQ(VizuWhatIf::bar(-30), "\u2212" + text(30));
    EXPECT_EQ(VizuWhatIf::bar(std::numeric_limits<double>::quiet_NaN()), text(0));
}

} // namespace

} // namespace ostrakel_tests::vizu_track_test_cpp
