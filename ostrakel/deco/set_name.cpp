// The one name of a cylinder set: its count and the size of each, in the diver's units.
#include "ostrakel/deco/set_name.hpp"

#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/model/number_field_rules.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <cmath>

namespace ostrakel::SetName {

std::string of(const Cylinder& cylinder) {
    const auto [count, each] = GasProposal::setParts(cylinder);
    const std::string times = count >= 2 ? std::to_string(count) + " × " : std::string();
    if (Units::isImperial()) {
        // Cubic feet name the cylinder the diver owns, so the rated pressure is implied.
        return times + NumberFieldRules::cylinderSizeText(each.volumeL, each.sizePressureBar());
    }
    if (!std::isfinite(each.volumeL) || !(each.volumeL > 0)) {
        return "—";
    }
    // A set reads as the diver put it together: "12 L", not "12.0 L".
    const double whole = roundHalfAway(each.volumeL);
    return times +
           (std::fabs(each.volumeL - whole) <= 0.05 ? I18n::number(whole)
                                                    : I18n::decimal(each.volumeL, Digits(1))) +
           " " + Units::label(UnitQuantity::gasVolume);
}

std::string withGas(std::string_view gas, const Cylinder& cylinder) {
    return std::string(gas) + " " + of(cylinder);
}

} // namespace ostrakel::SetName
