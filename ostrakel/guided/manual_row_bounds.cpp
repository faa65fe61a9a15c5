// What the hand-entered cylinder fields take, and the codes of the figures they refuse.
#include "ostrakel/guided/manual_row_bounds.hpp"

#include "ostrakel/gas/gas_input.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/guided/prov_change.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::ManualRowBounds {

namespace {

/// Not-a-number lies within nothing.
bool within(double value, double low, double high) {
    return value >= low && value <= high;
}

std::string code(const char* name, double shown) {
    return std::string(name) + "(" + ProvChange::fmt(shown) + ")";
}

} // namespace

double shownFill(double bar) {
    // Rounding follows the conversion, so the result is whole in the unit shown: 300 bar gives
    // 4351 psi.
    return std::round(Units::display(bar, UnitQuantity::pressure));
}

double shownSwitch(double metres) {
    return std::round(Units::display(metres, UnitQuantity::depth));
}

double shallowestShownSwitch() {
    // The bound is returned without conversion, which holds because zero is the same in metres and
    // feet; any other minimum would need Units::display.
    return minSwitchM;
}

double deepestShownSwitch() {
    // In feet 200 m is about 656.17, so 657 is the deepest accepted. The small subtraction keeps a
    // conversion error just above a whole number from raising the bound by one.
    return std::ceil(Units::display(maxSwitchM, UnitQuantity::depth) - 1e-9);
}

std::vector<std::string> refusedFields(const ManualGas& row) {
    std::vector<std::string> codes;
    if (row.startBar) {
        const double shown = shownFill(*row.startBar);
        // The bounds pass through the same rounding as the value, so both are compared as the
        // field shows them: 4351 psi is taken and 4352 is refused.
        if (!within(shown, shownFill(minFillBar), shownFill(maxFillBar))) {
            codes.push_back(code("UnreadableFill", shown));
        }
    }
    // The mix fields show the gas's whole percentages.
    if (const auto gas = GasInput::parse(row.gas)) {
        // The rounded percentage is what gets tested: 4.6 % oxygen counts as 5 and passes, 4.4 %
        // counts as 4 and is refused.
        const double o2 = std::round(gas->fO2 * 100);
        const double he = std::round(gas->fHe * 100);
        if (!within(o2, minO2Percent, maxO2Percent)) {
            codes.push_back(code("UnreadableO2", o2));
        }
        if (!within(he, minHePercent, maxHePercent)) {
            codes.push_back(code("UnreadableHe", he));
        }
    }
    if (!row.isBottom() && row.switchDepth) {
        const double shown = shownSwitch(*row.switchDepth);
        if (!within(shown, shallowestShownSwitch(), deepestShownSwitch())) {
            codes.push_back(code("UnreadableSwitch", shown));
        }
    }
    return codes;
}

std::optional<std::string> refusedRecCylinder(const std::string& litres,
                                              std::optional<double> fillBar) {
    // The comma is replaced in a copy, because the code below is built from the text as it was
    // given.
    std::string text = litres;
    std::replace(text.begin(), text.end(), ',', '.');
    const auto volume = parseDouble(text);
    if (!volume || !std::isfinite(*volume) || *volume <= 0 ||
        within(*volume, ManualGas::minVolumeL, ManualGas::maxVolumeL)) {
        return std::nullopt;
    }
    return "UnreadableCylinder(" + PlanCodes::recCylinderField(litres, fillBar) + ")";
}

} // namespace ostrakel::ManualRowBounds
