// The inspired partial pressures that drive tissue loading, for open and closed circuit.
#include "ostrakel/physics/inspired_gas.hpp"

namespace ostrakel {

namespace {

/// max(0, value) with NaN giving 0.
double nonNegative(double value) {
    return value > 0 ? value : 0.0;
}

} // namespace

InspiredGas InspiredGas::openCircuit(const Gas& gas, double ambient, double waterVapour) {
    const double dry = nonNegative(ambient - waterVapour);
    const double fN2 = nonNegative(1.0 - gas.fO2 - gas.fHe);
    return InspiredGas{fN2 * dry, gas.fHe * dry, gas.fO2 * dry};
}

InspiredGas InspiredGas::closedCircuit(const Gas& diluent, double setpoint, double ambient,
                                       double waterVapour) {
    const double dry = nonNegative(ambient - waterVapour);
    // Below the setpoint's depth the diluent alone may carry more oxygen than the setpoint;
    // the loop then holds at least that, and the oxygen exposure must count it.
    const double diluentO2 = nonNegative(diluent.fO2 * dry);
    double pO2 = setpoint > diluentO2 ? setpoint : diluentO2;
    if (pO2 > dry) {
        pO2 = dry;
    }
    double fN2 = 1.0 - diluent.fO2 - diluent.fHe;
    double inert = 0;
    if (fN2 >= 0) {
        inert = diluent.fHe + fN2;
        if (!(inert > 0)) {
            return InspiredGas{0, 0, pO2};
        }
    } else {
        if (!(diluent.fHe > 0)) {
            return InspiredGas{0, 0, pO2};
        }
        fN2 = 0;
        inert = diluent.fHe;
    }
    const double rest = dry - pO2;
    return InspiredGas{fN2 * rest / inert, diluent.fHe * rest / inert, pO2};
}

} // namespace ostrakel
