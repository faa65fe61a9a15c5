// What the diver typed into the gas tools, kept by the state so that it outlasts the page: a
// trip to another page, a language switch or a change of units rebuilds the page, not this.
#pragma once

#include "ostrakel/physics/gas.hpp"

#include <optional>
#include <vector>

namespace trevanor {

/// Metric units, percent for the top-up card. Lives for the session; never saved.
struct ToolsInputs {
    double fillL = 12;
    ostrakel::Gas gas{0.21, 0.35};
    double depth = 40;
    double ppO2 = 1.4;
    double endTarget = 30;
    ostrakel::Gas startGas{0.21, 0};
    double startBar = 50;
    ostrakel::Gas targetGas{0.21, 0.35};
    double targetBar = 200;
    int topO2 = 21;
    double mgDepth = 45;
    double mgTo = 21;
    double mgSac = 20;
    double sacBar = 60;
    double sacL = 11.1;
    double sacMin = 30;
    double sacDepth = 15;
    double tuO2 = 21;
    double tuHe = 35;
    double tuBar = 100;
    double tuAddO2 = 21;
    double tuAddHe = 0;
    double tuFinal = 200;
    std::optional<double> density{};
    /// The figures in a unit quantity the diver typed; the others follow the round default of
    /// the diver's units when the units change.
    std::vector<double ToolsInputs::*> typed{};
};

} // namespace trevanor
