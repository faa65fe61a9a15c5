// A cave left a few centimetres below the safety stop: every schedule, slate and note shows its
// times in whole seconds, and the rows still add up to the run times beside them.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/deco/schedule_display.hpp"
#include "ostrakel/model/schedule_times.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace ostrakel_tests::plan_figures_agree_whole_seconds_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

/// A new plan of `kit` entered at `entryM` along 3 000 ft of line to 100 ft, 10 min there.
PlanInput longLine(VizuKits::Kit kit, double entryM) {
    const double foot = 0.3048;
    PlanInput plan = VizuKits::forNewPlan(VizuEdit::empty(PlanInput::sampleTech()));
    plan = VizuKits::apply(plan, kit);
    VizuPlan cave = *plan.vizu;
    cave.points[0].depthM = entryM;
    cave.points[0].depthKnown = true;
    cave.points[1].distanceM = 3000 * foot;
    cave.points[1].depthM = 100 * foot;
    cave.points[1].depthKnown = true;
    cave.targetHoldMin = 10;
    return Vizu::withCompiledLevels(VizuEdit::recompiled(plan, cave));
}

TEST(PlanFiguresAgree, ACaveLeftJustBelowTheSafetyStopShowsWholeSeconds) {
    // Left at 4.6 m, the climb to the 15 ft stop took 0.2 s: a row of its own beside the cave's
    // last leg, which put tenths on every time of the imperial schedule, slate and print.
    struct Case {
        const char* name;
        VizuKits::Kit kit;
        double entryM;
    } const cases[] = {
        {"open circuit, entry 4.6 m", VizuKits::Kit::back, 4.6},
        {"rebreather, entry 4.6 m", VizuKits::Kit::ccr, 4.6},
        {"rebreather, entry 15 ft", VizuKits::Kit::ccr, 15 * 0.3048},
    };
    const std::regex tenths(R"(\d:\d\d[.,]\d)");
    for (const auto& c : cases) {
        for (const UnitSystem system : {UnitSystem::metric, UnitSystem::imperial}) {
            const tests::ScopedUnits units(system);
            const tests::ScopedLanguage language("en");
            const std::string name =
                std::string(c.name) + (system == UnitSystem::metric ? ", metric" : ", imperial");
            const auto result = checked(longLine(c.kit, c.entryM));
            ASSERT_FALSE(result.error) << name << ": " << *result.error;
            const auto steps = ScheduleDisplay::steps(result.plan);
            const auto times = PlanFormatter::scheduleTimes(steps);
            EXPECT_EQ(times.decimals, 0) << name;
            std::optional<std::int64_t> lastEnd;
            for (std::size_t i = 0; i < steps.size(); ++i) {
                if (!(steps[i].durationMin >= 1e-9)) {
                    continue;
                }
                if (lastEnd) {
                    EXPECT_EQ(times.runtimeUnits[i] - times.durationUnits[i], *lastEnd)
                        << name << ": row " << i << " " << times.duration[i] << " "
                        << times.runtime[i];
                }
                lastEnd = times.runtimeUnits[i];
            }
            const std::string slate = VizuFormatter::slate(result.input, result, false);
            EXPECT_FALSE(std::regex_search(slate, tenths)) << name << "\n" << slate;
            const std::string notes =
                PlanFormatter::wetNotes(result.input, result.plan, &result, "Line");
            EXPECT_FALSE(std::regex_search(notes, tenths)) << name << "\n" << notes;
        }
    }
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_whole_seconds_test_cpp
