// A stop's hold reads one figure on every output that names it: the schedule's column, the
// recreational stops, the totals, the wet notes, the model grid and the bailout note.
#include "ostrakel/deco/bailout_advisor.hpp"
#include "ostrakel/deco/plan_phrases.hpp"
#include "ostrakel/deco/plan_totals.hpp"
#include "ostrakel/deco/schedule_display.hpp"
#include "ostrakel/docs/result_grids.hpp"
#include "ostrakel/docs/wet_notes.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/model/schedule_times.hpp"
#include "ostrakel/physics/tissue_state.hpp"
#include "ostrakel/physics/vpmb_params.hpp"
#include "ostrakel/text/i18n.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ostrakel_tests::plan_figures_agree_holds_test_cpp {

namespace {

using namespace ostrakel;

// Builds a dive by hand whose only stop lasts 39.2 s and checks that each output prints it as the
// schedule table does, 0:40 and not 0:39. The step builder gives a step one depth for both ends,
// and the plan builder then corrects those that climb or descend. The test first takes the hold
// from the table, then searches each output's text for it.
PlanStep step(StepKind kind, double depth, double minutes, double runtime) {
    return PlanStep(0, kind, depth, depth, minutes, runtime, 0, "Air", 1.0, 10, 0, false);
}

/// Run times in seconds: the 3 m stop runs from 615.4 s to 654.6 s, 39.2 s unrounded, shown
/// between the rounded run times 10:15 and 10:55 as 0:40.
PlanResult shortStop() {
    // One second in minutes, the unit of the durations and run times below. The stop runs from
    // 555.4 s to 594.6 s: those ends round to 555 and 595, 40 apart, while 39.2 on its own rounds
    // to 39.
    const double s = 1.0 / 60;
    std::vector<PlanStep> steps{
        step(StepKind::descent, 18, 1, 1),
        step(StepKind::level, 18, 615.4 * s - 2 - 60 * s, 615.4 * s - 60 * s - 1),
        step(StepKind::ascent, 3, 60 * s, 615.4 * s - 1),
        step(StepKind::stop, 3, 39.2 * s, 654.6 * s - 1),
        step(StepKind::ascent, 0, 1, 654.6 * s),
    };
    steps.front().startDepth = 0;
    steps[2].startDepth = 18;
    steps.back().startDepth = 3;
    // Copied out first, because the return statement moves the steps away and the order in which
    // arguments are evaluated is not fixed.
    const double runtime = steps.back().runtimeMin;
    return PlanResult("ZHL-16C", std::move(steps), runtime, 2, 39.2 * s, 3, 0, 18, 5, 10, {}, 0, 0,
                      {}, {}, TissueState(1.01325, 0.0627, VPMBParams()), {}, {}, std::nullopt);
}

TEST(PlanFiguresAgree, AStopHoldIsTheTablesFigureOnEveryOutput) {
    I18n::setLanguage("en");
    const PlanResult result = shortStop();
    const auto steps = ScheduleDisplay::steps(result);
    const auto times = PlanFormatter::scheduleTimes(steps);
    ASSERT_TRUE(times.exact);
    std::string tableHold;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].kind == StepKind::stop) {
            tableHold = times.duration[i];
        }
    }
    // Pins the premise before anything is compared; a schedule without a stop would leave the text
    // empty and end the test here.
    ASSERT_EQ(tableHold, "0:40");

    PlanInput input = PlanInput::sampleRec();
    const auto grid = ModelCompareGrid::build(input, false, {result});
    const struct {
        const char* output;
        // Called only in the loop below, so the lambdas can hold references to the locals above.
        std::function<std::string()> text;
    } outputs[] = {
        {"recreational stops list", [&] { return PlanFormatter::recStopsList(result); }},
        {"recreational stops value", [&] { return PlanFormatter::recStopsValue(result); }},
        {"totals", [&] { return PlanFormatter::totals(result).at(2); }},
        {"wet notes", [&] { return PlanFormatter::wetNotes(input, result, nullptr, input.name); }},
        {"bailout note", [&] { return BailoutAdvisor::singleGasStopsNote(result); }},
        {"model grid",
         [&] {
             // An absent hold becomes empty text, which fails the search below under the output's
             // name instead of reading the front of an empty list.
             return grid.columns.empty() || grid.columns.front().holds.empty()
                        ? std::string()
                        : grid.columns.front().holds.front();
         }},
    };
    for (const auto& o : outputs) {
        const std::string text = o.text();
        EXPECT_NE(text.find("0:40"), std::string::npos) << o.output << ": " << text;
        EXPECT_EQ(text.find("0:39"), std::string::npos) << o.output << ": " << text;
    }
    // The number behind the texts is the rounded one too: 40 s is 0.6667 min, the raw 39.2 s
    // 0.6533, far outside the tolerance.
    EXPECT_NEAR(ScheduleDisplay::holdMinutes(result), 40.0 / 60, 1e-9);
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_holds_test_cpp
