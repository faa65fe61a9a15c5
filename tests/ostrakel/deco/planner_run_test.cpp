// The planner run: levels, travel rows, switches, checks, warnings, the result, and reference
// schedules of real dives.
#include "ostrakel/deco/planner.hpp"

#include "ostrakel/deco/plan_rows.hpp"
#include "ostrakel/deco/planner_text.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/planning_bailout.hpp"
#include "ostrakel/deco/vpmb.hpp"
#include "ostrakel/model/scr_settings.hpp"
#include "ostrakel/model/warning_args.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "planner_test_support.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace ostrakel_tests::planner_run_test_cpp {

using namespace ostrakel;
using namespace planner_test;

namespace {

const Gas ean50(0.5, 0);
const Gas oxygen(1, 0);
const Gas tx1845(0.18, 0.45);

/// Sets the interface language for a scope and restores the previous one.
PlanResult run(const PlanInput& input, Options options = {}) {
    return planner(input, options).plan();
}

std::vector<PlanStep> rowsOf(const PlanResult& result, StepKind kind) {
    std::vector<PlanStep> rows;
    std::copy_if(result.exactSteps.begin(), result.exactSteps.end(), std::back_inserter(rows),
                 [&](const PlanStep& row) { return row.kind == kind; });
    return rows;
}

std::size_t countText(const PlanResult& result, const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(result.warnings.begin(), result.warnings.end(),
                      [&](const PlanWarning& warning) { return warning.text == text; }));
}

const PlanWarning* findText(const PlanResult& result, const std::string& text) {
    for (const PlanWarning& warning : result.warnings) {
        if (warning.text == text) {
            return &warning;
        }
    }
    return nullptr;
}

bool wholeMinute(double t) {
    return std::abs(t - std::round(t)) < 1e-6;
}

/// A depth as the planner's texts name it: with its unit, as the tables write it.
std::string shownDepth(double metres) {
    return Units::format(metres, UnitQuantity::depth);
}

} // namespace

TEST(PlannerRun, LevelsEndOnWholeMinutesAfterTheirTravel) {
    struct Case {
        const char* name;
        std::vector<DiveLevel> levels;
        std::vector<StepKind> kinds;  ///< the bottom rows before the ascent
        std::vector<double> runtimes; ///< their run times
        bool travelTooLong = false;
    };
    const Case cases[] = {
        {"descent then level",
         {level(30, 20)},
         {StepKind::descent, StepKind::level},
         {30.0 / 18, 20}},
        {"a fraction of a minute ends on the next whole one",
         {level(30, 20.3)},
         {StepKind::descent, StepKind::level},
         {30.0 / 18, 21}},
        {"same depth again: no travel row",
         {level(20, 10), level(20 + 1e-10, 5)},
         {StepKind::descent, StepKind::level},
         {20.0 / 18, 15}},
        {"up to a shallower level",
         {level(30, 10), level(12, 10)},
         {StepKind::descent, StepKind::level, StepKind::ascent, StepKind::level},
         {30.0 / 18, 10, 12, 20}},
        {"travel longer than the level", {level(60, 2)}, {StepKind::descent}, {60.0 / 18}, true},
    };
    for (const Case& c : cases) {
        const auto result =
            run(plan({cylinder(Gas(0.32, 0), GasRole::bottom)}, c.levels, buhlmann(100, 100)));
        ASSERT_FALSE(result.error) << c.name << ": " << *result.error;
        const auto& rows = result.exactSteps;
        ASSERT_GE(rows.size(), c.kinds.size()) << c.name;
        for (std::size_t i = 0; i < c.kinds.size(); ++i) {
            EXPECT_EQ(rows[i].kind, c.kinds[i]) << c.name << " row " << i;
            EXPECT_NEAR(rows[i].runtimeMin, c.runtimes[i], 1e-9) << c.name << " row " << i;
        }
        EXPECT_NE(rows[c.kinds.size()].kind, StepKind::level) << c.name;
        const std::string tooLong =
            I18n::text(PlannerText::travelLongerThanLevel, shownDepth(60), 2);
        EXPECT_EQ(countText(result, tooLong), c.travelTooLong ? 1u : 0u) << c.name;
        if (c.travelTooLong) {
            EXPECT_EQ(findText(result, tooLong)->severity, WarningSeverity::warning);
        }
        EXPECT_TRUE(wholeMinute(result.runtimeMin)) << c.name;
    }
}

// The samples' whole times at depth (22, 26 and 33 min) are the levels of 25, 30 and 35 min that
// they planned before, in either system: the same result to the last bit.
TEST(PlannerRun, SamplesTakeAWholeTimeAtDepthAndKeepTheirSchedule) {
    const struct {
        const char* name;
        PlanInput (*make)();
        double levelEndMin;
    } samples[] = {{"technical", PlanInput::sampleTech, 25},
                   {"rebreather", PlanInput::sampleCCR, 30},
                   {"recreational", PlanInput::sampleRec, 35}};
    for (const UnitSystem system : {UnitSystem::metric, UnitSystem::imperial}) {
        const UnitScope units(system);
        for (const auto& sample : samples) {
            const std::string name = std::string(sample.name) +
                                     (system == UnitSystem::metric ? " in metres" : " in feet");
            const PlanInput input = sample.make();
            EXPECT_TRUE(wholeMinute(input.exposureMinutes(0))) << name;
            PlanInput before = input;
            before.levels.front().durationMin = sample.levelEndMin;
            const PlanResult result = Planning::plan(input);
            ASSERT_FALSE(result.error) << name << ": " << *result.error;
            EXPECT_TRUE(result == Planning::plan(before)) << name;
            // The rebreather's bailout turns at half the time typed, floored: a minute earlier
            // than from a 30 min level. It surfaces when it did.
            const auto bailout = Planning::bailout(input, false);
            const auto was = Planning::bailout(before, false);
            ASSERT_EQ(bailout.has_value(), was.has_value()) << name;
            if (bailout) {
                EXPECT_EQ(bailout->runtimeMin, was->runtimeMin) << name;
                EXPECT_EQ(bailout->maxDepthM, was->maxDepthM) << name;
            }
            const auto levels = rowsOf(result, StepKind::level);
            ASSERT_FALSE(levels.empty()) << name;
            EXPECT_NEAR(levels.back().runtimeMin, sample.levelEndMin, 1e-9) << name;
        }
    }
}

TEST(PlannerRun, DescentRowsShowTheDeeperEndAndTheMidDepthGas) {
    PlanSettings settings = buhlmann(30, 70);
    settings.mode = BreathingMode::ccr;
    settings.setpointByDepth = true;
    settings.descentSwitchDepth = 20;
    const auto result = run(plan({cylinder(Gas(0.21, 0.35), GasRole::diluent, 3),
                                  cylinder(Gas(0.21, 0.35), GasRole::bailout, 11)},
                                 {level(45, 20)}, settings));
    ASSERT_FALSE(result.error) << *result.error;
    const auto& rows = result.exactSteps;
    ASSERT_GE(rows.size(), 4u);
    // Down to the setpoint switch at the low setpoint, the switch, on at the bottom setpoint.
    EXPECT_EQ(rows[0].kind, StepKind::descent);
    EXPECT_EQ(rows[0].endDepth, 20);
    EXPECT_NEAR(rows[0].ppO2, 0.7, 1e-9);
    EXPECT_EQ(rows[1].kind, StepKind::gasSwitch);
    EXPECT_TRUE(rows[1].isLoop);
    EXPECT_EQ(rows[2].kind, StepKind::descent);
    EXPECT_EQ(rows[2].startDepth, 20);
    EXPECT_NEAR(rows[2].ppO2, 1.2, 1e-9);
    EXPECT_NE(rows[0].gasName, rows[2].gasName);
    EXPECT_EQ(rows[3].kind, StepKind::level);
    EXPECT_NEAR(rows[3].runtimeMin, 20, 1e-9);
}

TEST(PlannerRun, BubbleCheckOnceWithoutEatingLevelTime) {
    PlanSettings settings = buhlmann(100, 100);
    settings.bubbleCheckMin = 2;
    settings.bubbleCheckDepth = 6;
    const auto result = run(plan({cylinder(Gas(0.32, 0), GasRole::bottom)},
                                 {level(20, 10), level(10, 10), level(25, 10)}, settings));
    ASSERT_FALSE(result.error) << *result.error;
    const auto checks = rowsOf(result, StepKind::check);
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].startDepth, 6);
    EXPECT_NEAR(checks[0].runtimeMin, 6.0 / 18 + 2, 1e-9);
    const auto levels = rowsOf(result, StepKind::level);
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_NEAR(levels[0].runtimeMin, 12, 1e-9);
    EXPECT_NEAR(levels[1].runtimeMin, 22, 1e-9);
    EXPECT_NEAR(levels[2].runtimeMin, 32, 1e-9);
}

TEST(PlannerRun, GasSwitchesTakeAtLeastOneMinuteAndSayWhenRaised) {
    for (const double minutes : {0.5, 1.0}) {
        PlanSettings settings = buhlmann(30, 70);
        settings.gasSwitchMinutes = minutes;
        const auto input =
            plan({cylinder(Gas::air, GasRole::bottom), cylinder(Gas(0.32, 0), GasRole::bottom),
                  cylinder(ean50, GasRole::deco)},
                 {level(15, 10, 0), level(30, 20, 1)}, settings);
        const auto result = run(input);
        ASSERT_FALSE(result.error) << *result.error;
        const auto switches = rowsOf(result, StepKind::gasSwitch);
        ASSERT_GE(switches.size(), 2u);
        EXPECT_EQ(switches[0].startDepth, 15);
        EXPECT_EQ(switches[0].cylinderIndex, 1);
        EXPECT_NEAR(switches[0].ppO2, 0.32 * (1.01325 + 15 * 0.101), 1e-9);
        // The stay on the new gas is one minute; the level clock starts after it.
        const auto& segments = result.segments;
        const auto at = std::find_if(segments.begin(), segments.end(), [](const PlanStep& s) {
            return s.kind == StepKind::gasSwitch;
        });
        ASSERT_NE(at + 1, segments.end());
        EXPECT_EQ((at + 1)->kind, StepKind::level);
        EXPECT_NEAR((at + 1)->durationMin, 1, 1e-12);
        EXPECT_NEAR(rowsOf(result, StepKind::level).back().runtimeMin, 10 + 1 + 20, 1e-9);

        const std::string note = I18n::text(TextId{2682}, I18n::number(minutes), I18n::number(1.0));
        EXPECT_EQ(countText(result, note), minutes < 1 ? 1u : 0u) << minutes;
        if (minutes < 1) {
            EXPECT_EQ(findText(result, note)->severity, WarningSeverity::info);
        }
    }
}

TEST(PlannerRun, BailoutSwitchEndsOnAWholeMinuteAfterTheDelay) {
    PlanSettings settings = buhlmann(30, 70);
    settings.mode = BreathingMode::ccr;
    settings.bailoutDelayMinutes = 2.5;
    const auto input = plan({cylinder(Gas(0.21, 0.35), GasRole::diluent, 3),
                             cylinder(Gas(0.21, 0.35), GasRole::bailout, 11),
                             cylinder(ean50, GasRole::bailout, 7)},
                            {level(40, 15), level(40 + 1e-10, 10)}, settings);
    const auto p = planner(input, {.bailout = true, .ocBottomFromLevel = 1});
    const auto result = p.plan();
    ASSERT_FALSE(result.error) << *result.error;
    EXPECT_NEAR(p.failureTime(), 15, 1e-9);
    EXPECT_TRUE(p.ocBottom->on);
    // The hold after the switch joins the level's row in the schedule: read the segments.
    const auto& rows = result.segments;
    const auto at = std::find_if(rows.begin(), rows.end(), [](const PlanStep& row) {
        return row.kind == StepKind::gasSwitch && row.cylinderIndex == 1;
    });
    ASSERT_NE(at, rows.end());
    EXPECT_NEAR(at->runtimeMin, 15, 1e-9);
    EXPECT_FALSE(at->isLoop);
    ASSERT_NE(at + 1, rows.end());
    EXPECT_EQ((at + 1)->kind, StepKind::level);
    EXPECT_NEAR((at + 1)->runtimeMin, 18, 1e-9) << "2.5 minutes, up to the whole minute";
    EXPECT_FALSE((at + 1)->isLoop);
    EXPECT_EQ(result.modelLabel, DecoModel::buhlmannGF(30, 70).label() + " (bailout)");
}

TEST(PlannerRun, RepetitiveDiveStartsFromThePreviousTissues) {
    const auto base =
        plan({cylinder(Gas::air, GasRole::bottom)}, {level(20, 30)}, buhlmann(100, 100));
    const auto first = run(base);
    ASSERT_FALSE(first.error);
    const PlanResult fresh = run(base);

    auto repeat = base;
    repeat.previous = PreviousDive(first.tissuesAtEnd, 40, 100, 90);
    const auto second = run(repeat);
    ASSERT_FALSE(second.error) << *second.error;
    EXPECT_NEAR(second.cns - fresh.cns, 20, 1e-9) << "half the CNS after 90 minutes";
    EXPECT_NEAR(second.otu - fresh.otu, 100, 1e-9) << "all of the OTU";
    EXPECT_GT(second.tissuesAtEnd.pN2[4], fresh.tissuesAtEnd.pN2[4]);
}

TEST(PlannerRun, RepetitiveVpmDiveComputesItsOwnGradients) {
    PlanSettings settings;
    settings.model = DecoModel::vpmB(2);
    const std::vector<Cylinder> cylinders{cylinder(tx1845, GasRole::bottom, 24),
                                          cylinder(ean50, GasRole::deco)};
    const auto base = plan(cylinders, {level(40, 20)}, settings);
    // A first dive that rose between its levels carries a bottom ceiling as well.
    const auto first = run(plan(cylinders, {level(45, 12), level(30, 10)}, settings));
    ASSERT_FALSE(first.error) << *first.error;
    // The previous ascent left its gradients and ceilings in the tissues; the next dive must
    // not inherit them.
    TissueState clean = first.tissuesAtEnd;
    ASSERT_GT(clean.firstCeilingPressure, 0);
    ASSERT_GT(clean.maxBottomCeilingPressure, 0);
    ASSERT_GT(clean.allowedGradN2[0], 0);
    clean.allowedGradN2 = {};
    clean.allowedGradHe = {};
    clean.firstCeilingPressure = 0;
    clean.maxBottomCeilingPressure = 0;
    auto dirty = base;
    dirty.previous = PreviousDive(first.tissuesAtEnd, 0, 0, 60);
    auto tidy = base;
    tidy.previous = PreviousDive(clean, 0, 0, 60);
    const auto a = run(dirty);
    const auto b = run(tidy);
    ASSERT_FALSE(a.error);
    EXPECT_EQ(a.exactSteps, b.exactSteps);
    EXPECT_EQ(a.runtimeMin, b.runtimeMin);
    EXPECT_GT(a.runtimeMin, run(base).runtimeMin) << "a repetitive dive decompresses longer";
}

TEST(PlannerRun, RowChecksWarnOncePerTextAndNameAir) {
    tests::ScopedLanguage german("de");
    const auto p =
        planner(plan({cylinder(Gas::air, GasRole::bottom, 24)}, {level(50, 10)}, buhlmann(30, 70)));
    const auto result = p.plan();
    ASSERT_FALSE(result.error) << *result.error;
    const std::string air = I18n::text(PlannerText::air);
    ASSERT_NE(air, "Air");
    // Air at 50 m: 6.06 bar × 1.288 g/l = 7.8 g/l on the descent and at the bottom.
    const std::string density =
        I18n::text(PlannerText::densityHigh, air, I18n::decimal(7.8, Digits(1)), shownDepth(50));
    EXPECT_EQ(countText(result, density), 1u);
    EXPECT_EQ(findText(result, density)->severity, WarningSeverity::danger);

    for (const PlanWarning& warning : result.warnings) {
        EXPECT_EQ(warning.text.find("Air"), std::string::npos) << warning.text;
    }
    // The narcotic depth of 50 m is the bottom check's to report; the rows do not repeat it.
    EXPECT_EQ(p.bottomEnd->byGas.at("Air"), 50);
    EXPECT_EQ(
        countText(result, I18n::text(PlannerText::endHigh, air, shownDepth(50), shownDepth(30))),
        0u);
    std::vector<std::string> texts;
    for (const PlanWarning& warning : result.warnings) {
        texts.push_back(warning.text);
    }
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(std::adjacent_find(texts.begin(), texts.end()), texts.end());

    // A hypoxic bottom mix breathed from the surface.
    const auto lean =
        run(plan({cylinder(Gas(0.10, 0.70), GasRole::bottom, 24), cylinder(ean50, GasRole::deco)},
                 {level(80, 10)}, buhlmann(30, 70)));
    ASSERT_FALSE(lean.error) << *lean.error;
    const auto* hypoxic = findText(lean, I18n::text(PlannerText::hypoxicRow, "Tx10/70"));
    ASSERT_NE(hypoxic, nullptr);
    EXPECT_EQ(hypoxic->severity, WarningSeverity::danger);
}

TEST(PlannerRun, PassingOverALeanHeliumFreeGasIsReported) {
    const auto result =
        run(plan({cylinder(tx1845, GasRole::bottom, 24), cylinder(Gas(0.32, 0), GasRole::deco),
                  cylinder(oxygen, GasRole::deco, 7)},
                 {level(60, 20)}, buhlmann(30, 70)));
    ASSERT_FALSE(result.error) << *result.error;
    const auto* skipped = findText(result, I18n::text(TextId{2655}, "EAN32"));
    ASSERT_NE(skipped, nullptr);
    EXPECT_EQ(skipped->severity, WarningSeverity::warning);
    for (const PlanStep& row : result.exactSteps) {
        EXPECT_NE(row.cylinderIndex, 1) << "EAN32 is never breathed";
    }
}

TEST(PlannerRun, RowChecksSpareAgencyMixesButNotTheDensityTarget) {
    tests::ScopedLanguage english("en");
    const auto depth = [](double metres) {
        return Units::number(metres, UnitQuantity::depth) + " " + Units::label(UnitQuantity::depth);
    };
    const std::vector<Cylinder> decoGases{cylinder(ean50, GasRole::deco),
                                          cylinder(oxygen, GasRole::deco, 7)};
    auto trimixDive = [&](Gas bottom, PlanSettings settings) {
        std::vector<Cylinder> cylinders{cylinder(bottom, GasRole::bottom, 50)};
        cylinders.insert(cylinders.end(), decoGases.begin(), decoGases.end());
        return run(plan(cylinders, {level(100, 10)}, settings));
    };
    struct Expected {
        const char* name;
        PlanResult result;
        std::string text;
        WarningSeverity severity;
    };
    PlanSettings lowEnd = buhlmann(30, 70);
    lowEnd.endLimit = 20;
    const Expected cases[] = {
        // Tx10/64 is the agency's mix for 100 m: 6.5 g/l there is a note, not a danger.
        {"agency mix too dense", trimixDive(Gas(0.10, 0.64), buhlmann(30, 70)),
         I18n::text(TextId{1428}, "Tx10/64", depth(100), "6.5"), WarningSeverity::info},
        {"own mix too dense", trimixDive(Gas(0.10, 0.60), buhlmann(30, 70)),
         I18n::text(PlannerText::densityHigh, "Tx10/60", "6.9", shownDepth(100)),
         WarningSeverity::danger},
        // EAN50 is the agency's deco gas: its narcotic depth at 21 m is a note.
        {"agency deco gas narcotic", trimixDive(Gas(0.10, 0.64), lowEnd),
         I18n::text(TextId{1431}, "EAN50", depth(21), depth(21), depth(20)), WarningSeverity::info},
        // Air at 33 m: 4.35 bar × 1.288 g/l = 5.6 g/l, above the 5.2 g/l target.
        {"above the density target",
         run(plan({cylinder(Gas::air, GasRole::bottom, 24)}, {level(33, 15)}, buhlmann(30, 70))),
         I18n::text(TextId{1370}, "Air", depth(33), "5.6"), WarningSeverity::info},
    };
    for (const Expected& c : cases) {
        ASSERT_FALSE(c.result.error) << c.name << ": " << *c.result.error;
        const PlanWarning* warning = findText(c.result, c.text);
        ASSERT_NE(warning, nullptr) << c.name << ": " << c.text;
        EXPECT_EQ(warning->severity, c.severity) << c.name;
    }
    EXPECT_EQ(countText(cases[0].result,
                        I18n::text(PlannerText::densityHigh, "Tx10/64", "6.5", shownDepth(100))),
              0u);
}

TEST(PlannerRun, SemiClosedLoopRowsAreCheckedOnTheLoopGas) {
    tests::ScopedLanguage english("en");
    PlanSettings settings = buhlmann(30, 70);
    settings.scr = ScrSettings{ScrType::passive, 0.1, 10, 1.3};
    const auto result =
        run(plan({cylinder(Gas(0.32, 0), GasRole::bottom, 24)}, {level(35, 15)}, settings));
    ASSERT_FALSE(result.error) << *result.error;
    const auto depth = [](double metres) {
        return Units::number(metres, UnitQuantity::depth) + " " + Units::label(UnitQuantity::depth);
    };
    // Near the surface the loop's dump share no longer covers the oxygen the diver uses.
    const auto* hypoxic = findText(result, I18n::text(PlannerText::scrLoopHypoxic, "EAN32",
                                                      I18n::decimal(0, Digits(2)), depth(0)));
    ASSERT_NE(hypoxic, nullptr);
    EXPECT_EQ(hypoxic->severity, WarningSeverity::danger);
    // The loop gas is leaner than the supply, so its narcotic depth at 35 m exceeds 30 m.
    const bool narcotic =
        std::any_of(result.warnings.begin(), result.warnings.end(), [](const PlanWarning& w) {
            return w.severity == WarningSeverity::warning &&
                   w.text.starts_with("Semi-closed loop on EAN32: the loop gas");
        });
    EXPECT_TRUE(narcotic);
    // The supply itself is never hypoxic at the surface.
    EXPECT_EQ(countText(result, I18n::text(PlannerText::hypoxicRow, "EAN32")), 0u);
}

TEST(PlannerRun, OxygenExposureWarnings) {
    struct Case {
        const char* name;
        Gas gas;
        double depth;
        double minutes;
        double cnsFrom, cnsTo; ///< the range the case is built for
        bool otuHigh;
    };
    const Case cases[] = {
        {"CNS past 80 %", ean50, 21, 57, 80, 100, false},
        {"CNS past 100 %", ean50, 21, 70, 100, 200, false},
        {"OTU past 300", Gas(0.4, 0), 25, 200, 100, 300, true},
        {"neither", ean50, 21, 30, 0, 80, false},
    };
    for (const Case& c : cases) {
        const auto result = run(plan({cylinder(c.gas, GasRole::bottom, 50)},
                                     {level(c.depth, c.minutes)}, buhlmann(30, 70)));
        ASSERT_FALSE(result.error) << c.name;
        ASSERT_GE(result.cns, c.cnsFrom) << c.name;
        ASSERT_LT(result.cns, c.cnsTo) << c.name;
        ASSERT_EQ(result.otu > 300, c.otuHigh) << c.name << ": " << result.otu;
        const auto percent = static_cast<int>(std::ceil(result.cns - 1e-6));
        const std::string critical = I18n::text(PlannerText::cnsCritical, percent);
        const std::string high = I18n::text(PlannerText::cnsHigh, percent);
        EXPECT_EQ(countText(result, critical), result.cns >= 100 ? 1u : 0u) << c.name;
        EXPECT_EQ(countText(result, high), result.cns >= 80 && result.cns < 100 ? 1u : 0u)
            << c.name;
        if (result.cns >= 100) {
            EXPECT_EQ(findText(result, critical)->severity, WarningSeverity::danger) << c.name;
        } else if (result.cns >= 80) {
            EXPECT_EQ(findText(result, high)->severity, WarningSeverity::warning) << c.name;
        }
        const std::string otu =
            I18n::text(PlannerText::otuHigh, static_cast<int>(std::floor(result.otu)));
        EXPECT_EQ(countText(result, otu), c.otuHigh ? 1u : 0u) << c.name;
    }
}

TEST(PlannerRun, CancelledRunFailsWith311) {
    CancellationSource source;
    source.cancel();
    CancellationToken::Scope scope(source.token());
    const auto result =
        run(plan({cylinder(Gas::air, GasRole::bottom)}, {level(30, 20)}, buhlmann(30, 70)));
    ASSERT_TRUE(result.error);
    EXPECT_EQ(*result.error, I18n::text(PlannerText::cancelled));
    EXPECT_TRUE(result.steps.empty());
    EXPECT_TRUE(result.profile().empty());
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_EQ(result.warnings[0].severity, WarningSeverity::danger);
}

TEST(PlannerRun, EarlyFailures) {
    auto noLevels = plan({cylinder(Gas::air, GasRole::bottom)}, {}, buhlmann(30, 70));
    const auto a = run(noLevels);
    ASSERT_TRUE(a.error);
    auto invalid = plan({cylinder(Gas::air, GasRole::bottom)}, {level(30, 20)}, buhlmann(30, 70));
    invalid.settings.ascentRate = std::numeric_limits<double>::quiet_NaN();
    const auto b = run(invalid);
    ASSERT_TRUE(b.error);
    EXPECT_TRUE(b.steps.empty());
    // A level that cannot be left upwards without stops.
    const auto c = run(plan({cylinder(Gas::air, GasRole::bottom, 24)},
                            {level(45, 40), level(9, 20)}, buhlmann(30, 70)));
    ASSERT_TRUE(c.error);
    EXPECT_EQ(*c.error, I18n::text(PlannerText::levelAscentBlocked));
}

TEST(PlannerRun, LabelsAndShownRows) {
    PlanSettings settings;
    settings.model = DecoModel::vpmB(2);
    settings.gfsHigh = 80;
    const auto gfs =
        run(plan({cylinder(tx1845, GasRole::bottom, 24), cylinder(ean50, GasRole::deco)},
                 {level(50, 20)}, settings));
    ASSERT_FALSE(gfs.error) << *gfs.error;
    EXPECT_EQ(gfs.modelLabel, DecoModel::vpmB(2).label() + "/GFS 80");

    // Ordinary plans show whole minutes; a hold that whole minutes would hide shows exactly.
    const auto whole =
        run(plan({cylinder(Gas::air, GasRole::bottom)}, {level(30, 20)}, buhlmann(30, 70)));
    for (const PlanStep& row : whole.steps) {
        EXPECT_TRUE(wholeMinute(row.runtimeMin)) << row.runtimeMin;
    }
    EXPECT_NE(whole.steps, whole.exactSteps);
    PlanSettings brief = buhlmann(30, 70);
    brief.bubbleCheckMin = 0.25;
    const auto exact = run(plan({cylinder(Gas::air, GasRole::bottom)}, {level(30, 20)}, brief));
    ASSERT_FALSE(exact.error) << *exact.error;
    EXPECT_EQ(exact.steps, exact.exactSteps);
}

TEST(PlannerRun, ResultFieldsAgree) {
    const auto input = plan({cylinder(tx1845, GasRole::bottom, 24), cylinder(ean50, GasRole::deco),
                             cylinder(oxygen, GasRole::deco, 7)},
                            {level(60, 25)}, buhlmann(30, 70));
    const auto p = planner(input);
    const auto result = p.plan();
    ASSERT_FALSE(result.error) << *result.error;
    EXPECT_EQ(result.runtimeMin, result.exactSteps.back().runtimeMin);
    EXPECT_EQ(result.runtimeMin, result.profile().back().timeMin);
    EXPECT_NEAR(result.decoTimeMin, result.runtimeMin - 25, 1e-9);
    EXPECT_GT(result.stopTimeMin, 0);
    EXPECT_LE(result.stopTimeMin, result.decoTimeMin);
    EXPECT_GT(result.firstStopM, 0);
    EXPECT_EQ(result.maxDepthM, 60);
    EXPECT_EQ(result.ndlAtBottomMin, -1);
    EXPECT_EQ(result.tissueLoadAtEnd.size(), 16u);
    EXPECT_EQ(result.gfAtSurface.size(), 16u);
    EXPECT_EQ(result.segments, p.physicalSteps());
    EXPECT_EQ(p.levelEndTimes(), std::vector<double>{25});
    EXPECT_EQ(result.gasUsage.size(), 3u);
    EXPECT_GT(result.cns, 0);
    EXPECT_EQ(result.profile().front().timeMin, 0);
    // The segments run back to back in time.
    double t = 0;
    for (const PlanStep& s : result.segments) {
        EXPECT_NEAR(s.runtimeMin - s.durationMin, t, 1e-9) << s.id;
        t = s.runtimeMin;
    }
    EXPECT_NEAR(t, result.runtimeMin, 1e-9);
}

// Published schedules for the same profiles. The differences come from this planner's
// conventions: every stop ends on a whole minute of run time and the diver surfaces on one, each
// gas switch holds at least one minute, and descents are at most 60 m/min (the references
// descend at 99 m/min).
TEST(PlannerRun, VpmNoStopTimeIsTheAscentWithoutTheSafetyStop) {
    // The no-stop time at the bottom asks an ascent without the safety stop. Some dives need no
    // decompression stop only because their safety stop off-gasses on the way: they have no
    // no-stop time left even though their schedule shows none.
    struct Case {
        const char* name;
        Gas gas;
        double depth;
        double minutes;
        std::int64_t conservatism;
        bool sparedByTheSafetyStop;
    };
    const Case cases[] = {
        {"air, 21 m, 37 min, +0", Gas::air, 21, 37, 0, true},
        {"air, 30 m, 14 min, +2", Gas::air, 30, 14, 2, true},
        {"EAN32, 39 m, 13 min, +2", Gas(0.32, 0), 39, 13, 2, true},
        {"air, 30 m, 10 min, +2: no stop either way", Gas::air, 30, 10, 2, false},
        {"air, 30 m, 30 min, +2: stops either way", Gas::air, 30, 30, 2, false},
        {"air, 6 m, 30 min: no safety stop shallower than 10 m", Gas::air, 6, 30, 2, false},
    };
    for (const Case& c : cases) {
        PlanSettings settings;
        settings.model = DecoModel::vpmB(c.conservatism);
        const PlanInput input =
            plan({cylinder(c.gas, GasRole::bottom)}, {level(c.depth, c.minutes)}, settings);
        const PlanResult result = run(input);
        ASSERT_FALSE(result.error) << c.name;

        // The question asked alone of the same bottom state, by a planner of its own.
        const Trevanorner alone = planner(input);
        Trevanorner::Sim sim = surfaceSim(alone);
        alone.travel(sim, c.depth, alone.settings.descentRate, false, true);
        alone.stay(sim, std::ceil(c.minutes - 1e-6) - sim.t, false);
        EXPECT_EQ(result.ndlAtBottomMin, alone.ndlRemaining(sim, c.depth)) << c.name;

        settings.safetyStop = false;
        const PlanResult without =
            run(plan({cylinder(c.gas, GasRole::bottom)}, {level(c.depth, c.minutes)}, settings));
        EXPECT_EQ(result.ndlAtBottomMin, without.ndlAtBottomMin) << c.name;
        if (c.sparedByTheSafetyStop) {
            EXPECT_EQ(result.firstStopM, 0) << c.name;
            EXPECT_GT(without.firstStopM, 0) << c.name;
            EXPECT_EQ(result.ndlAtBottomMin, -1) << c.name;
        }
    }
}

TEST(PlannerRun, ReferenceSchedules) {
    struct Reference {
        const char* name;
        std::vector<Cylinder> cylinders;
        std::vector<DiveLevel> levels;
        DecoModel model;
        double descentRate;
        double runtime;   ///< published run time, min
        double tolerance; ///< min
    };
    // VPM-B +0 run times of the reference planner published with the open-source planner test
    // suite: 1.03 kg/l water, 1 atm, 10 m/min ascent to the surface, last stop 3 m, gases switched
    // at ppO2 1.6.
    const DecoModel vpm0 = DecoModel::vpmB(0);
    const Reference references[] = {
        {"VPM-B 60 m 30 min air",
         {cylinder(Gas::air, GasRole::bottom, 100)},
         {level(60, 30)},
         vpm0,
         60,
         141 + 1.0 / 3,
         3},
        {"VPM-B 60 m 30 min air, EAN50",
         {cylinder(Gas::air, GasRole::bottom, 36), cylinder(ean50, GasRole::deco)},
         {level(60, 30)},
         vpm0,
         60,
         95 + 1.0 / 3,
         4},
        {"VPM-B 60 m 30 min Tx18/45, EAN50",
         {cylinder(tx1845, GasRole::bottom, 36), cylinder(ean50, GasRole::deco)},
         {level(60, 30)},
         vpm0,
         60,
         89 + 1.0 / 3,
         3},
        {"VPM-B 100 m 10 min Tx18/45, EAN50, O2",
         {cylinder(tx1845, GasRole::bottom, 60), cylinder(ean50, GasRole::deco),
          cylinder(oxygen, GasRole::deco)},
         {level(100, 10)},
         vpm0,
         60,
         58 + 1.0 / 3,
         3},
        {"VPM-B 100 m 60 min Tx18/45, EAN50, O2",
         {cylinder(tx1845, GasRole::bottom, 200), cylinder(ean50, GasRole::deco),
          cylinder(oxygen, GasRole::deco)},
         {level(100, 60)},
         vpm0,
         60,
         311 + 1.0 / 3,
         9},
        {"VPM-B 30 m 20 min air",
         {cylinder(Gas::air, GasRole::bottom, 36)},
         {level(30, 20)},
         vpm0,
         18,
         27 + 1.0 / 3,
         3},
        {"VPM-B 20 m 10 min then 60 m 30 min air",
         {cylinder(Gas::air, GasRole::bottom, 200)},
         {level(20, 10), level(60, 30)},
         vpm0,
         60,
         167 + 1.0 / 3,
         4},
    };
    for (const Reference& r : references) {
        PlanSettings settings;
        settings.model = r.model;
        settings.descentRate = r.descentRate;
        settings.ascentRate = 10;
        settings.finalAscentRate = 10;
        settings.decoSwitchPpO2 = 1.6;
        settings.safetyStop = false;
        const PlanInput input(Uuid::random(), "reference",
                              DiveEnvironment(0, 1.03, WaterType::salt), r.cylinders, r.levels,
                              settings, std::nullopt, Date::fromSecondsSince1970(0));
        const auto result = Planning::plan(input);
        ASSERT_FALSE(result.error) << r.name << ": " << *result.error;
        EXPECT_NEAR(result.runtimeMin, r.runtime, r.tolerance) << r.name;
    }

    // ZH-L16C at GF 100/100 on air: the published no-stop limits (from leaving the surface,
    // 18 m/min down) need no stop; five minutes more do. The run judges a direct ascent over
    // the whole travel at 9 m/min, which credits the ascent's off-gassing (about 3 minutes);
    // the tables stop the clock when the ceiling first leaves the surface.
    struct Limit {
        double depth;
        double minutes;
    };
    for (const Limit limit :
         {Limit{18, 57}, Limit{21, 40}, Limit{24, 29}, Limit{30, 17}, Limit{40, 9}}) {
        for (const double extra : {0.0, 5.0}) {
            PlanSettings settings = buhlmann(100, 100);
            settings.safetyStop = false;
            settings.finalAscentRate = 9;
            const auto result =
                Planning::plan(plan({cylinder(Gas::air, GasRole::bottom, 24)},
                                    {level(limit.depth, limit.minutes + extra)}, settings));
            ASSERT_FALSE(result.error);
            EXPECT_EQ(result.stopTimeMin > 0, extra > 0) << limit.depth << " m " << extra;
        }
    }

    // A 45 m trimix dive at GF 30/70 on EAN50 and oxygen, 18 m/min down, 9 m/min up. No single
    // published schedule to hand: the bounds are those common planners give for this profile
    // (first stop 18 to 24 m, run time 47 to 57 minutes).
    const auto gf =
        Planning::plan(plan({cylinder(Gas(0.21, 0.35), GasRole::bottom, 24),
                             cylinder(ean50, GasRole::deco), cylinder(oxygen, GasRole::deco, 7)},
                            {level(45, 25)}, buhlmann(30, 70)));
    ASSERT_FALSE(gf.error);
    EXPECT_NEAR(gf.firstStopM, 21, 3);
    EXPECT_NEAR(gf.runtimeMin, 52, 5);
}

TEST(PlannerRun, AscentSetpointSwitchDepthIsAStopBoundaryOnTheLoop) {
    // Deco setpoint 1.4 down to 8 m, off the 3 m grid, and the low setpoint 1.0 above it. The
    // ascent stops at 8 m to change setpoint; every loop row deeper than 8 m breathes 1.4 bar,
    // every one at or above it 1.0 bar (the dry pressure at 3 m, 1.254 bar, still allows it).
    PlanSettings settings = buhlmann(30, 70);
    settings.mode = BreathingMode::ccr;
    settings.setpointByDepth = true;
    settings.descentLowSetpoint = 0.7;
    settings.descentSwitchDepth = 10;
    settings.bottomSetpoint = 1.3;
    settings.decoSetpoint = 1.4;
    settings.ascentLowSetpoint = 1.0;
    settings.ascentSwitchDepth = 8;
    const auto result = run(plan({cylinder(Gas(0.18, 0.45), GasRole::diluent, 3),
                                  cylinder(Gas(0.18, 0.45), GasRole::bailout, 11)},
                                 {level(60, 25)}, settings));
    ASSERT_FALSE(result.error) << *result.error;
    const auto& rows = result.exactSteps;
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const PlanStep& row) {
        return row.kind != StepKind::descent && std::abs(row.endDepth - 8) < 1e-9;
    }));
    std::size_t checked = 0;
    for (const PlanStep& row : rows) {
        if (row.kind != StepKind::stop) {
            continue;
        }
        ASSERT_TRUE(row.isLoop);
        const double expected = row.startDepth > 8 + 1e-9 ? 1.4 : 1.0;
        EXPECT_NEAR(row.ppO2, expected, 1e-9) << row.startDepth;
        ++checked;
    }
    EXPECT_GE(checked, 4u);
}

TEST(PlannerRun, SemiClosedLevelRowNamesTheLoopOxygen) {
    // Passive loop on EAN40 at 30 m (4.04325 bar), dump 10 % of 20 L/min, 1.3 L/min oxygen used:
    // 0.40 − 1.3 × 0.60 / (4.04325 × 0.1 × 20) = 0.3035, shown as 30 %. The active loop holds
    // (0.40 × 10 − 1.3) / (10 − 1.3) = 0.3103 at every depth: 31 %.
    PlanSettings settings = buhlmann(30, 70);
    settings.sacBottom = 20;
    settings.sacBottomCalc = 20;
    struct Case {
        ScrType type;
        std::string label;
    };
    for (const Case& c :
         {Case{ScrType::passive, "EAN40 · SCR 30%"}, Case{ScrType::active, "EAN40 · SCR 31%"}}) {
        settings.scr = ScrSettings{c.type, 0.1, 10, 1.3};
        const auto result =
            run(plan({cylinder(Gas(0.40, 0), GasRole::bottom, 24)}, {level(30, 20)}, settings));
        ASSERT_FALSE(result.error) << *result.error;
        const auto levels = rowsOf(result, StepKind::level);
        ASSERT_FALSE(levels.empty());
        EXPECT_EQ(levels[0].gasName, c.label);
        EXPECT_FALSE(levels[0].isLoop);
    }
}

TEST(PlannerRun, ABailoutsModelLabelIsInTheDiversLanguage) {
    // "VPM-B +2 (bailout)" headed a Russian screen's bailout plan and its notes.
    const struct {
        const char* language;
        const char* mark;
    } cases[] = {{"en", " (bailout)"}, {"ru", " (бейлаут)"}, {"de", " (Bailout)"},
                 {"es", " (bailout)"}, {"zh", "（应急）"},   {"zh-Hant", "（應急）"}};
    const PlanInput input = PlanInput::sampleCCR();
    for (const auto& c : cases) {
        tests::ScopedLanguage scoped(c.language);
        const auto bailout = Planning::bailout(input, false);
        ASSERT_TRUE(bailout && !bailout->error) << c.language;
        EXPECT_EQ(bailout->modelLabel, input.settings.model.label() + c.mark) << c.language;
    }
}

TEST(PlannerRun, TheDensityNoteIsSaidOnceInEveryLanguage) {
    // Tx18/45 at 60 m is above the recommended 5.2 g/l: the bottom check and the rows say it in
    // words that must match, or the note shows twice.
    for (const char* language : {"ru", "en", "de", "es", "zh", "zh-Hant"}) {
        tests::ScopedLanguage scoped(language);
        const auto result = planner(plan({cylinder(Gas(0.18, 0.45), GasRole::bottom, 24)},
                                         {level(60, 20)}, buhlmann(30, 70)))
                                .plan();
        ASSERT_FALSE(result.error) << language << ": " << *result.error;
        const std::string limit = I18n::decimal(5.2, Digits(1));
        const auto notes = std::count_if(result.warnings.begin(), result.warnings.end(),
                                         [&](const PlanWarning& w) {
                                             return w.severity == WarningSeverity::info &&
                                                    w.text.find(limit) != std::string::npos;
                                         });
        EXPECT_EQ(notes, 1) << language;
    }
}

TEST(PlannerRun, AnOpenCircuitLastStopThatNeverEndsSaysSo) {
    // The only gas Tx18/45, 50 m for 25 min, GF 30/70: from 3 m the ascent ends, from 6 m the
    // last stop would hold for about 1,300 minutes.
    const UnitScope metric(UnitSystem::metric);
    const PlanInput shallow =
        plan({cylinder(tx1845, GasRole::bottom, 24)}, {level(50, 25)}, buhlmann(30, 70));
    ASSERT_FALSE(Planning::plan(shallow).error);
    PlanInput deep = shallow;
    deep.settings.lastStopDepth = 6;
    for (const char* language : {"en", "ru"}) {
        const tests::ScopedLanguage scoped(language);
        const PlanResult stuck = Planning::plan(deep);
        ASSERT_TRUE(stuck.error) << language;
        EXPECT_EQ(
            *stuck.error,
            PlanWarning(WarningSeverity::danger, Planning::PlanningText::lastStopNeverClears,
                        warningArgs(PlannerText::depthArg(6), Trevanorner::warningGas("Tx18/45"),
                                    PlannerText::depthArg(3)))
                .text)
            << language;
        EXPECT_NE(stuck.error->find("Tx18/45"), std::string::npos) << *stuck.error;
        // A time the stop never reaches is no figure to read.
        EXPECT_EQ(stuck.error->find("999"), std::string::npos) << *stuck.error;
        ASSERT_FALSE(stuck.warnings.empty());
        EXPECT_EQ(stuck.warnings.front().text, *stuck.error);
    }

    // A dive too long for any last stop keeps the general text, and so does a richer gas's
    // plan that plans.
    const tests::ScopedLanguage english("en");
    PlanInput longer = deep;
    longer.levels = {level(90, 120)};
    const PlanResult tooLong = Planning::plan(longer);
    ASSERT_TRUE(tooLong.error);
    EXPECT_EQ(*tooLong.error, I18n::text(PlannerText::stopTimeTooLong));
    PlanInput withDeco = deep;
    withDeco.cylinders.push_back(cylinder(ean50, GasRole::deco, 11.1));
    EXPECT_FALSE(Planning::plan(withDeco).error);
}

} // namespace ostrakel_tests::planner_run_test_cpp

namespace ostrakel_tests::planner_run_test_cpp {

TEST(PlannerRun, AStopWhereTheLoopCannotHoldItsSetpointSaysWhatIsBreathed) {
    // 60 m for 25 min on Tx 16/60. At 3 m the dry ambient pressure is 1.01325 + 0.303 − 0.0627
    // = 1.254 bar, at 10 ft 1.258 bar: a 1.3 setpoint cannot be held there, a 1.2 one can.
    const auto dive = [](double decoSetpoint, double lastStop,
                         std::optional<ManualSetpoint> manual = std::nullopt) {
        PlanSettings settings = buhlmann(30, 70);
        settings.mode = BreathingMode::ccr;
        settings.bottomSetpoint = 1.2;
        settings.decoSetpoint = decoSetpoint;
        settings.lastStopDepth = lastStop;
        if (manual) {
            settings.manualSetpoints = std::vector<ManualSetpoint>{*manual};
        }
        return plan({cylinder(Gas(0.16, 0.60), GasRole::diluent, 3),
                     cylinder(Gas(0.19, 0.58), GasRole::bailout, 11)},
                    {level(60, 25)}, settings);
    };
    const auto named = [](const PlanResult& result) {
        std::vector<PlanWarning> found;
        std::copy_if(result.warnings.begin(), result.warnings.end(), std::back_inserter(found),
                     [](const PlanWarning& w) {
                         return w.textId == PlannerText::setpointNotHeldAtStops.value;
                     });
        return found;
    };
    struct Case {
        const char* name;
        UnitSystem units;
        const char* language;
        double setpoint;
        double lastStop;
        const char* said; ///< the warning's text; empty when none is due
    };
    const Case cases[] = {
        {"1.3 at the 3 m stop", UnitSystem::metric, "en", 1.3, 3,
         "Setpoint 1.3 cannot be held at the stops from 3 m up: even pure oxygen gives only ppO₂ "
         "1.25 at 3 m, and the plan counts the oxygen the loop can hold."},
        {"1.3 at the 10 ft stop", UnitSystem::imperial, "en", 1.3, 3,
         "Setpoint 1.3 cannot be held at the stops from 10 ft up: even pure oxygen gives only "
         "ppO₂ 1.26 at 10 ft, and the plan counts the oxygen the loop can hold."},
        {"1.3 at the 3 m stop in Russian", UnitSystem::metric, "ru", 1.3, 3,
         "Сетпойнт 1,3 недостижим на остановках с 3 м и мельче: даже чистый кислород даёт на 3 м "
         "лишь ppO₂ 1,25, и план считает тот кислород, что держит петля."},
        {"1.2 at the 3 m stop", UnitSystem::metric, "en", 1.2, 3, ""},
        {"1.3 with the last stop at 6 m", UnitSystem::metric, "en", 1.3, 6, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UnitScope units(c.units);
        const tests::ScopedLanguage language(c.language);
        // Planned as the application plans it, on the feet grid for an imperial diver.
        const auto result = Planning::plan(dive(c.setpoint, c.lastStop));
        ASSERT_FALSE(result.error) << *result.error;
        const auto found = named(result);
        if (std::string_view(c.said).empty()) {
            EXPECT_TRUE(found.empty());
            continue;
        }
        ASSERT_EQ(found.size(), 1U);
        EXPECT_EQ(found.front().text, c.said);
        EXPECT_EQ(found.front().severity, WarningSeverity::warning);
    }

    // The tissues load the oxygen the loop holds: at the 3 m stop a 1.3 and a 1.6 setpoint are
    // the same pure oxygen, and plan the same dive; 1.2, which the loop holds, plans a longer one.
    const UnitScope units(UnitSystem::metric);
    const auto at3 = [&](double setpoint) {
        return run(dive(1.2, 3, ManualSetpoint{setpoint, 3}));
    };
    const auto held = at3(1.2);
    const auto over = at3(1.3);
    const auto far = at3(1.6);
    ASSERT_FALSE(held.error || over.error || far.error);
    EXPECT_DOUBLE_EQ(over.runtimeMin, far.runtimeMin);
    EXPECT_GT(held.runtimeMin, over.runtimeMin);
    EXPECT_TRUE(named(held).empty());
    EXPECT_EQ(named(over).size(), 1U);
}

} // namespace ostrakel_tests::planner_run_test_cpp
