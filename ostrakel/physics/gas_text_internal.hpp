// Unicode helpers of the gas and rebreather texts: scanning, trimming and lower-casing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ostrakel::detail {

/// `text` without Unicode white space and line breaks at either end. Bytes that are not valid
/// UTF-8 count as ordinary characters.
std::string_view trimWhitespace(std::string_view text);
/// `text` without spaces and tabs at either end: space separators (Zs) and U+0009, not line
/// breaks. Bytes that are not valid UTF-8 count as ordinary characters.
std::string_view trimBlanks(std::string_view text);
/// Full Unicode lower-casing (language independent).
std::string lowercased(std::string_view text);
/// The code point starting at byte `i` of a text shorter than 2^31 bytes, or a negative value
/// for a malformed sequence; advances `i` past it.
std::int32_t nextCodePoint(std::string_view text, std::size_t& i);
/// Unicode white space (line breaks included); false for a malformed sequence.
bool isWhiteSpace(std::int32_t c);

} // namespace ostrakel::detail
