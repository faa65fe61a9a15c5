// The work behind a benchmark's time: tissue loadings, ceilings and heap allocations per
// iteration, shown as counters beside the figures. Include from one source per executable: it
// replaces the global operator new to count allocations.
#pragma once

#include "ostrakel/deco/work_counters.hpp"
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

void* operator new(std::size_t size) {
    ++bench_work::allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

// The pair above allocates with malloc, so free is the matching release; GCC cannot see that
// through the replacement.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
#pragma GCC diagnostic pop
