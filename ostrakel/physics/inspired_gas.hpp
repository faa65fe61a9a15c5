// The inspired partial pressures that drive tissue loading, for open and closed circuit.
#pragma once

#include "ostrakel/physics/gas.hpp"

namespace ostrakel {

/// Alveolar partial pressures in bar, corrected for water vapour.
struct InspiredGas {
    double pN2 = 0;
    double pHe = 0;
    double pO2 = 0;

    /// A fixed mix at `ambient` bar: each fraction times the dry pressure max(0, ambient −
    /// waterVapour) (NaN gives 0). Nitrogen is max(0, 1 − fO2 − fHe) (NaN gives 0); the oxygen
    /// and helium fractions are used unchanged.
    static InspiredGas openCircuit(const Gas& gas, double ambient, double waterVapour);

    /// A closed-circuit loop on `diluent` held at `setpoint` bar. Oxygen is the setpoint, raised
    /// to the diluent's own oxygen pressure when that is higher (a diluent flush cannot be
    /// breathed leaner) and capped at the dry pressure; the rest of the dry pressure is split
    /// between nitrogen and helium in the diluent's ratio. A diluent without inert gas gives no
    /// inert pressure; fractions adding up to more than 1 count their nitrogen as 0. A NaN
    /// setpoint counts as the diluent's oxygen pressure.
    static InspiredGas closedCircuit(const Gas& diluent, double setpoint, double ambient,
                                     double waterVapour);

    friend bool operator==(const InspiredGas&, const InspiredGas&) = default;
};

} // namespace ostrakel
