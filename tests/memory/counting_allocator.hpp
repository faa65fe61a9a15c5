// The bytes this process holds through operator new, now and at their highest, for tests that
// bound what a piece of work may take.
#pragma once

#include <cstddef>

namespace ostrakel::tests::counting_allocator {

/// Bytes held now.
std::size_t current();
/// The highest `current` since the last `resetPeak`.
std::size_t peak();
/// Starts a new peak from what is held now.
void resetPeak();

} // namespace ostrakel::tests::counting_allocator
