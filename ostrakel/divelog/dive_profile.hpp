// The sampled depth profile of a logged dive with its tank pressures, as far as the gas use
// and the plan comparison read it.
#pragma once

#include "ostrakel/divelog/dive_tank.hpp"

#include <cstdint>
#include <vector>

namespace ostrakel {

/// Parallel sample series on one time base. Readers of outside profiles cannot rely on the two
/// series having the same length: users read them only as far as both reach.
struct DiveProfile {
    std::vector<std::int64_t> t;   ///< seconds since the first sample, increasing
    std::vector<std::int64_t> d;   ///< depth of the same sample, centimetres
    std::vector<DiveTank> tanks{}; ///< logged cylinder pressures on the same time base

    friend bool operator==(const DiveProfile&, const DiveProfile&) = default;
};

} // namespace ostrakel
