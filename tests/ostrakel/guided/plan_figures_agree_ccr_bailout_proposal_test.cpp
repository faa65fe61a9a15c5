// A rebreather cave plan's proposed bailout passes the line check it is judged by, whatever
// bailout rate and margin the plan keeps; a line no carried set passes says so with the
// check's own figures.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/engine/vizu_oog.hpp"
#include "ostrakel/deco/bailout_advisor.hpp"
#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/gas/gas_agency_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace ostrakel_tests::plan_figures_agree_ccr_bailout_proposal_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

/// The sample rebreather on a line entered at 15 ft (4.572 m) to 70 ft (21.336 m).
PlanInput sampleLine(double lengthM) {
    return VizuEdit::simple(PlanInput::sampleCCR(), 4.572, 21.336, lengthM);
}

struct Setting {
    const char* name;
    std::function<void(PlanInput&)> apply;
};

const std::vector<Setting>& settings() {
    static const std::vector<Setting> list{
        {"as proposed", [](PlanInput&) {}},
        {"a typed bailout rate", [](PlanInput& p) { p.settings.bailoutSAC = 20; }},
        {"margin x2", [](PlanInput& p) { p.vizu.mutate().bailout.margin = 2.0; }},
        {"a typed rate and margin x1.2",
         [](PlanInput& p) {
             p.settings.bailoutSAC = 25;
             p.vizu.mutate().bailout.margin = 1.2;
         }},
    };
    return list;
}

/// The two ways a proposal reaches a plan: a fresh gas set, and the card's Apply all.
std::vector<std::pair<const char*, PlanInput>> proposed(const PlanInput& plan) {
    std::vector<std::pair<const char*, PlanInput>> out;
    if (auto fresh = GasProposal::proposeFor(plan, std::nullopt)) {
        out.emplace_back("fresh set", std::move(*fresh));
    }
    const auto advice = BailoutAdvisor::adviseResult(plan, std::nullopt, std::nullopt);
    EXPECT_TRUE(advice.valid()) << (advice.impossible ? advice.impossible->text : "");
    if (advice.advice) {
        out.emplace_back("apply all", BailoutAdvisor::applyAll(*advice.advice, plan));
    }
    return out;
}

} // namespace

TEST(PlanFiguresAgree, AProposedRebreatherCaveBailoutPassesTheLineCheck) {
    // "As proposed" was judged short by the check: the advice sized on its own margin, none at
    // all with a typed rate, while the check takes the line's margin on every rate.
    const struct {
        const char* name;
        double lengthM;
    } lines[] = {{"300 m at 21 m", 300}, {"2 300 ft at 70 ft", 701.04}};
    for (const char* variantName : {"metric en", "imperial ru"}) {
        const auto& variant = *std::find_if(variants().begin(), variants().end(), [&](auto& v) {
            return std::string(v.name) == variantName;
        });
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        for (const auto& line : lines) {
            for (const auto& setting : settings()) {
                PlanInput plan = sampleLine(line.lengthM);
                setting.apply(plan);
                for (const auto& [how, applied] : proposed(plan)) {
                    SCOPED_TRACE(std::string(variant.name) + ", " + line.name + ", " +
                                 setting.name + ", " + how);
                    const auto result = checked(applied);
                    ASSERT_FALSE(result.error);
                    const Vizu::ScenarioRow* row = worstRow(result);
                    ASSERT_NE(row, nullptr);
                    EXPECT_TRUE(row->ok) << row->gas.value_or("-") << " needs " << row->needL
                                         << " L, has " << row->haveL << " L";
                    EXPECT_TRUE(result.bailoutRange && result.bailoutRange->single.reachesTarget);
                }
            }
        }
    }
}

TEST(PlanFiguresAgree, ALineNoCarriedBailoutPassesSaysSoWithTheChecksFigures) {
    const tests::ScopedUnits units(UnitSystem::metric);
    const tests::ScopedLanguage language("en");
    // 2 km at 60 m: more bailout than any number of cylinders a diver may carry.
    PlanInput plan = VizuEdit::simple(PlanInput::sampleCCR(), 6, 60, 2000);
    const auto advice = BailoutAdvisor::adviseResult(plan, std::nullopt, std::nullopt);
    ASSERT_TRUE(advice.impossible);
    EXPECT_FALSE(advice.valid());
    EXPECT_EQ(advice.impossible->code, GasSetImpossible::Code::cylinderLimit);
    ASSERT_TRUE(advice.advice);
    // The advice as given still fails the check, and the refusal names the check's worst case.
    const PlanInput applied = BailoutAdvisor::applyAll(*advice.advice, plan);
    const auto result = checked(applied);
    const Vizu::ScenarioRow* row = worstRow(result);
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->ok);
    ASSERT_TRUE(row->gas);
    const std::string says =
        WarningArg::nested(
            GasAgencyText::impCylinders,
            {WarningArg::nested(BailoutAdviceText::lineCheckShort,
                                {WarningArg::measure(row->needL, UnitQuantity::gasVolume),
                                 WarningArg::of(TextArg(*row->gas)),
                                 WarningArg::measure(row->haveL, UnitQuantity::gasVolume)})})
            .shownText();
    EXPECT_EQ(advice.impossible->text, says);
}

} // namespace ostrakel_tests::plan_figures_agree_ccr_bailout_proposal_test_cpp
