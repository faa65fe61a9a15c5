// Numbers as the cave wizard writes them.
#pragma once

#include <string>

namespace ostrakel::VizuWizardFormat {

/// A whole number as plain digits; anything else (a fraction, a value beyond 64-bit integers
/// or not finite) with one decimal in the interface language's decimal mark.
std::string number(double value);

} // namespace ostrakel::VizuWizardFormat
