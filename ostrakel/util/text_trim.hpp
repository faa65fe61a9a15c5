// Trimming white space (space, tab, line breaks, vertical tab, form feed) from both ends.
#pragma once

#include <string>
#include <string_view>

namespace ostrakel {

std::string trimmedSpace(std::string_view text);

} // namespace ostrakel
