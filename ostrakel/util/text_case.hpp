// Language-independent lower- and upper-casing of UTF-8 texts.
#pragma once

#include <string>
#include <string_view>

namespace ostrakel {

/// Full Unicode lower-casing with the root locale; ASCII texts are lowered without ICU. Bytes
/// that are not valid UTF-8 become U+FFFD. Texts too long for ICU (2 GiB and more) come back
/// unchanged.
std::string lowerCased(std::string_view text);
/// Full Unicode upper-casing with the root locale, on the same terms as `lowerCased`.
std::string upperCased(std::string_view text);

} // namespace ostrakel
