// The tolerated ambient pressure of a tissue state and the compartment that sets it.
#pragma once

#include <cstddef>

namespace ostrakel {

/// What a ceiling function found. `pressure` is absolute, in bar; +infinity means the state
/// cannot be read (a non-finite tension or gradient) and the diver must not ascend.
struct TissueCeiling {
    double pressure = 0;
    std::size_t leadingTissue = 0; ///< compartment index from 0
    friend bool operator==(const TissueCeiling&, const TissueCeiling&) = default;
};

} // namespace ostrakel
