// Counts, per thread, the reads of the sources that make a calculation unrepeatable.
#include "ostrakel/util/unrepeatable.hpp"

namespace ostrakel::Unrepeatable {

namespace {
thread_local std::uint64_t reads = 0;
} // namespace

std::uint64_t readsOnThisThread() noexcept {
    return reads;
}

void noteRead() noexcept {
    ++reads;
}

} // namespace ostrakel::Unrepeatable
