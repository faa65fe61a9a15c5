// The rebreather's oxygen line, its impossible record and the hypoxic-depth phrase.
#include "ostrakel/deco/gas_set_review.hpp"

#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/ostrakel/deco/planner_test_support.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::gas_set_oxygen_test_cpp {

using namespace ostrakel;
using namespace planner_test;

namespace {

/// A result that uses `oxygenL` litres of oxygen; nothing else is read.
PlanResult resultUsing(const PlanInput& input, double oxygenL) {
    // The plan is really computed, so the result carries no made-up state; then the oxygen use is
    // replaced by a round figure that the cases can reason about.
    PlanResult result = Planning::plan(input);
    result.ccrO2Litres = oxygenL;
    return result;
}

// The fill is fixed at 200 bar, so the usable oxygen is the volume times 200 less the reserve: 3 L
// with 50 bar kept back gives 450 L.
PlanInput ccr(double cylinderL, double reserveBar = 50) {
    auto p = PlanInput::sampleCCR();
    p.settings.ccrO2CylinderL = cylinderL;
    p.settings.ccrO2CylinderBar = 200;
    p.settings.reserveBar = reserveBar;
    return p;
}

} // namespace

// A larger cylinder is proposed only when the need exceeds what is carried. A 1 L cylinder carries
// 150 L, so a need of 280 L proposes 2 L, which holds 300 L. At 500 L even 3 L falls short, yet 3
// is still proposed as the largest size. A reserve above the fill counts as 0 L carried, not a
// negative amount.
TEST(OxygenLine, NeedAgainstWhatTheCylinderHolds) {
    struct Case {
        const char* name;
        double cylinderL;
        double need;
        double reserve;
        double carried;
        std::optional<double> proposed;
    } cases[] = {
        {"3 L holds 400 L", 3, 400, 50, 450, std::nullopt},
        {"even 3 L is short", 3, 500, 50, 450, 3.0},
        {"2 L holds 280 L", 2, 280, 50, 300, std::nullopt},
        {"2 L short, 3 L holds it", 2, 320, 50, 300, 3.0},
        {"1 L short, 2 L holds it", 1, 280, 50, 150, 2.0},
        {"reserve above the fill", 3, 10, 250, 0, 3.0},
    };
    for (const auto& c : cases) {
        const auto p = ccr(c.cylinderL, c.reserve);
        const auto line = GasSetReview::oxygenLine(p, resultUsing(p, c.need));
        ASSERT_TRUE(line) << c.name;
        EXPECT_EQ(line->volumeL, c.cylinderL) << c.name;
        EXPECT_EQ(line->needL, c.need) << c.name;
        EXPECT_EQ(line->carriedL, c.carried) << c.name;
        EXPECT_EQ(line->proposedVolumeL, c.proposed) << c.name;
        EXPECT_EQ(line->enough(), !c.proposed) << c.name;
    }
}

TEST(OxygenLine, OnlyForPlannableRebreatherPlans) {
    EXPECT_FALSE(GasSetReview::oxygenLine(PlanInput::sampleTech(), std::nullopt));
    auto noLevels = PlanInput::sampleCCR();
    noLevels.levels.clear();
    EXPECT_FALSE(GasSetReview::oxygenLine(noLevels, std::nullopt));
    auto p = PlanInput::sampleCCR();
    auto failed = Planning::plan(p);
    // The levels and mode are fine here; the error alone must suppress the line.
    failed.error = "failed";
    EXPECT_FALSE(GasSetReview::oxygenLine(p, failed));
}

// With no result given, the line plans the dive itself, raising the switch time of 0 on a copy.
// The caller's plan keeps its 0.
TEST(OxygenLine, PlansTheDiveWithAtLeastAOneMinuteSwitch) {
    auto p = PlanInput::sampleCCR();
    p.settings.gasSwitchMinutes = 0;
    const auto line = GasSetReview::oxygenLine(p, std::nullopt);
    ASSERT_TRUE(line);
    EXPECT_DOUBLE_EQ(line->needL, Planning::plan(p.withMinimumSwitchTime()).ccrO2Litres);
    EXPECT_EQ(p.settings.gasSwitchMinutes, 0);
}

TEST(OxygenLine, WithOxygenChangesOnlyTheOxygenCylinder) {
    auto p = PlanInput::sampleCCR();
    p.settings.ccrO2CylinderL = 0.2;
    p.settings.ccrO2CylinderBar = 150;
    const auto sized = GasSetReview::withOxygen(p);
    EXPECT_TRUE(sized.settings.ccrO2CylinderL == 2 || sized.settings.ccrO2CylinderL == 3);
    EXPECT_EQ(sized.settings.ccrO2CylinderBar, 200);
    // Putting the two old oxygen values back must give the starting plan again, which shows that
    // no other field was touched.
    auto back = sized;
    back.settings.ccrO2CylinderL = 0.2;
    back.settings.ccrO2CylinderBar = 150;
    EXPECT_EQ(back, p);
    // Sizing a plan that is already sized must change nothing, so calling it twice is harmless.
    EXPECT_EQ(GasSetReview::withOxygen(sized), sized);
}

// The lines are written by hand as volume, fill, need, carried and, where short, the proposed
// volume, so each limit is tested without planning a dive.
TEST(OxygenLine, ImpossibleOnlyBeyondTheLargestProposableCylinder) {
    tests::ScopedLanguage en("en");
    const auto p = ccr(3, 50);
    EXPECT_FALSE(GasSetReview::oxygenImpossible(std::nullopt, p));
    EXPECT_FALSE(GasSetReview::oxygenImpossible(OxygenLine{3, 200, 400, 450}, p)) << "enough";
    // A 3 L cylinder at 200 bar with 50 kept back holds exactly the 450 L needed; an equal amount
    // counts as enough.
    EXPECT_FALSE(GasSetReview::oxygenImpossible(OxygenLine{2, 200, 450, 300, 3.0}, p))
        << "a proposed 3 L cylinder holds it";
    const auto limit = GasSetReview::oxygenImpossible(OxygenLine{3, 200, 500, 450, 3.0}, p);
    ASSERT_TRUE(limit);
    EXPECT_EQ(limit->code, GasSetImpossible::Code::oxygenLimit);
    // Read as written, and again in the language it is shown in: its figures are kept.
    const auto written =
        GasSetImpossible::of(GasSetImpossible::Code::oxygenLimit, p,
                             I18n::text(TextId{2457}, "500 L", "3 L @ 200 bar", "450 L"));
    EXPECT_EQ(limit->text, written.text);
    EXPECT_EQ(limit->kept.shownText(), written.text);
    {
        // The kept record must rebuild its sentence in the language now set, with the same
        // figures, and match one made directly in that language.
        tests::ScopedLanguage ru("ru");
        EXPECT_EQ(limit->kept.shownText(),
                  GasSetReview::oxygenImpossible(OxygenLine{3, 200, 500, 450, 3.0}, p)->text);
        EXPECT_NE(limit->kept.shownText(), written.text);
    }
    // The capacity follows the plan's reserve.
    EXPECT_FALSE(GasSetReview::oxygenImpossible(OxygenLine{3, 200, 500, 450, 3.0}, ccr(3, 30)));
}

TEST(OxygenLine, ImpossibleNamesTheLargestCylinderWithItsFill) {
    tests::ScopedLanguage en("en");
    // The largest proposable cylinder of each system at its proposal fill, figures grouped as
    // every other figure is.
    struct Case {
        const char* name;
        UnitSystem system;
        double needL;
        const char* cylinder;
    } cases[] = {
        {"metric", UnitSystem::metric, 500, "3 L @ 200 bar"},
        {"imperial", UnitSystem::imperial, 1000, "19 cu ft @ 3\u202F000 psi"},
    };
    for (const auto& c : cases) {
        // Units apply while this object lives, so it must exist before the text is built and last
        // through the checks.
        UnitScope units(c.system);
        const auto limit =
            GasSetReview::oxygenImpossible(OxygenLine{3, 200, c.needL, 450, 3.0}, ccr(3, 50));
        ASSERT_TRUE(limit) << c.name;
        EXPECT_NE(limit->text.find(std::string("a ") + c.cylinder + " cylinder holds"),
                  std::string::npos)
            << c.name << ": " << limit->text;
        EXPECT_EQ(limit->kept.shownText(), limit->text) << c.name;
    }
    // Kept in metric and shown in imperial, the cylinder is named in the units shown.
    const auto metric = GasSetReview::oxygenImpossible(OxygenLine{3, 200, 500, 450, 3.0}, ccr(3));
    ASSERT_TRUE(metric);
    UnitScope imperial(UnitSystem::imperial);
    EXPECT_NE(metric->kept.shownText().find("a 21 cu ft @ 2\u202F901 psi cylinder"),
              std::string::npos)
        << metric->kept.shownText();
}

TEST(GasSetReview, HypoxicDepthText) {
    tests::ScopedLanguage en("en");
    const DiveEnvironment sea(0, WaterType::salt);
    EXPECT_EQ(GasSetReview::hypoxicDepthText(Gas(0.10, 0.70), sea), "8 m");
    EXPECT_EQ(GasSetReview::hypoxicDepthText(Gas(0.18, 0.45), sea), "0 m");
    // No depth makes a gas without oxygen breathable, so a phrase is expected in place of a
    // figure. Only its length is checked: longer than a short depth such as "8 m".
    const auto noOxygen = GasSetReview::hypoxicDepthText(Gas(0, 1), sea);
    EXPECT_GT(noOxygen.size(), 6u) << noOxygen;
    // The same 8 m, shown in feet, rounds to 26.
    UnitScope imperial(UnitSystem::imperial);
    EXPECT_EQ(GasSetReview::hypoxicDepthText(Gas(0.10, 0.70), sea),
              "26 " + Units::label(UnitQuantity::depth));
}

} // namespace ostrakel_tests::gas_set_oxygen_test_cpp
