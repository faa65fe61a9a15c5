// One warning per limit a gas passes in a plan as shown: the planner's bottom and row checks and
// the hand-entered rows' own check each name it, but the diver reads it once.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/deco/planner_text.hpp"
#include "ostrakel/deco/shown_warnings.hpp"

namespace ostrakel_tests::plan_run_warnings_test_cpp {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

TEST(PlanRunWarnings, EachLimitAGasPassesIsSaidOnce) {
    const tests::ScopedLanguage language("en");
    for (const UnitSystem system : {UnitSystem::metric, UnitSystem::imperial}) {
        const tests::ScopedUnits units(system);
        SCOPED_TRACE(system == UnitSystem::metric ? "metric" : "imperial");
        // Tx 21/35 at 60 m: ppO2 1.47 over the bottom limit 1.4, density 6.4 g/L over 6.2.
        auto tree = withRows(
            ProvMode::ocTech,
            {row("Tx 21/35", {}, 11.1, 2), row("EAN50", 21.0, 11.1), row("O2", 6.0, 11.1)}, 60, 25);
        const auto run = DuzeduridMapper::run(tree, context(system));
        ASSERT_FALSE(run.result.error);
        const auto count = [&](TextId id) {
            return std::count_if(run.result.warnings.begin(), run.result.warnings.end(),
                                 [&](const PlanWarning& w) { return w.textId == id.value; });
        };
        // The planner's result keeps both of its density checks, as stored results hold them.
        ASSERT_EQ(count(PlannerText::bottomDensityLimit), 1);
        ASSERT_EQ(count(PlannerText::densityHigh), 1);
        ASSERT_EQ(count(PlannerText::bottomPpO2High), 1);
        const auto shown = ShownWarnings::once(run.result.warnings);
        EXPECT_EQ(shown.size(), run.result.warnings.size() - 1);
        EXPECT_TRUE(std::none_of(shown.begin(), shown.end(), [](const PlanWarning& w) {
            return w.textId == PlannerText::densityHigh.value;
        }));
        std::vector<std::string> density;
        std::vector<std::string> oxygen;
        for (const auto& code : run.summary.warnings) {
            const std::string text = PlanCodes::warning(code, {}, false);
            if (text.find("gas density") != std::string::npos) {
                density.push_back(text);
            }
            // Its oxygen over the limit is its MOD passed: either line names it.
            if (text.find("Tx21/35") != std::string::npos &&
                (text.find("ppO₂") != std::string::npos || text.find("MOD") != std::string::npos)) {
                oxygen.push_back(text);
            }
        }
        EXPECT_EQ(density.size(), 1U) << ::testing::PrintToString(density);
        EXPECT_EQ(oxygen.size(), 1U) << ::testing::PrintToString(oxygen);
    }
}

} // namespace ostrakel_tests::plan_run_warnings_test_cpp
