// Replaces the global operator new and delete of the test executable with ones that count the
// bytes held; the blocks themselves come from malloc, so the sanitizers still watch them.
#include "counting_allocator.hpp"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace ostrakel::tests::counting_allocator {

namespace {

std::atomic<std::size_t> held{0};
std::atomic<std::size_t> highest{0};

void* take(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    const std::size_t now =
        held.fetch_add(::malloc_usable_size(block)) + ::malloc_usable_size(block);
    std::size_t seen = highest.load(std::memory_order_relaxed);
    while (now > seen && !highest.compare_exchange_weak(seen, now)) {
    }
    return block;
}

void give(void* block) noexcept {
    if (block != nullptr) {
        held.fetch_sub(::malloc_usable_size(block));
        std::free(block);
    }
}

} // namespace

std::size_t current() {
    return held.load();
}

std::size_t peak() {
    return highest.load();
}

void resetPeak() {
    highest.store(held.load());
}

} // namespace ostrakel::tests::counting_allocator

namespace counting = ostrakel::tests::counting_allocator;

// Aligned forms are left to the runtime: nothing measured here asks for over-aligned blocks.
void* operator new(std::size_t size) {
    return counting::take(size);
}
void* operator new[](std::size_t size) {
    return counting::take(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return counting::take(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return counting::take(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* block) noexcept {
    counting::give(block);
}
void operator delete[](void* block) noexcept {
    counting::give(block);
}
void operator delete(void* block, std::size_t) noexcept {
    counting::give(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    counting::give(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    counting::give(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    counting::give(block);
}
