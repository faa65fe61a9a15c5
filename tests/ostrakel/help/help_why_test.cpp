// Why-chains of plan results: gas, oxygen, ppO2, END, decompression and the verdict.
#include "ostrakel/help/help_why.hpp"

#include "tests/ostrakel/help/help_why_fixture.hpp"

#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/planning_bailout.hpp"
#include "ostrakel/deco/set_fill.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::help_why_test_cpp {

namespace {

using namespace ostrakel;
using HelpWhy::Kind;
using ostrakel::testing::find;
using ostrakel::testing::kindsOf;
using VizuVerdict::Level;

/// A real result of the sample plan with its exposure and warnings cleared, to be shaped.
struct Sample {
    // Must stay above result: members are initialised in the order of declaration, and the plan is
    // computed from input.
    PlanInput input = PlanInput::sampleTech();
    PlanResult result = Planning::plan(input);
    Sample() {
        result.cns = 10;
        result.otu = 50;
        result.warnings.clear();
        // 120 bar lies above the 50 bar reserve, so the untouched sample gives a green chain and
        // each test adds just the problem it is about.
        for (auto& row : result.gasUsage) {
            row.sufficient = true;
            row.barRemaining = 120;
        }
    }
};

// Depth is passed twice, as both ends of the step, and the other values are constants, so a test
// varies only what the ppO2 and END reasons look at.
PlanStep step(StepKind kind, double depth, double ppO2, double endM, bool loop = false) {
    return PlanStep(0, kind, depth, depth, 1, 1, 0, "Air", ppO2, endM, 0, loop);
}

// An error replaces the whole chain: the CNS of 150 would be a red reason of its own but must not
// appear beside it.
TEST(HelpWhy, FailedPlanIsOneRedError) {
    tests::ScopedLanguage en("en");
    Sample s;
    s.result.error = "no gas";
    s.result.cns = 150;
    const auto chain = HelpWhy::plan(s.input, s.result);
    EXPECT_EQ(chain.level, Level::red);
    ASSERT_EQ(chain.items.size(), 1u);
    EXPECT_EQ(chain.items[0],
              (HelpWhy::Item{Kind::error, HelpText::text("why.error", "no gas"), {}, Level::red}));
    EXPECT_FALSE(chain.vizu);
    EXPECT_FALSE(chain.gated);
}

TEST(HelpWhy, GasReasons) {
    tests::ScopedLanguage en("en");
    tests::ScopedUnits metric(UnitSystem::metric);
    Sample s;
    auto chain = HelpWhy::plan(s.input, s.result);
    EXPECT_EQ(kindsOf(chain), (std::vector<Kind>{Kind::gasOk, Kind::deco}));
    EXPECT_EQ(chain.level, Level::green);
    EXPECT_EQ(chain.items[0].text, "Every cylinder keeps its 50 bar reserve");

    // A bailout result with an error contributes nothing, so the chain has the same kinds as
    // without one.
    PlanResult failedBailout = s.result;
    failedBailout.error = "no bailout";
    EXPECT_EQ(kindsOf(HelpWhy::plan(s.input, s.result, std::nullopt, &failedBailout)),
              kindsOf(chain));

    // The missing pressure is rounded up, 12.2 bar to 13, so the text does not understate the
    // shortfall.
    const struct {
        double remaining;
        const char* shown;
    } shortfalls[] = {{-12, "12 bar"}, {-12.2, "13 bar"}};
    for (const auto& sf : shortfalls) {
        // A fresh sample per case keeps one shortfall from leaking into the next.
        Sample t;
        t.result.gasUsage[1].sufficient = false;
        t.result.gasUsage[1].barRemaining = sf.remaining;
        chain = HelpWhy::plan(t.input, t.result);
        const auto item = find(chain, Kind::gasShort);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->text,
                  GasWords::text("WHY_GAS_SHORT", t.result.gasUsage[1].gasName, sf.shown));
        EXPECT_EQ(item->level, Level::red);
        EXPECT_EQ(item->params.front(), "sac_bottom");
        EXPECT_FALSE(find(chain, Kind::gasOk));
    }

    // A shortfall of more than a fill names the cylinders it takes, counted in the cylinders of
    // the sample's twin set as every other output counts them, each keeping the reserve: 450
    // short of a 200 bar twin keeping 50 bar is four more fills, eight cylinders.
    Sample big;
    big.result.gasUsage[0].sufficient = false;
    big.result.gasUsage[0].barRemaining = -450;
    // Copied into a string because the chain and the item found in it are temporaries that end
    // with this statement.
    const std::string text = find(HelpWhy::plan(big.input, big.result), Kind::gasShort)->text;
    EXPECT_EQ(text,
              GasWords::withMore(
                  GasWords::text("WHY_GAS_SHORT", big.result.gasUsage[0].gasName, "450 bar"), 450,
                  fillOf(big.input.cylinders[0]).keeping(big.input.settings.reserveBar)));
    // The expected text above is built with the same helpers as the code under test, so a literal
    // count is checked as well.
    EXPECT_NE(text.find("8 more cylinders"), std::string::npos) << text;
    // Guards against withMore returning its text unchanged, which the first comparison would not
    // notice.
    EXPECT_NE(text, GasWords::text("WHY_GAS_SHORT", big.result.gasUsage[0].gasName, "450 bar"));

    // Gas that is still left but under the reserve is a milder case than a negative remainder: 30
    // bar of the required 50 gives a yellow gasBelow, where -12 gave a red gasShort.
    Sample low;
    low.result.gasUsage[2].sufficient = false;
    low.result.gasUsage[2].barRemaining = 30;
    chain = HelpWhy::plan(low.input, low.result);
    EXPECT_EQ(find(chain, Kind::gasBelow)->text,
              HelpText::text("why.gas_below", low.result.gasUsage[2].gasName, "30 bar", "50 bar"));
    EXPECT_EQ(find(chain, Kind::gasBelow)->level, Level::yellow);
}

// Rows with a negative cylinderIndex are the loop oxygen, the others are cylinders. The main
// result and the bailout result can both carry such a row, so it must be reported from the main
// one only.
TEST(HelpWhy, RebreatherOxygenAndBailoutRows) {
    PlanInput ccr = PlanInput::sampleCCR();
    PlanResult result = Planning::plan(ccr);
    result.warnings.clear();
    result.cns = 10;
    result.otu = 10;
    for (auto& row : result.gasUsage) {
        // Leaves the loop oxygen as the only short row, at -5 bar, so each gasShort counted below
        // comes from it.
        row.sufficient = row.cylinderIndex >= 0;
        row.barRemaining = row.cylinderIndex >= 0 ? 150 : -5;
    }
    // An exact copy, so the short oxygen row is present in both results; reading it twice would
    // make the count 2.
    PlanResult bailout = result;
    const auto chain = HelpWhy::plan(ccr, result, std::nullopt, &bailout);
    std::size_t loop = 0;
    for (const auto& item : chain.items) {
        if (item.kind == Kind::gasShort) {
            ++loop;
            EXPECT_EQ(item.params, (std::vector<std::string>{"ccr_o2_lpm", "ccr_o2_cyl"}));
        }
    }
    EXPECT_EQ(loop, 1u) << "the loop oxygen of the bailout variant is passed over";

    auto planned = Planning::bailout(ccr, false);
    ASSERT_TRUE(planned);
    ASSERT_FALSE(planned->error);
    // Only cylinder 1 falls below the reserve, at 20 bar; the loop oxygen is set to sufficient
    // along with the rest.
    for (auto& row : planned->gasUsage) {
        row.sufficient = row.cylinderIndex != 1;
        row.barRemaining = row.cylinderIndex == 1 ? 20 : 150;
    }
    const auto withBailout = HelpWhy::plan(ccr, result, std::nullopt, &*planned);
    const auto below = find(withBailout, Kind::gasBelow);
    ASSERT_TRUE(below);
    // A shortage found in the bailout result points to the bailout breathing rate, not to
    // sac_bottom as in an ordinary plan.
    EXPECT_EQ(below->params.front(), "bailout_sac");
    EXPECT_FALSE(find(withBailout, Kind::cns));
}

// Thresholds use the exact value and only the text is rounded. A CNS of 79.6 gives no reason
// although it would print as 80, and 99.6 prints as "100 %" but stays yellow, because red begins
// at 100. CNS counts from 80 inclusive, OTU only above 300.
TEST(HelpWhy, OxygenExposureThresholds) {
    tests::ScopedLanguage en("en");
    const struct {
        double cns;
        double otu;
        std::vector<Kind> kinds;
        Level level;
        const char* shown;
    } cases[] = {
        {79.6, 300, {}, Level::green, ""},
        {80, 0, {Kind::cns}, Level::yellow, "80 %"},
        {99.6, 0, {Kind::cns}, Level::yellow, "100 %"},
        {100, 301, {Kind::cns, Kind::otu}, Level::red, "100 %"},
    };
    for (const auto& c : cases) {
        Sample s;
        s.result.cns = c.cns;
        s.result.otu = c.otu;
        const auto chain = HelpWhy::plan(s.input, s.result);
        std::vector<Kind> kinds;
        // The chain also holds gas and decompression reasons, so it is filtered down to the two
        // exposure kinds while their order is kept.
        for (const auto& item : chain.items) {
            if (item.kind == Kind::cns || item.kind == Kind::otu) {
                kinds.push_back(item.kind);
            }
        }
        EXPECT_EQ(kinds, c.kinds) << c.cns;
        if (const auto cns = find(chain, Kind::cns)) {
            EXPECT_EQ(cns->level, c.level) << c.cns;
            EXPECT_NE(cns->text.find(c.shown), std::string::npos) << cns->text;
            EXPECT_EQ(cns->params.back(), "air_breaks");
            EXPECT_EQ(cns->params.front(), "gas_o2");
        }
    }
    // On open circuit the first driver is the oxygen in the gas, on a rebreather it is the bottom
    // setpoint.
    PlanInput ccr = PlanInput::sampleCCR();
    PlanResult result = Planning::plan(ccr);
    result.cns = 85;
    EXPECT_EQ(find(HelpWhy::plan(ccr, result), Kind::cns)->params.front(), "setpoint_bottom");
}

TEST(HelpWhy, BottomPpO2AndEnd) {
    tests::ScopedUnits metric(UnitSystem::metric);
    const struct {
        double ppO2;
        std::optional<Level> level;
    } cases[] = {{1.41, Level::yellow}, {1.61, Level::red}, {1.4000005, std::nullopt}};
    for (const auto& c : cases) {
        tests::ScopedLanguage en("en");
        Sample s;
        s.result.steps = {step(StepKind::descent, 30, 1.2, 20),
                          step(StepKind::level, 40, c.ppO2, 25),
                          step(StepKind::level, 40, c.ppO2, 25)};
        const auto item = find(HelpWhy::plan(s.input, s.result), Kind::ppo2);
        // Comparing optionals covers both outcomes at once: a reason with the expected level, or
        // none at all.
        EXPECT_EQ(item ? std::optional(item->level) : std::nullopt, c.level) << c.ppO2;
    }
    {
        tests::ScopedLanguage de("de");
        Sample s;
        // Value and limit both read "1,4" because 1.41 is shown with one decimal, in the German
        // form with a comma. The reason is still raised, since the unrounded value is compared.
        s.result.steps = {step(StepKind::level, 45, 1.41, 25)};
        EXPECT_EQ(find(HelpWhy::plan(s.input, s.result), Kind::ppo2)->text,
                  HelpText::text("why.ppo2", "1,4", "45 m", "1,4"));
    }
    // Stops, ascents and steps on the loop do not count for either reason, even with a ppO2 of 1.9
    // and an END of 40 m.
    Sample ignored;
    ignored.result.steps = {step(StepKind::stop, 21, 1.9, 40), step(StepKind::ascent, 30, 1.9, 40),
                            step(StepKind::level, 40, 1.9, 40, true)};
    const auto chain = HelpWhy::plan(ignored.input, ignored.result);
    EXPECT_FALSE(find(chain, Kind::ppo2));
    EXPECT_FALSE(find(chain, Kind::end));

    tests::ScopedLanguage en("en");
    Sample narc;
    // The highest END decides, not the deepest step: 36 m at 45 m wins over 35 m at 50 m, and the
    // text must name the depth belonging to that END.
    narc.result.steps = {step(StepKind::level, 50, 1.1, 35), step(StepKind::level, 45, 1.1, 36)};
    const auto end = find(HelpWhy::plan(narc.input, narc.result), Kind::end);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->text, HelpText::text("why.end", "36 m", "45 m", "30 m"));
    EXPECT_EQ(end->level, Level::yellow);
}

// Covers the verdict as well as the reasons: a recreational plan without stops is green, and
// warnings can raise the level on their own.
TEST(HelpWhy, DecompressionVerdictAndWarnings) {
    tests::ScopedLanguage en("en");
    PlanInput rec = PlanInput::sampleRec();
    PlanResult result = Planning::plan(rec);
    result.warnings.clear();
    result.stopTimeMin = 0;
    for (auto& row : result.gasUsage) {
        row.sufficient = true;
    }
    auto chain = HelpWhy::plan(rec, result, HelpText::Mode::rec);
    ASSERT_TRUE(find(chain, Kind::ndl));
    EXPECT_EQ(find(chain, Kind::ndl)->level, Level::green);
    EXPECT_EQ(chain.level, Level::green);

    // The stop time alone turns the chain: ndl disappears and decoRec takes the front place as a
    // red reason.
    result.stopTimeMin = 4;
    result.decoTimeMin = 4;
    chain = HelpWhy::plan(rec, result, HelpText::Mode::rec);
    EXPECT_EQ(chain.level, Level::red) << "stops on a recreational plan";
    EXPECT_EQ(chain.items.front().kind, Kind::decoRec);
    EXPECT_FALSE(find(chain, Kind::ndl));

    Sample s;
    // The two danger warnings become items in their given order and the plain one between them is
    // passed over, so item 1 is the third warning.
    s.result.warnings = {PlanWarning(WarningSeverity::danger, "ceiling broken"),
                         PlanWarning(WarningSeverity::warning, "cold"),
                         PlanWarning(WarningSeverity::danger, "gas mix")};
    chain = HelpWhy::plan(s.input, s.result);
    EXPECT_EQ(chain.level, Level::red);
    EXPECT_EQ(kindsOf(chain),
              (std::vector<Kind>{Kind::warning, Kind::warning, Kind::gasOk, Kind::deco}));
    EXPECT_EQ(chain.items[1].text, "gas mix");
    EXPECT_EQ(chain.items[1].level, Level::red);

    // The plain warning is not listed, because the CNS of 85 already provides a yellow reason.
    s.result.warnings = {PlanWarning(WarningSeverity::warning, "cold")};
    s.result.cns = 85;
    chain = HelpWhy::plan(s.input, s.result);
    EXPECT_EQ(chain.level, Level::yellow);
    EXPECT_EQ(kindsOf(chain), (std::vector<Kind>{Kind::cns, Kind::gasOk, Kind::deco}))
        << "a yellow item already explains a yellow verdict";
}

// Reasons are sorted by severity, so the red shortage comes before the yellow CNS. No gasOk
// appears, since one row is short.
TEST(HelpWhy, OrderingLinesAndWords) {
    tests::ScopedLanguage en("en");
    Sample s;
    s.result.cns = 85;
    s.result.gasUsage[2].sufficient = false;
    s.result.gasUsage[2].barRemaining = -3;
    const auto chain = HelpWhy::plan(s.input, s.result);
    EXPECT_EQ(kindsOf(chain), (std::vector<Kind>{Kind::gasShort, Kind::cns, Kind::deco}));
    // limit() returns a pointer that is null for a chain without items, so a caller has to test it
    // before use.
    ASSERT_NE(chain.limit(), nullptr);
    EXPECT_EQ(chain.limit()->kind, Kind::gasShort);
    EXPECT_EQ(HelpWhy::Chain{Level::green}.limit(), nullptr);

    const HelpWhy::Item plain{Kind::warning, "Just this", {}, Level::red};
    EXPECT_EQ(HelpWhy::line(plain, "en"), "Just this");
    const HelpWhy::Item driven{Kind::cns, "CNS high", {"gas_o2", "air_breaks"}, Level::yellow};
    // The item's own text is used as it stands, while the drivers are looked up by parameter id in
    // the language passed to line. That is why "CNS high" stays English in a German line.
    EXPECT_EQ(HelpWhy::line(driven, "de"),
              "CNS high. " + HelpText::textIn("de", "ui.drivers",
                                              HelpText::textIn("de", "p.gas_o2.title") + ", " +
                                                  HelpText::textIn("de", "p.air_breaks.title")));
    EXPECT_EQ(chain.lines("en").size(), chain.items.size());

    EXPECT_EQ(HelpWhy::word(Level::red, false), HelpText::text("why.level_red"));
    // With true the word comes from the vizu verdict, with false from the help texts; this chain
    // uses the latter.
    EXPECT_EQ(HelpWhy::word(Level::red, true), VizuVerdict::word(Level::red));
    EXPECT_EQ(chain.word(Level::yellow), HelpText::text("why.level_yellow"));
}

} // namespace

} // namespace ostrakel_tests::help_why_test_cpp
