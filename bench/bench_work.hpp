// The work behind a benchmark's time: tissue loadings, ceilings and heap allocations per
// iteration, shown as counters beside the figures. The core benchmarks' executable links
// bench_work.cpp, which replaces the global operator new to count allocations.
#pragma once

#include "ostrakel/physics/work_counters.hpp"
#include "ostrakel/util/heap_tuning.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench_work {

inline thread_local std::uint64_t allocations = 0;

/// The allocator settings the application makes at start-up, so a plan's figures are the ones
/// it meets there.
inline const bool heapTuned = [] {
    ostrakel::holdPlanBlocksInHeap();
    return true;
}();

/// Snapshot at construction; `report` sets the counters to the work done since, per iteration.
class Meter {
public:
    Meter() : start_(ostrakel::WorkCounters::counts), allocations_(allocations) {}

    void report(benchmark::State& state) const {
        const auto& now = ostrakel::WorkCounters::counts;
        const auto perIteration = benchmark::Counter::kAvgIterations;
        state.counters["tissueUpdates"] = benchmark::Counter(
            static_cast<double>(now.tissueUpdates - start_.tissueUpdates), perIteration);
        state.counters["ceilings"] =
            benchmark::Counter(static_cast<double>(now.ceilings - start_.ceilings), perIteration);
        state.counters["allocations"] =
            benchmark::Counter(static_cast<double>(allocations - allocations_), perIteration);
    }

private:
    ostrakel::WorkCounters::Counts start_;
    std::uint64_t allocations_;
};

} // namespace bench_work
