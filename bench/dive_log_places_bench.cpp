// The log at scale: pairing a second computer's profiles with Garmin dives, logged dives by
// site and clusters of new places, and phone marks applied to the log.
#include "ostrakel/divelog/dive_marks.hpp"
#include "ostrakel/divelog/dive_profile_import.hpp"
#include "ostrakel/divelog/my_dives.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace trevanor_bench::dive_log_places_bench {

namespace {

using namespace ostrakel;

// Times log-wide matching on generated dives. The Garmin log serves the second-computer benchmark,
// and the places data serves site counts, clusters and dive marks. Both are built once from fixed
// random seeds and shared as const references, so runs see the same positions, depths and
// durations. Code that needs altered entries, such as the marks benchmark, works on its own copy.
constexpr double day0 = 7.0e8;

/// Five thousand Garmin dives, two a day; depths and durations vary from dive to dive.
const std::vector<DiveLogEntry>& garminLog() {
    static const auto log = [] {
        std::vector<DiveLogEntry> out;
        std::mt19937 random(7);
        std::uniform_real_distribution<double> depth(8, 60);
        std::uniform_real_distribution<double> minutes(25, 90);
        for (int i = 0; i < 5000; ++i) {
            DiveLogEntry e;
            // Entries lie 43,200 s apart, each two hours after a half-day step. Entry 5 is at day0
            // + 223,200.
            e.date = Date{day0 + i * 43'200.0 + 7'200};
            e.maxDepthM = depth(random);
            e.durationMin = minutes(random);
            e.garminActivityId = 10'000 + i;
            out.push_back(e);
        }
        return out;
    }();
    return log;
}

void BM_PlanSecondComputer(benchmark::State& state) {
    const auto& log = garminLog();
    // A thousand floating profiles of the same dives, their clocks two hours behind.
    std::vector<std::pair<DiveProfile, bool>> profiles;
    for (int i = 0; i < 1000; ++i) {
        // Takes every fifth entry, from 0 to 4995, so no two profiles come from the same dive.
        const auto& e = log[static_cast<std::size_t>(i * 5)];
        DiveProfile p;
        p.id = Uuid::random();
        p.start = Date{e.date.secondsSince2001 - 7'200};
        // Two points are enough here: the start and an end three minutes short of the logged
        // duration. The shortest log duration is 25 minutes, so the end time stays positive. Depth
        // is converted from metres to whole centimetres, cutting off the rest.
        p.t = {0, static_cast<std::int64_t>((e.durationMin - 3) * 60)};
        p.d = {0, static_cast<std::int64_t>(e.maxDepthM * 100)};
        profiles.emplace_back(std::move(p), true);
    }
    for (auto _ : state) {
        auto plan = DiveProfileImport::planSecondComputer(profiles, log);
        benchmark::DoNotOptimize(plan);
    }
}
BENCHMARK(BM_PlanSecondComputer)->Unit(benchmark::kMillisecond);

/// Five thousand logged dives around two thousand sites spread over a coast, some named.
struct Places {
    std::vector<DiveSite> sites;
    std::vector<DiveLogEntry> log;
};

const Places& places() {
    static const Places p = [] {
        Places out;
        std::mt19937 random(11);
        std::uniform_real_distribution<double> jitter(-0.004, 0.004);
        for (int i = 0; i < 2000; ++i) {
            DiveSite s;
            s.name = "Site " + std::to_string(i);
            // The sites form a grid of 100 latitudes by 20 longitudes, 0.05 degrees apart. The
            // integer division picks the longitude: site 250 is at 38.5, -4.9.
            s.latitude = 36 + (i % 100) * 0.05;
            s.longitude = -5 + (i / 100) * 0.05;
            out.sites.push_back(std::move(s));
        }
        for (int i = 0; i < 5000; ++i) {
            // 7 and 2000 share no factor, so every 2,000 dives visit each site once. With 5,000
            // dives, a site gets two or three.
            const auto& s = out.sites[static_cast<std::size_t>(i * 7 % 2000)];
            DiveLogEntry e;
            e.date = Date{day0 + i * 3600.0};
            // Every third dive is moved 0.02 degrees north. With the jitter that is at most 0.024,
            // less than half the grid step, so its own site remains the nearest in latitude.
            e.latitude = s.latitude + jitter(random) + (i % 3 == 0 ? 0.02 : 0);
            e.longitude = s.longitude + jitter(random);
            // Only every fourth dive names its site; the others can be tied to one by position
            // alone.
            e.site = i % 4 == 0 ? s.name : "";
            e.maxDepthM = 10 + i % 30;
            out.log.push_back(std::move(e));
        }
        return out;
    }();
    return p;
}

void BM_MyDivesCounts(benchmark::State& state) {
    const auto& p = places();
    for (auto _ : state) {
        auto counts = MyDives::counts(p.sites, p.log);
        benchmark::DoNotOptimize(counts);
    }
}
BENCHMARK(BM_MyDivesCounts)->Unit(benchmark::kMillisecond);

void BM_MyDivesClusters(benchmark::State& state) {
    const auto& p = places();
    for (auto _ : state) {
        auto clusters = MyDives::clusters(p.log, p.sites);
        benchmark::DoNotOptimize(clusters);
    }
}
BENCHMARK(BM_MyDivesClusters)->Unit(benchmark::kMillisecond);

void BM_DiveMarksApply(benchmark::State& state) {
    const auto& p = places();
    // A copy, because the shared log must keep the positions that the count and cluster benchmarks
    // read.
    std::vector<DiveLogEntry> log = p.log;
    for (auto& e : log) {
        // With their positions cleared, the dives have no coordinates other than those the marks
        // can supply.
        e.latitude.reset();
        e.longitude.reset();
        e.durationMin = 45;
    }
    // A thousand dives with an entry and an exit mark each.
    std::vector<DiveMark> marks;
    for (std::size_t i = 0; i < 1000; ++i) {
        const auto& e = log[i * 5];
        DiveMark in;
        in.time = Date{e.date.secondsSince2001 - 600};
        in.latitude = 36.5;
        in.longitude = -4.5;
        // The exit mark starts as a copy of the entry mark, so it needs an id of its own; the
        // position stays the same.
        DiveMark out = in;
        out.id = Uuid::random();
        out.isExit = true;
        // This is five minutes after the 45-minute dive ends. Logged dives start an hour apart, so
        // it is also ten minutes before the next one.
        out.time = Date{e.date.secondsSince2001 + 45 * 60 + 300};
        marks.push_back(in);
        marks.push_back(out);
    }
    for (auto _ : state) {
        auto applied = DiveMarks::apply(log, marks, p.sites, {});
        benchmark::DoNotOptimize(applied);
    }
}
BENCHMARK(BM_DiveMarksApply)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace trevanor_bench::dive_log_places_bench
