// Number formats of the cave texts.
#pragma once

#include <string>

namespace ostrakel::VizuFormat {

/// The value rounded half up (the floor of value + 0.5) as a whole number, with a narrow
/// no-break space (U+202F) between groups of three digits and a "-" for negatives; the same in
/// every language. "—" for a value that is not finite or beyond the 64-bit range.
std::string group(double value);

/// A length or depth in metres as `group` of it in the current unit system, a space and the
/// depth unit label.
std::string metres(double metresValue);

} // namespace ostrakel::VizuFormat
