// How much work the decompression maths did on this thread: tissue loadings and ceilings.
#pragma once

#include <cstdint>

namespace ostrakel::WorkCounters {

struct Counts {
    std::uint64_t tissueUpdates = 0; ///< constant or linear loadings of all compartments
    std::uint64_t ceilings = 0;      ///< ceiling calls, whatever their iterations inside
};

/// This thread's running totals. Only benchmarks and tests read them; they never steer a plan.
inline thread_local Counts counts;

} // namespace ostrakel::WorkCounters
