// A rebreather cave plan's bailout need is one figure: the gas left after its bailout, the
// shortfall and its count of cylinders, and the bailout's warnings take the need its line check
// judges, the margin included, and the basis of that need is said once.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/engine/vizu_oog.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/set_fill.hpp"
#include "ostrakel/deco/vizu_bailout_need.hpp"
#include "ostrakel/gas/gas_words.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace ostrakel_tests::plan_figures_agree_ccr_bailout_need_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

struct Case {
    const char* name;
    std::function<PlanInput()> plan;
    bool passes; ///< the line check finds the bailout enough
};

/// The sample rebreather on a line entered at 15 ft (4.572 m) to 70 ft (21.336 m).
PlanInput sampleLine(double lengthM) {
    return VizuEdit::simple(PlanInput::sampleCCR(), 4.572, 21.336, lengthM);
}

const std::vector<Case>& cases() {
    static const std::vector<Case> list{
        // The walk: "7 779 psi" needed and 3 more cylinders by the check, "2 more" on the gas
        // left, the sheet's warning without the margin.
        {"2 300 ft, the sample's bailout", [] { return sampleLine(701.04); }, false},
        {"2 300 ft, one AL80 of bottom mix",
         [] {
             auto plan = sampleLine(701.04);
             plan.cylinders.erase(plan.cylinders.begin() + 2, plan.cylinders.end());
             return plan;
         },
         false},
        // Short by less than a fill: the gas left counted a cylinder to add, the check none.
        {"490 ft, 50 cu ft bailout cylinders",
         [] {
             auto plan = sampleLine(150);
             for (auto& c : plan.cylinders) {
                 if (c.role == GasRole::bailout) {
                     c.volumeL = Units::cylinderLitres(50, c.startPressureBar);
                 }
             }
             return plan;
         },
         false},
        {"300 ft, the sample's bailout", [] { return sampleLine(91.44); }, true},
    };
    return list;
}

/// The count of cylinders a sentence closes with, "(that takes … )"; empty without one.
std::string countOf(const std::string& sentence) {
    const auto open = sentence.rfind('(');
    const auto close = sentence.rfind(')');
    return open == std::string::npos || close == std::string::npos || close < open
               ? std::string()
               : sentence.substr(open, close - open + 1);
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

} // namespace

TEST(PlanFiguresAgree, ARebreatherCaveBailoutNeedIsTheChecksOnEveryOutput) {
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        for (const Case& c : cases()) {
            SCOPED_TRACE(std::string(variant.name) + ", " + c.name);
            const PlanInput plan = c.plan();
            const auto result = checked(plan);
            ASSERT_FALSE(result.error);
            const Vizu::ScenarioRow* row = worstRow(result);
            ASSERT_NE(row, nullptr);
            ASSERT_TRUE(row->gas);
            EXPECT_EQ(row->ok, c.passes);
            const auto bailout = Planning::bailout(plan, false);
            ASSERT_TRUE(bailout && !bailout->error);

            // The gas left reads the check's need of its gas, margin and stress rate included.
            const auto rows = GasRemaining::rows(plan, bailout, GasRemaining::Scenario::bailout);
            double usedL = 0;
            for (const auto& r : rows) {
                if (r.gas.name() == *row->gas) {
                    usedL += r.usedL;
                }
            }
            EXPECT_NEAR(usedL, row->needL, 1e-6 * row->needL);

            const auto groups = GasRemaining::groups(rows);
            const auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) {
                return g.row.gas.name() == *row->gas;
            });
            ASSERT_NE(group, groups.end());
            const std::string check = Vizu::bailoutShortArg(plan, *plan.vizu, *row).shownText();
            const std::string left = GasRemaining::reserveBarText(group->row, group->count);
            if (c.passes) {
                // A bailout the check passes is short nowhere.
                for (const auto& r : rows) {
                    EXPECT_FALSE(r.belowReserve()) << r.id;
                }
                EXPECT_TRUE(std::none_of(
                    bailout->warnings.begin(), bailout->warnings.end(),
                    [](const PlanWarning& w) { return w.severity == WarningSeverity::danger; }));
            } else {
                // The check and the gas left count the same cylinders to add.
                ASSERT_FALSE(countOf(check).empty()) << check;
                EXPECT_EQ(countOf(left), countOf(check)) << left << "\n" << check;
                // The sheet's shortage warning is said of that need, never of the plain use.
                ASSERT_GE(group->row.index, 0);
                const Cylinder& cylinder =
                    plan.cylinders[static_cast<std::size_t>(group->row.index)];
                const auto warned = [&](double usedBar) {
                    const auto warning = GasWords::reserveWarning(
                        WarningSeverity::danger, GasWords::usageGas(cylinder, true), usedBar,
                        fillOf(cylinder), plan.settings.reserveBar);
                    return std::count(bailout->warnings.begin(), bailout->warnings.end(), warning);
                };
                EXPECT_EQ(warned(group->row.usedBar), 1);
                EXPECT_EQ(warned(group->row.usedBar / plan.vizu->bailout.margin), 0);
            }

            // The basis of the need is said once, on the bailout and on its slate.
            const std::string basis = Vizu::needBasisNote(plan.vizu->bailout).text;
            EXPECT_EQ(std::count_if(bailout->warnings.begin(), bailout->warnings.end(),
                                    [&](const PlanWarning& w) { return w.text == basis; }),
                      1);
            const std::string slate =
                PlanFormatter::slate(plan, plan.name, result.plan, &*bailout, {});
            EXPECT_EQ(occurrences(slate, basis), 1u) << slate;
        }
    }
}

} // namespace ostrakel_tests::plan_figures_agree_ccr_bailout_need_test_cpp
