// Process-wide allocator settings for a program that plans on every edit.
#include "ostrakel/util/heap_tuning.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ostrakel {

void holdPlanBlocksInHeap() noexcept {
#if defined(__GLIBC__)
    constexpr int mapThreshold = 4 * 1024 * 1024;
    // Twice the threshold, as the allocator's own adaptive rule would set it.
    constexpr int trimThreshold = 2 * mapThreshold;
    mallopt(M_MMAP_THRESHOLD, mapThreshold);
    mallopt(M_TRIM_THRESHOLD, trimThreshold);
#endif
}

} // namespace ostrakel
