// The cylinders gas and bailout proposals are made of, in the diver's unit system.
#pragma once

#include "ostrakel/text/units.hpp"

#include <array>
#include <optional>

namespace ostrakel {

/// New open-circuit sizes (litres of water, smallest first), diluent and oxygen sizes, and the
/// fill of every proposed cylinder. Metric divers are offered litre sizes at 200 bar; imperial
/// divers the nominal cubic-feet sizes they buy, at 3 000 psi, so that no proposal reads as a
/// converted metric cylinder ("78 cu ft @ 2 901 psi").
struct ProposalCylinders {
    std::array<double, 5> sizesL;
    std::array<double, 2> diluentSizesL;
    std::array<double, 2> oxygenSizesL;
    double fillBar;

    double largestL() const { return sizesL.back(); }

    /// The set of `system`, the current one when not given.
    static const ProposalCylinders& of(std::optional<UnitSystem> system = {});
};

} // namespace ostrakel
