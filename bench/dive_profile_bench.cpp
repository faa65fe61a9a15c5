// Building a logged dive's profile from a long run of computer samples, and its stored form.
#include "ostrakel/divelog/dive_profile.hpp"

#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace trevanor_bench::dive_profile_bench {

namespace {

using namespace ostrakel;

/// A three-hour dive sampled every second: 10,800 samples, thinned to the profile's cap.
std::vector<FITSample> longDive() {
    std::vector<FITSample> samples;
    samples.reserve(10800);
    for (int s = 0; s < 10800; ++s) {
        const double depth = 45.0 * std::sin(3.14159 * s / 10800.0) + 0.3 * std::sin(s / 7.0);
        samples.push_back({Date::fromSecondsSince1970(1.7e9 + s), std::max(0.0, depth), 12.5});
    }
    return samples;
}

void BM_ProfileFromSamples(benchmark::State& state) {
    const auto samples = longDive();
    const Uuid id = Uuid::random();
    for (auto _ : state) {
        auto profile = DiveProfile::from(samples, id, 1, Date::fromSecondsSince1970(1.8e9));
        benchmark::DoNotOptimize(profile);
    }
}
BENCHMARK(BM_ProfileFromSamples);

void BM_ProfileJsonRoundTrip(benchmark::State& state) {
    const auto samples = longDive();
    const auto profile =
        DiveProfile::from(samples, Uuid::random(), 1, Date::fromSecondsSince1970(1.8e9));
    if (!profile) {
        state.SkipWithError("no profile");
        return;
    }
    for (auto _ : state) {
        const auto json = nlohmann::json(toJson(*profile, DateCoding::store));
        auto back = diveProfileFromJson(json, DateCoding::store);
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_ProfileJsonRoundTrip);

} // namespace

} // namespace trevanor_bench::dive_profile_bench
