// Speed of the plan documents: categorising warnings by catalogue patterns, the schedule's time
// columns, the slate and the wet notes of a computed technical plan.
#include "ostrakel/deco/plan_issues.hpp"
#include "ostrakel/deco/plan_slate.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/schedule_display.hpp"
#include "ostrakel/docs/wet_notes.hpp"
#include "ostrakel/model/schedule_times.hpp"
#include "ostrakel/text/i18n.hpp"

#include <benchmark/benchmark.h>

namespace trevanor_bench::plan_docs_bench {

namespace {

using namespace ostrakel;

// `input` has to stay declared before `result`: members are initialised in that order, and the
// planner reads `input`.
struct Computed {
    PlanInput input = PlanInput::sampleTech();
    PlanResult result = Planning::plan(input);
};

// Plans the dive on the first call and hands out the same constant result afterwards, so the
// benchmarks share one planner run.
const Computed& computed() {
    static const Computed c;
    return c;
}

void BM_IssueCategory(benchmark::State& state) {
    // Set before the texts are rendered, so that they are in the language whose patterns
    // `category` is then measured with.
    I18n::setLanguage("en");
    // Two texts rendered from catalogue templates and one that comes from none, so both a match
    // and a search without one are timed.
    const std::string texts[] = {I18n::text(327, "EAN50", 24, "1.72"),
                                 I18n::text(1579, "thirds", "300 m", "400 m"),
                                 "A warning no template renders"};
    (void)PlanIssues::category(texts[0]); // the patterns of the language are built once
    for (auto _ : state) {
        for (const auto& text : texts) {
            benchmark::DoNotOptimize(PlanIssues::category(text));
        }
    }
    // One iteration categorises three texts, so the reported rate is per text and not per pass.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * std::size(texts)));
}
BENCHMARK(BM_IssueCategory);

void BM_ScheduleTimes(benchmark::State& state) {
    // The display steps are derived once, outside the loop, which leaves only the time columns to
    // measure.
    const auto steps = ScheduleDisplay::steps(computed().result);
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlanFormatter::scheduleTimes(steps));
    }
}
BENCHMARK(BM_ScheduleTimes);

// The language is fixed first so that the result does not depend on which benchmark ran before.
void BM_Slate(benchmark::State& state) {
    I18n::setLanguage("en");
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlanFormatter::slate(computed().input, computed().input.name,
                                                      computed().result, nullptr, {}));
    }
}
BENCHMARK(BM_Slate);

void BM_WetNotes(benchmark::State& state) {
    I18n::setLanguage("en");
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlanFormatter::wetNotes(computed().input, computed().result,
                                                         nullptr, computed().input.name));
    }
}
BENCHMARK(BM_WetNotes);

} // namespace

} // namespace trevanor_bench::plan_docs_bench
