// Joining texts with a separator.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

/// The parts with `separator` between them; no separator is written while the text so far is
/// empty, so leading empty parts leave no mark.
std::string joinText(const std::vector<std::string>& parts, std::string_view separator);

} // namespace ostrakel
