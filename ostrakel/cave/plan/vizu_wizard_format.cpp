// Numbers as the cave wizard writes them.
#include "ostrakel/cave/plan/vizu_wizard_format.hpp"

#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/util/numeric.hpp"

#include <cmath>

namespace ostrakel::VizuWizardFormat {

std::string number(double value) {
    // A value the integer type cannot hold is never cast; it takes the decimal form.
    const auto whole = truncatedInt64(std::round(value));
    if (whole && static_cast<double>(*whole) == value) {
        return std::to_string(*whole);
    }
    return VizuFormat::factor(value);
}

} // namespace ostrakel::VizuWizardFormat
