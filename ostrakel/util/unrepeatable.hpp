// Counts, per thread, the reads of the sources that make a calculation give another result when
// it is repeated on the same input: fresh random identifiers and the clock.
#pragma once

#include <cstdint>

namespace ostrakel::Unrepeatable {

/// How many such reads this thread has made so far. A calculation that left the count unchanged
/// read neither, so it gives the same result when repeated (other global state aside).
std::uint64_t readsOnThisThread() noexcept;

/// Called by each such source.
void noteRead() noexcept;

} // namespace ostrakel::Unrepeatable
