// Text helpers shared by the trip files: UTF-16 lengths, Unicode trimming, airport codes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ostrakel::detail::trips {

/// UTF-16 code units of UTF-8 text; a character beyond U+FFFF counts two.
std::size_t utf16Units(std::string_view text);
/// Strips Unicode white space and line breaks at both ends.
std::string trimmedUnicode(std::string_view text);
/// Spaces and tabs only.
std::string trimmedBlanks(std::string_view text);
std::string normalizeIata(std::string_view text);
/// Lower case for identifier comparison.
std::string lowerId(std::string_view text);
bool sameId(std::string_view a, std::string_view b);
/// Lexicographic order of UTF-16 code units, a prefix first.
bool utf16Less(std::string_view a, std::string_view b);

} // namespace ostrakel::detail::trips
