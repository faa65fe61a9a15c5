// The outcome of partial-pressure blending of one cylinder.
#pragma once

#include "ostrakel/physics/gas.hpp"

#include <optional>

namespace ostrakel::GasTools {

/// The steps in the order drain, helium, oxygen, top-up gas. When the blend is not possible the
/// three amounts are 0 and nothing is drained.
struct BlendResult {
    /// Bar to drain the cylinder to first; absent when no draining is needed.
    std::optional<double> drainTo = std::nullopt;
    double addHe;  ///< bar of pure helium to add
    double addO2;  ///< bar of pure oxygen to add
    double addTop; ///< bar of top-up gas to add last
    Gas topGas;
    bool isPossible = true;

    friend bool operator==(const BlendResult&, const BlendResult&) = default;
};

} // namespace ostrakel::GasTools
