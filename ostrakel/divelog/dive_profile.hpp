// The sampled depth profile of a logged dive, as far as the gas use of the dive reads it.
#pragma once

#include <cstdint>
#include <vector>

namespace ostrakel {

/// Parallel sample series on one time base. Readers of outside profiles cannot rely on the two
/// series having the same length: users read them only as far as both reach.
struct DiveProfile {
    std::vector<std::int64_t> t; ///< seconds since the first sample, increasing
    std::vector<std::int64_t> d; ///< depth of the same sample, centimetres

    friend bool operator==(const DiveProfile&, const DiveProfile&) = default;
};

} // namespace ostrakel
