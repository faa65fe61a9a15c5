// Matching the identifiers that link cave records: texts compared without regard to case.
#pragma once

#include <string>
#include <string_view>

namespace ostrakel::detail {

/// Whether two identifier texts are equal when letter case is ignored (full Unicode case
/// folding; plain ASCII texts take a fast path).
bool sameIdText(std::string_view a, std::string_view b);

/// The lower-case form (root locale) on which identifiers and labels are tested for uniqueness.
std::string lowerIdText(std::string_view text);

} // namespace ostrakel::detail
