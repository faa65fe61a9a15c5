// Writing and reading plan records in both record styles, and building and reading share
// texts, for a plan with a cave plan.
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/docs/plan_share.hpp"
#include "ostrakel/store/plan_record_codec.hpp"
#include "ostrakel/util/any_json.hpp"

#include <nlohmann/json.hpp>

#include "bench_plans.hpp"

#include <benchmark/benchmark.h>

namespace trevanor_bench::plan_codec_bench {

namespace {

using bench_plans::cavePlan;

// The same plan as read from a record of the Android style.
ostrakel::PlanInput androidPlan() {
    using namespace ostrakel;
    // The plan goes through a JSON record instead of being changed in place, so it comes out
    // holding whatever the reader keeps from a record of this style.
    const PlanInput plan = cavePlan();
    // Written and read back with the same date coding; the two calls have to agree for the dates
    // to survive.
    nlohmann::json record = toJson(plan, DateCoding::sync);
    // Replaces the model the writer has just put in, so this has to follow `toJson`.
    record["settings"]["model"] = toJson(plan.settings.model.androidJSON());
    record["id"] = plan.id.lowercaseText();
    record["androidVersion"] = 57;
    return planInputFromJson(record, DateCoding::sync);
}

// The plan is built before the loop, so only the writing is timed.
void encodeOwn(benchmark::State& state) {
    const auto plan = cavePlan();
    for (auto _ : state) {
        benchmark::DoNotOptimize(toJson(plan, ostrakel::DateCoding::store));
    }
}
BENCHMARK(encodeOwn);

// The record is written once with the coding the loop reads it with.
void decodeOwn(benchmark::State& state) {
    const auto record = toJson(cavePlan(), ostrakel::DateCoding::store);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ostrakel::planInputFromJson(record, ostrakel::DateCoding::store));
    }
}
BENCHMARK(decodeOwn);

void encodeAndroid(benchmark::State& state) {
    const auto plan = androidPlan();
    for (auto _ : state) {
        benchmark::DoNotOptimize(toJson(plan, ostrakel::DateCoding::sync));
    }
}
BENCHMARK(encodeAndroid);

// Starts from `androidPlan`, so the record read here is what the writer makes of a plan that
// itself came from an Android record.
void decodeAndroid(benchmark::State& state) {
    const auto record = toJson(androidPlan(), ostrakel::DateCoding::sync);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ostrakel::planInputFromJson(record, ostrakel::DateCoding::sync));
    }
}
BENCHMARK(decodeAndroid);

void shareTextBuild(benchmark::State& state) {
    const auto plan = cavePlan();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ostrakel::PlanShare::encode(plan));
    }
}
BENCHMARK(shareTextBuild);

void shareTextParse(benchmark::State& state) {
    // The share text sits between a line of other text and a line break, so the parser has to find
    // it inside a message.
    const std::string text = "Plan:\n" + ostrakel::PlanShare::encode(cavePlan()) + "\n";
    // Accepts every draft, so no plan is turned down by the check and its own cost stays
    // negligible.
    const ostrakel::PlanShare::DraftCheck any = [](const ostrakel::PlanInput&) { return true; };
    for (auto _ : state) {
        benchmark::DoNotOptimize(ostrakel::PlanShare::decode(text, any));
    }
}
BENCHMARK(shareTextParse);

} // namespace

} // namespace trevanor_bench::plan_codec_bench
