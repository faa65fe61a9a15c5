// Pressure wording shared by the what-if rows and the reasons behind a cave result.
#include "ostrakel/cave/vizu_what_if_text.hpp"

#include "ostrakel/model/units.hpp"

namespace ostrakel::VizuWhatIf {

std::string bar(double value) {
    const auto text = [](double v) {
        return Units::number(v, UnitQuantity::pressure) + " " +
               Units::label(UnitQuantity::pressure);
    };
    if (value < -0.5) {
        return "\u2212" + text(-value);
    }
    return text(value > 0 ? value : 0.0);
}

} // namespace ostrakel::VizuWhatIf
