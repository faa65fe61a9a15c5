// The global operator new of the core benchmarks' executable: counts every allocation for the
// benchmarks' allocation counters.
#include "bench_work.hpp"

#include <cstdlib>
#include <new>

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
