// The one name of a cylinder set: its count and the size of each, in the diver's units.
#include "ostrakel/deco/set_name.hpp"

#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/model/number_field_rules.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::SetName {

std::string of(const Cylinder& cylinder) {
    return of(cylinder, 1);
}

std::string of(const Cylinder& cylinder, std::int64_t alike) {
    const auto [count, each] = GasProposal::setParts(cylinder);
    if (!std::isfinite(each.volumeL) || !(each.volumeL > 0)) {
        return "—";
    }
    // No plan carries anywhere near this many; the bound keeps the product in range.
    const std::int64_t total = count * std::clamp<std::int64_t>(alike, 1, 1000);
    // Cubic feet name the cylinder the diver owns, so the rated pressure is implied.
    return (total >= 2 ? std::to_string(total) + " × " : std::string()) +
           NumberFieldRules::cylinderSizeText(each.volumeL, each.sizePressureBar());
}

std::string withFill(const Cylinder& cylinder) {
    return of(cylinder) + " \u00B7 " +
           Units::number(cylinder.startPressureBar, UnitQuantity::pressure) + " " +
           Units::label(UnitQuantity::pressure);
}

std::string withGas(std::string_view gas, const Cylinder& cylinder) {
    return std::string(gas) + " " + of(cylinder);
}

std::string counted(std::int64_t count, std::string_view name) {
    if (count < 2) {
        return std::string(name);
    }
    return I18n::text(TextId{2490}, count, std::string(name));
}

} // namespace ostrakel::SetName
