// The offered gas sets: judged by the check that judges their plan, the sentence over them
// naming why none passes, and the same gases offered in either unit system.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/cave/timeline/vizu_fail_mark.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::plan_figures_agree_picks_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

constexpr TextId reserveOrCns{24251};  ///< no set passes: the reserve or CNS
constexpr TextId failsItsCheck{28030}; ///< no set passes: the plan's own failure named

ModeTree calculated(ProvMode mode, double depthM, double minutes) {
    auto tree = Duzedurid::newTree(mode);
    tree.answers.depth = depthM;
    tree.answers.time = minutes;
    tree.answers.branch = GasBranch::calc;
    return tree;
}

std::string withoutFullStop(std::string text) {
    while (!text.empty() && (text.back() == '.' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

TEST(PlanFiguresAgree, NoOfferedSetPassesNamesWhatFailsThem) {
    // "each one breaks the reserve or goes over CNS 100 %" stood over cards at CNS 24 % with
    // 50 bar left, failed by rock bottom and the donor's gas on the way out.
    for (const auto& v : variants()) {
        SCOPED_TRACE(v.name);
        tests::ScopedUnits units(v.units);
        tests::ScopedLanguage language(v.language);
        const auto c = context(v.units);
        const auto tree = calculated(ProvMode::vizu, 30, 50);
        const auto cards = DuzeduridGasFork::calcCards(tree, c);
        ASSERT_FALSE(cards.empty());
        // The sentence gives the failure of the set the planner takes, then of another.
        const auto taken = DuzeduridGasFork::preselectedPick(cards);
        std::optional<std::string> firstFailure;
        for (const auto& card : cards) {
            SCOPED_TRACE(static_cast<int>(card.pick));
            // The card is failed by the check of the plan it proposes, as that plan's slate is.
            const auto run = DuzeduridMapper::run(Duzedurid::setCalcPick(tree, card.pick), c);
            ASSERT_TRUE(run.vizu);
            EXPECT_EQ(card.checkFailure.has_value(), PrintFailMark::fails(*run.vizu));
            EXPECT_FALSE(card.passes());
            EXPECT_LE(PlanFormatter::cnsPercent(card.summary.cns), 100);
            if ((!firstFailure || card.pick == taken) && !card.gasShort() && card.checkFailure) {
                firstFailure = card.checkFailure;
            }
        }
        ASSERT_TRUE(firstFailure);
        const auto none = DuzeduridGasFork::noCardPassesText(cards);
        ASSERT_TRUE(none);
        EXPECT_NE(*none, I18n::text(reserveOrCns));
        EXPECT_EQ(*none, I18n::text(failsItsCheck, withoutFullStop(*firstFailure)));
    }
    // Sets that fail only by the reserve keep the sentence that says so.
    tests::ScopedLanguage en("en");
    CalcCard low{CalcPick::optimal, {}, PlanSummary{90, 60, 80, 100}};
    low.summary.warnings = {"Reserve(duzedurid-c1,48)"};
    EXPECT_EQ(DuzeduridGasFork::noCardPassesText({low}), I18n::text(reserveOrCns));
    CalcCard hypoxic = low;
    hypoxic.summary.warnings = {"Error(No gas can be breathed at the surface)"};
    EXPECT_EQ(DuzeduridGasFork::noCardPassesText({hypoxic}),
              I18n::text(failsItsCheck, "The plan was not built: No gas can be breathed at the "
                                        "surface"));
}

TEST(PlanFiguresAgree, ImperialOffersTheGasesMetricOffers) {
    // 100 ft proposed "Tx32/2" where 30 m proposed EAN32: the feet depth against the metric
    // default END limit.
    struct Case {
        const char* name;
        ProvMode mode;
        double metricM;
        double imperialFt;
        double minutes;
    };
    const Case cases[] = {
        {"cave 30 m / 100 ft", ProvMode::vizu, 30, 100, 50},
        {"open circuit 30 m / 100 ft", ProvMode::ocTech, 30, 100, 40},
    };
    const auto gases = [](const std::vector<CalcCard>& cards) {
        std::vector<std::string> out;
        for (const auto& card : cards) {
            for (const auto& cylinder : card.cylinders) {
                out.push_back(cylinder.gas);
            }
        }
        return out;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> metric;
        {
            tests::ScopedUnits units(UnitSystem::metric);
            metric = gases(DuzeduridGasFork::calcCards(calculated(c.mode, c.metricM, c.minutes),
                                                       context(UnitSystem::metric)));
        }
        tests::ScopedUnits units(UnitSystem::imperial);
        const double depth = Units::metricFromDisplay(c.imperialFt, UnitQuantity::depth);
        const auto imperial = gases(DuzeduridGasFork::calcCards(
            calculated(c.mode, depth, c.minutes), context(UnitSystem::imperial)));
        ASSERT_FALSE(metric.empty());
        EXPECT_EQ(imperial, metric);
    }
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_picks_test_cpp
