// Pressure wording shared by the what-if rows and the reasons behind a cave result.
#pragma once

#include <string>

namespace ostrakel::VizuWhatIf {

/// A pressure in bar in the current units; below -0.5 bar a shortfall led by the minus sign
/// U+2212, otherwise never below 0 (not a number reads as 0).
std::string bar(double value);

} // namespace ostrakel::VizuWhatIf
