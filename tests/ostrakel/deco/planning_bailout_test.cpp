// Rebreather bailout plans: scenario choice, breathing-rate note, gas bar and comparison.
#include "ostrakel/deco/planning_bailout.hpp"

#include "planner_test_support.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/deco/bailout_scenario.hpp"
#include "ostrakel/deco/planner_text.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/scr_settings.hpp"
#include "ostrakel/model/warning_args.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/vizu_keyed_table.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace ostrakel_tests::planning_bailout_test_cpp {

using namespace planner_test;

namespace {

/// A closed-circuit dive on air diluent: 40 m for 25 min (18/9 m/min), bailout on `bailoutL`
/// litres of air and `decoL` litres of EAN50, both at 200 bar. The turn-point scenario needs
/// about 2,400 L of air and 1,360 L of EAN50, the end-of-bottom one 410 L and 1,250 L.
PlanInput ccrPlan(double bailoutL = 12, double decoL = 7) {
    PlanSettings settings = buhlmann(30, 70);
    // Cylinder order matters to the tests: index 0 is the diluent, 1 the bailout air and 2 the
    // EAN50. Tests that look up gas use by `cylinderIndex` rely on 1 and 2.
    settings.mode = BreathingMode::ccr;
    return plan({cylinder(Gas::air, GasRole::diluent, 3),
                 cylinder(Gas(0.21, 0), GasRole::bailout, bailoutL),
                 cylinder(Gas(0.5, 0), GasRole::deco, decoL)},
                {level(40, 25)}, settings);
}

/// The plan of the retrace scenario, built as the bailout plan builds it.
PlanResult retracePlan(const PlanInput& input) {
    // The scenario carries its own input and the point `ocFrom` where open circuit begins. Both go
    // to the planner together, so `scenario.input` is planned here and not the caller's `input`.
    const BailoutScenario scenario = retraceBailout(input);
    return Trevanorner(scenario.input, true, false, false, scenario.ocFrom, std::nullopt,
                       std::nullopt, std::nullopt, std::nullopt, true, true)
        .plan();
}

// Joins two warning lists in order. The first is taken by value, so the caller's list stays as it
// was and can be reused for the next expectation. Order counts, because the tests compare whole
// vectors.
std::vector<PlanWarning> concat(std::vector<PlanWarning> a, const std::vector<PlanWarning>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

/// A result of the input that uses exactly the given gas.
PlanResult using_(const PlanInput& input, std::vector<GasUsage> usage) {
    // Starts from a failure result, which is built from the input, and then removes the error and
    // the warnings. What remains looks like a successful plan whose gas use is the given list, so
    // the bar text can be tested without running a plan.
    PlanResult result = Planning::failure(input, "x");
    result.error.reset();
    result.warnings.clear();
    result.gasUsage = std::move(usage);
    return result;
}

} // namespace

// An open-circuit dive gives an empty optional and not a result with an error, whether or not a
// comparison is asked for. Callers must test the optional before reading the plan.
TEST(PlanningBailout, OpenCircuitHasNoBailoutPlan) {
    PlanInput oc = plan({cylinder(Gas::air, GasRole::bottom)}, {level(30, 20)}, buhlmann(30, 70));
    EXPECT_FALSE(Planning::bailout(oc, true));
    EXPECT_FALSE(Planning::bailout(oc, false));
}

TEST(PlanningBailout, SemiClosedPlansTheDiveOnBailout) {
    PlanInput scr = plan(
        {cylinder(Gas(0.4, 0), GasRole::bottom, 11), cylinder(Gas(0.32, 0), GasRole::bailout, 11)},
        {level(25, 30)}, buhlmann(30, 70));
    // Engaging `scr` is what turns this plan into a semi-closed one; the assertion below confirms
    // it before any result is compared.
    scr.settings.scr = ScrSettings();
    ASSERT_TRUE(scr.isSCR());
    // The expected plan comes straight from the planner. Its flags differ from those in
    // `retracePlan`: the second argument is false, the third is true, and -1 is passed where the
    // retrace passes `ocFrom`.
    const PlanResult expected = Trevanorner(scr, false, true, false, -1, std::nullopt, std::nullopt,
                                            std::nullopt, std::nullopt, true, true)
                                    .plan();
    ASSERT_FALSE(expected.error);

    const auto noted = Planning::bailout(scr, true);
    ASSERT_TRUE(noted);
    EXPECT_EQ(noted->steps, expected.steps);
    // The rate note is added after the planner's own warnings, so the expectation appends it at
    // the end.
    EXPECT_EQ(noted->warnings, concat(expected.warnings, {Planning::bailoutSacNote(scr.settings)}));

    // With an explicit bailout rate the note disappears, which leaves as many warnings as the bare
    // plan has. The count alone is compared, so a text that depends on the rate may differ.
    scr.settings.bailoutSAC = 30;
    const auto rated = Planning::bailout(scr, true);
    ASSERT_TRUE(rated);
    EXPECT_EQ(rated->warnings.size(), expected.warnings.size());
}

TEST(PlanningBailout, ScenarioErrorIsTheWholeResult) {
    PlanInput input = ccrPlan();
    // A delay of 45 minutes against a 25-minute bottom time makes the scenario invalid, so
    // `bailoutScenarioError` returns a text and no dive is planned.
    input.settings.bailoutDelayMinutes = 45;
    const auto result = Planning::bailout(input, true);
    ASSERT_TRUE(result);
    const std::string message = *bailoutScenarioError(input);
    EXPECT_EQ(result->error, message);
    // The list holds exactly one danger warning with the error text. The rate note is absent here,
    // although it does accompany a scenario that was started and then failed, as the cancelled run
    // in `ComparisonEdges` shows.
    EXPECT_EQ(result->warnings,
              std::vector<PlanWarning>{PlanWarning(WarningSeverity::danger, message)});
}

// Pins which setting decides the scenario. A set `bailoutTurnPoint` wins over an exit mode, and so
// does a chosen level. Without these the exit mode decides, and an unknown mode falls back to the
// turn point. With nothing set, the turn point is derived.
TEST(PlanningBailout, ScenarioChoice) {
    enum class Scenario { turnPoint, cut, retrace };
    struct Case {
        const char* name;
        std::optional<bool> turnPoint;
        // -1 means that no level is chosen; 0 is already a real choice, the first level.
        std::int64_t level;
        std::optional<double> afterMinutes;
        std::optional<std::string> exitMode;
        Scenario scenario;
        // Whether comparison warnings follow when they are asked for. They are left out where the
        // exit mode is what decides, even if its value is unknown.
        bool compared;
    };
    const Case cases[] = {
        {"derived turn point", std::nullopt, -1, std::nullopt, std::nullopt, Scenario::turnPoint,
         true},
        {"exit mode free", std::nullopt, -1, std::nullopt, "free", Scenario::cut, false},
        {"exit mode retrace", std::nullopt, -1, std::nullopt, "retrace", Scenario::retrace, false},
        {"unknown exit mode", std::nullopt, -1, std::nullopt, "swim", Scenario::turnPoint, false},
        {"turn point set over an exit mode", true, -1, std::nullopt, "retrace", Scenario::turnPoint,
         true},
        {"turn point refused", false, -1, std::nullopt, std::nullopt, Scenario::cut, true},
        {"level chosen", std::nullopt, 0, std::nullopt, "retrace", Scenario::cut, true},
        {"minute chosen", std::nullopt, -1, 10.0, std::nullopt, Scenario::cut, true},
    };
    for (const Case& c : cases) {
        // A fresh input for every case keeps the settings of one row from leaking into the next.
        PlanInput input = ccrPlan();
        input.settings.bailoutTurnPoint = c.turnPoint;
        input.settings.bailoutLevel = c.level;
        input.settings.bailoutAfterMinutes = c.afterMinutes;
        input.settings.bailoutExitMode = c.exitMode;
        // Calling the lambda at once lets the result be const while a switch picks how it is
        // built. The expectation goes through the single scenario functions, so
        // `Planning::bailout` is checked for its choice and not against itself.
        const PlanResult scenario = [&] {
            switch (c.scenario) {
            case Scenario::turnPoint:
                return Planning::bailoutScenario(input, true);
            case Scenario::cut:
                return Planning::bailoutScenario(input, false);
            case Scenario::retrace:
                return retracePlan(input);
            }
            // Needed because the compiler does not treat the switch as covering every possible
            // value. If it were reached, the error would stop the test at the assertion below.
            return Planning::failure(input, "unreachable");
        }();
        // The streamed message is evaluated only when the assertion fails, which is when the
        // optional holds an error, so the dereference is valid there.
        ASSERT_FALSE(scenario.error) << c.name << ": " << *scenario.error;

        // Passing false asks for the plan without a comparison. Equal steps show that the right
        // scenario was chosen.
        const auto plain = Planning::bailout(input, false);
        ASSERT_TRUE(plain) << c.name;
        EXPECT_EQ(plain->steps, scenario.steps) << c.name;
        // Warnings have a fixed order: those of the scenario, then the rate note, then the
        // comparison if there is one.
        const auto withNote = concat(scenario.warnings, {Planning::bailoutSacNote(input.settings)});
        EXPECT_EQ(plain->warnings, withNote) << c.name;

        const auto compared = Planning::bailout(input, true);
        ASSERT_TRUE(compared) << c.name;
        const auto comparison =
            c.compared ? Planning::bailoutComparison(input, scenario) : std::vector<PlanWarning>{};
        // Without this check the equality below would also hold if both sides had no comparison at
        // all.
        if (c.compared) {
            EXPECT_FALSE(comparison.empty()) << c.name;
        }
        EXPECT_EQ(compared->warnings, concat(withNote, comparison)) << c.name;
    }
}

TEST(PlanningBailout, SacNote) {
    // The expected strings hold words and units, so language and unit system are fixed for the
    // whole test and restored when the guards go out of scope.
    const tests::ScopedLanguage language("en");
    const tests::ScopedUnits units(UnitSystem::metric);
    PlanSettings settings;
    // The two rates differ so that the note shows which one was used: 20 for the bottom, 15 for
    // decompression.
    settings.sacBottom = 20;
    settings.sacDeco = 15;

    // An unset rule behaves like rule 0: the note names a single rate, the decompression one of 15
    // L/min, and ignores the bottom rate.
    settings.sacRuleStored.reset();
    EXPECT_EQ(Planning::bailoutSacNote(settings),
              PlanWarning(WarningSeverity::info, I18n::text(338, "15 L/min")));
    settings.sacRuleStored = 0;
    EXPECT_EQ(Planning::bailoutSacNote(settings).text, I18n::text(338, "15 L/min"));
    {
        // Kept as a figure, the note reads in cubic feet once those are chosen.
        const tests::ScopedUnits imperial(UnitSystem::imperial);
        EXPECT_EQ(Planning::bailoutSacNote(settings).rendered(),
                  I18n::text(338, Units::format(15, UnitQuantity::gasRate)));
    }

    struct Case {
        const char* name;
        std::optional<double> bottomFactor, decoFactor, bottomCalc, decoCalc;
        const char* bottom;
        const char* deco;
    };
    // Under rule 1 the rates are products of the normal rate and a factor. The defaults give 20 ×
    // 1.5 = 30 and 15 × 2 = 30, and the own factors give 20 × 1.2 = 24 and 15 × 1.6 = 24. Computed
    // rates replace the product altogether, so 27 and 33 appear although factors are set.
    const Case cases[] = {
        {"default factors", {}, {}, {}, {}, "30 L/min", "30 L/min"},
        {"own factors", 1.2, 1.6, {}, {}, "24 L/min", "24 L/min"},
        {"computed rates win", 1.2, 1.6, 27.0, 33.0, "27 L/min", "33 L/min"},
    };
    // Rule 1 switches the note to the text with two rates, one for the bottom and one for
    // decompression.
    settings.sacRuleStored = 1;
    for (const Case& c : cases) {
        // All four optional fields are assigned on every pass, since `settings` is shared by the
        // cases. An empty value must clear what the row before left behind.
        settings.sacBottomFactor = c.bottomFactor;
        settings.sacDecoFactor = c.decoFactor;
        settings.sacBottomCalc = c.bottomCalc;
        settings.sacDecoCalc = c.decoCalc;
        const PlanWarning note = Planning::bailoutSacNote(settings);
        EXPECT_EQ(note.severity, WarningSeverity::info) << c.name;
        EXPECT_EQ(note.text, I18n::text(2657, std::string(c.bottom), std::string(c.deco)))
            << c.name;
    }
}

TEST(PlanningBailout, BailoutBar) {
    const tests::ScopedLanguage language("en");
    const tests::ScopedUnits units(UnitSystem::metric);
    // The usage entries below refer to these cylinders by index: 0 is diluent, 1 and 2 are equal
    // bailout cylinders, 3 is decompression gas and 4 is bottom gas.
    PlanInput input = plan({cylinder(Gas::air, GasRole::diluent, 3),
                            cylinder(Gas::air, GasRole::bailout, 11, 200),
                            cylinder(Gas::air, GasRole::bailout, 11, 200),
                            cylinder(Gas(0.5, 0), GasRole::deco, 7, 200),
                            cylinder(Gas(0.32, 0), GasRole::bottom, 12, 0.4)},
                           {level(40, 20)}, buhlmann(30, 70));
    const std::string air = GasWords::shown("Air");
    struct Case {
        const char* name;
        std::vector<GasUsage> usage;
        std::string bar;
    };
    // Entries count by the role of their cylinder, so diluent, bottom gas and rebreather oxygen
    // leave only the dash. Equal bailout cylinders merge into one item with the larger use: 100.2
    // and 80 bar give 101 bar, rounded up. A tiny excess such as 30.000000001 still reads 30. Use
    // of 250 bar from a 200 bar fill adds the overfill words, while 200.5 bar rounds to 201
    // without them.
    const Case cases[] = {
        {"no bailout or deco gas",
         {GasUsage(0, "Air", 500, 50, 150, true), GasUsage(4, "EAN32", 100, 10, -10, false),
          GasUsage(GasUsage::rebreatherOxygen, "O2", 50, 10, 190, true)},
         "—"},
        {"two identical bailout cylinders",
         {GasUsage(1, "Air", 1100, 100.2, 99.8, true), GasUsage(2, "Air", 880, 80, 120, true)},
         "2 × " + air + " 101 bar"},
        {"bailout and deco gas",
         {GasUsage(0, "Air", 500, 50, 150, true), GasUsage(1, "Air", 550, 50, 150, true),
          GasUsage(3, "EAN50", 210, 30.000000001, 170, true)},
         air + " 50 bar · EAN50 30 bar"},
        {"use beyond the fill",
         {GasUsage(3, "EAN50", 1750, 250, -50, false)},
         "EAN50 250 bar " + GasWords::overFill(250, 200)},
        {"half a bar over the fill is still the fill",
         {GasUsage(3, "EAN50", 1403, 200.5, -0.5, false)},
         "EAN50 201 bar"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Planning::bailoutBar(input, using_(input, c.usage)), c.bar) << c.name;
    }
    // From here the Russian guard covers the English one. The constant `air` still holds the
    // English word, so the expected gas name and pressure unit are looked up anew.
    const tests::ScopedLanguage russian("ru");
    EXPECT_EQ(Planning::bailoutBar(input, using_(input, {GasUsage(1, "Air", 550, 50, 150, true)})),
              I18n::text(95) + " 50 " + Units::label(UnitQuantity::pressure));
}

TEST(PlanningBailout, Comparison) {
    const tests::ScopedLanguage language("en");
    const std::string turn = I18n::text(1300);
    const std::string end = I18n::text(1301);
    const std::string point = I18n::text(1302);
    // The kind of second warning expected. `none` means that the comparison line stands alone, and
    // `reference` is an info line with a text of its own.
    enum class Second { none, warning, danger, reference };
    struct Case {
        const char* name;
        double bailoutL;
        double decoL;
        std::optional<bool> turnPoint;
        std::int64_t level;
        bool cave;
        std::string otherLabel;
        Second second;
        // Gases the alternative scenario runs short of, joined as the warning lists them; empty
        // when there is enough.
        std::string shortGases;
    };
    // The sizes follow from the needs given at `ccrPlan`. The end of bottom takes about 1,250 L of
    // EAN50: 11 L at 200 bar holds 2,200 L, 7 L holds 1,400 L and cuts into the reserve, and 3 L
    // holds 600 L and runs out. The turn point takes about 2,400 L of air, more than the 2,200 L
    // in an 11 L cylinder, and its 1,360 L of EAN50 nearly empties the 7 L one.
    const Case cases[] = {
        {"end of bottom with enough gas", 20, 11, std::nullopt, -1, false, end, Second::none, ""},
        {"end of bottom leaves less than the reserve", 20, 7, std::nullopt, -1, false, end,
         Second::warning, "EAN50"},
        {"end of bottom runs dry", 20, 3, std::nullopt, -1, false, end, Second::danger, "EAN50"},
        {"chosen level is labelled as a point", 20, 7, std::nullopt, 0, false, point,
         Second::reference, "EAN50"},
        // The diver plans for the other scenario: the turn point's shortfall is a reference.
        {"turn point as reference", 11, 7, false, -1, false, end, Second::reference, "Air, EAN50"},
        {"turn point short on a cave plan", 11, 7, false, -1, true, end, Second::danger,
         "Air, EAN50"},
    };
    for (const Case& c : cases) {
        PlanInput input = ccrPlan(c.bailoutL, c.decoL);
        input.settings.bailoutTurnPoint = c.turnPoint;
        input.settings.bailoutLevel = c.level;
        // An engaged `vizu` makes this a cave plan, which raises the turn point's shortfall from a
        // reference to a danger.
        if (c.cave) {
            input.vizu = VizuPlan{};
        }
        // Repeats the choice the settings lead to: an explicit turn point setting decides, and
        // otherwise the turn point holds as long as no level is chosen.
        const bool selectedIsTurn = c.turnPoint.value_or(c.level < 0);
        const PlanResult turnResult = Planning::bailoutScenario(input, true);
        const PlanResult otherResult = Planning::bailoutScenario(input, false);
        ASSERT_FALSE(turnResult.error) << c.name << ": " << *turnResult.error;
        ASSERT_FALSE(otherResult.error) << c.name << ": " << *otherResult.error;
        // The comparison names the scenario that needs more gas, and the expected text below puts
        // the turn point there. The cases are valid only while this strict order holds.
        ASSERT_GT(bailoutGasLitres(input, turnResult), bailoutGasLitres(input, otherResult));

        // The comparison receives the plan of the selected scenario and works out the alternative
        // itself.
        const auto warnings =
            Planning::bailoutComparison(input, selectedIsTurn ? turnResult : otherResult);
        ASSERT_EQ(warnings.size(), c.second == Second::none ? 1u : 2u) << c.name;
        // The turn point comes first in this text whichever scenario is selected. The last
        // argument is the label of the scenario that needs more gas.
        EXPECT_EQ(
            warnings[0],
            PlanWarning(WarningSeverity::info,
                        I18n::text(1303, turn, Planning::bailoutBar(input, turnResult),
                                   c.otherLabel, Planning::bailoutBar(input, otherResult), turn)))
            << c.name;
        // The second warning is about the scenario that was not selected, so the label depends on
        // the choice.
        const std::string alternative = selectedIsTurn ? c.otherLabel : turn;
        switch (c.second) {
        case Second::none:
            break;
        // Both kinds use the same text and differ in severity alone: a warning when the reserve is
        // touched, a danger when the gas runs out.
        case Second::warning:
        case Second::danger:
            EXPECT_EQ(warnings[1],
                      PlanWarning(c.second == Second::danger ? WarningSeverity::danger
                                                             : WarningSeverity::warning,
                                  I18n::text(1304, alternative, c.shortGases)))
                << c.name;
            break;
        case Second::reference:
            EXPECT_EQ(warnings[1],
                      PlanWarning(WarningSeverity::info,
                                  VizuKeyedTable::load("ow-fix-text")("OTHER_REFERENCE", turn,
                                                                      c.shortGases, c.otherLabel)))
                << c.name;
            // The equality above would still hold if the table's text had no place for the gases,
            // as both sides would lack them. This makes sure the diver sees their names.
            EXPECT_NE(warnings[1].text.find(c.shortGases), std::string::npos) << c.name;
            break;
        }
    }
}

TEST(PlanningBailout, ComparisonEdges) {
    const tests::ScopedLanguage language("en");
    // Cylinders of 20 L and 11 L leave enough gas in reserve, so no second warning mixes into the
    // result.
    const PlanInput input = ccrPlan(20, 11);
    // Equal litres both ways name the turn point as the scenario needing more.
    const PlanResult other = Planning::bailoutScenario(input, false);
    // The settings select the turn point, so the comparison plans the end of bottom as the
    // alternative. Handing it that same plan as the selected one makes both needs equal.
    const auto same = Planning::bailoutComparison(input, other);
    ASSERT_EQ(same.size(), 1u);
    const std::string bar = Planning::bailoutBar(input, other);
    EXPECT_EQ(same[0].text,
              I18n::text(1303, I18n::text(1300), bar, I18n::text(1301), bar, I18n::text(1300)));

    // An alternative that cannot be planned (here: the run was cancelled) gives no comparison.
    CancellationSource source;
    // The scope makes the token current for the planning calls that follow. `other` was planned
    // before the cancellation, so it is still a complete plan when it is passed in again.
    const CancellationToken::Scope scope(source.token());
    source.cancel();
    EXPECT_TRUE(Planning::bailoutComparison(input, other).empty());
    const auto cancelled = Planning::bailout(input, true);
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(cancelled->error, I18n::text(311));
    // The note on the rates comes with a failed scenario too, the comparison never.
    EXPECT_EQ(cancelled->warnings.back(), Planning::bailoutSacNote(input.settings));
}

TEST(PlanningBailout, TurnPointScenarioBreathesBailoutGasAtTheBailoutRate) {
    // 40 m for 25 min at 18 m/min down: the turn falls at floor(25 / 2) = 12 min. From there the
    // diver is on open circuit, back over 40 m for the 13 min left, then ascends; every minute of
    // it draws bailout gas at the bailout rate, whatever the rates of the loop dive.
    PlanInput input = ccrPlan(40, 20);
    // The loop rates of 14 and 11 differ from the bailout rate of 27, so using the wrong one would
    // show up in the litres below.
    input.settings.bailoutSAC = 27;
    input.settings.sacBottomCalc = 14;
    input.settings.sacDecoCalc = 11;
    const auto result = Planning::bailout(input, false);
    ASSERT_TRUE(result);
    ASSERT_FALSE(result->error) << *result->error;

    const auto& segments = result->segments;
    const auto firstOpen = std::find_if(segments.begin(), segments.end(),
                                        [](const PlanStep& step) { return !step.isLoop; });
    ASSERT_NE(firstOpen, segments.end());
    // `runtimeMin` is the time at the end of a step, so subtracting the duration gives its start.
    EXPECT_NEAR(firstOpen->runtimeMin - firstOpen->durationMin, 12.0, 1e-9);
    EXPECT_NEAR(firstOpen->startDepth, 40.0, 1e-9);
    // Air is the only bailout gas breathable at 40 m (EAN50 tops 1.63 bar at 22.5 m).
    EXPECT_EQ(firstOpen->cylinderIndex, 1);
    // Never back on the loop once off it.
    EXPECT_TRUE(
        std::none_of(firstOpen, segments.end(), [](const PlanStep& step) { return step.isLoop; }));
    // The switch holds the diver a whole minute (delay, switch time and at least 1 min), then
    // the 13 min left of the bottom time follow on open circuit.
    double leaveBottom = 0;
    for (const PlanStep& step : segments) {
        // Takes the latest end among the segments that finish at 40 m, with a tolerance for
        // rounding. That is the moment the ascent begins.
        if (step.endDepth > 40 - 1e-9) {
            leaveBottom = std::max(leaveBottom, step.runtimeMin);
        }
    }
    EXPECT_NEAR(leaveBottom, 12.0 + 1.0 + 13.0, 1e-9);

    std::vector<double> expected(input.cylinders.size(), 0.0);
    for (const PlanStep& step : segments) {
        if (step.isLoop) {
            continue;
        }
        // Depth changes evenly within a segment and pressure with it, so the mean of both ends
        // gives the exact use for a slope as well as for a level stretch.
        const double pAvg = (input.env.pressureAtDepth(step.startDepth) +
                             input.env.pressureAtDepth(step.endDepth)) /
                            2;
        // Litres are rate × mean pressure × minutes. At 40 m, with roughly 5 bar, the 13 minutes
        // left take about 27 × 5 × 13 = 1,755 L.
        expected[static_cast<std::size_t>(step.cylinderIndex)] += 27 * pAvg * step.durationMin;
    }
    // Both cylinders must really be breathed, or the comparison below could agree on zero.
    ASSERT_GT(expected[1], 0);
    ASSERT_GT(expected[2], 0);
    // Entries are found by cylinder index, so the test does not depend on the order of `gasUsage`.
    for (std::int64_t cyl : {1, 2}) {
        const auto usage =
            std::find_if(result->gasUsage.begin(), result->gasUsage.end(),
                         [&](const GasUsage& entry) { return entry.cylinderIndex == cyl; });
        ASSERT_NE(usage, result->gasUsage.end()) << cyl;
        EXPECT_NEAR(usage->litres, expected[static_cast<std::size_t>(cyl)], 1e-6) << cyl;
    }
    // The total covers the bailout and the decompression cylinder together.
    EXPECT_NEAR(bailoutGasLitres(input, *result), expected[1] + expected[2], 1e-6);
}

/// A rebreather dive to 50 m for 25 min on Tx18/45 whose one bailout cylinder holds the
/// diluent's mix, with no decompression gas.
PlanInput oneGasBailout(double lastStopM) {
    PlanSettings settings = buhlmann(30, 70);
    settings.mode = BreathingMode::ccr;
    // The last stop depth is what the tests vary: with this one gas the dive can be planned from 3
    // m but not from 6 m.
    settings.lastStopDepth = lastStopM;
    return plan({cylinder(Gas(0.18, 0.45), GasRole::diluent, 3),
                 cylinder(Gas(0.18, 0.45), GasRole::bailout, 11.1)},
                {level(50, 25)}, settings);
}

TEST(PlanningBailout, OneLeanGasPlansOrSaysWhy) {
    const tests::ScopedLanguage english("en");
    const UnitScope metric(UnitSystem::metric);
    const std::string capped = I18n::text(PlannerText::stopTimeTooLong);

    // Ascending on Tx18/45 alone the stops are long but end once the last stop is at 3 m.
    for (const bool turnPoint : {true, false}) {
        SCOPED_TRACE(turnPoint ? "turn point" : "end of the bottom");
        PlanInput shallow = oneGasBailout(3);
        shallow.settings.bailoutTurnPoint = turnPoint;
        const auto planned = Planning::bailout(shallow, true);
        ASSERT_TRUE(planned);
        ASSERT_FALSE(planned->error) << *planned->error;
        // Starts at -1 so that a plan without any stop fails the check. Each stop overwrites the
        // one before, which leaves the depth of the final one.
        double lastStop = -1;
        for (const PlanStep& step : planned->steps) {
            if (step.kind == StepKind::stop) {
                lastStop = step.startDepth;
            }
        }
        EXPECT_DOUBLE_EQ(lastStop, 3);
    }

    // From 6 m the slow tissues, loading helium faster than they lose nitrogen, stay so near
    // their surface limit that the stop would take about 1,300 minutes: the failure names that
    // stop and what shortens it, not the depth or the bottom time.
    const PlanWarning why(WarningSeverity::danger, Planning::PlanningText::lastStopNeverClears,
                          warningArgs(PlannerText::depthArg(6), Trevanorner::warningGas("Tx18/45"),
                                      PlannerText::depthArg(3)));
    // These two checks look at the expected text itself. If the depths were missing from it, the
    // comparison with the error would still pass.
    EXPECT_NE(why.text.find("6 m"), std::string::npos) << why.text;
    EXPECT_NE(why.text.find("3 m"), std::string::npos) << why.text;
    const auto failed = Planning::bailout(oneGasBailout(6), true);
    ASSERT_TRUE(failed);
    ASSERT_TRUE(failed->error);
    EXPECT_EQ(*failed->error, why.text);
    // The specific reason must not fall back to the general text for stops that take too long.
    EXPECT_NE(*failed->error, capped);

    // A dive too long for any last stop keeps the general text.
    PlanInput longer = oneGasBailout(6);
    // Replacing the 25 minutes with 120 makes the decompression too long whatever the last stop,
    // so advice to move that stop would not help.
    longer.levels = {level(50, 120)};
    const auto tooLong = Planning::bailout(longer, true);
    ASSERT_TRUE(tooLong && tooLong->error);
    EXPECT_EQ(*tooLong->error, capped);

    // An oxygen-rich gas at the stops clears the same last stop.
    PlanInput withDeco = oneGasBailout(6);
    // The EAN50 is added as a second bailout cylinder and not as decompression gas, so the planner
    // has to choose it for the stops from among the bailout gases.
    withDeco.cylinders.push_back(cylinder(Gas(0.5, 0), GasRole::bailout, 7));
    const auto decoPlanned = Planning::bailout(withDeco, true);
    ASSERT_TRUE(decoPlanned);
    EXPECT_FALSE(decoPlanned->error) << *decoPlanned->error;
}

} // namespace ostrakel_tests::planning_bailout_test_cpp
