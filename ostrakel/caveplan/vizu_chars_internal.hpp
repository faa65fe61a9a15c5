// Code-point level helpers of the cave-profile texts: white space, trimming, word characters.
#pragma once

#include "ostrakel/physics/gas_text_internal.hpp"

#include <cstddef>
#include <string>
#include <string_view>

namespace ostrakel::detail {

/// The code point at `i` of a UTF-8 text, advancing `i`; a malformed sequence gives U+FFFD and
/// advances past it, so every loop over outside bytes ends.
char32_t nextChar(std::string_view text, std::size_t& i);
/// Appends one code point as UTF-8.
void appendUtf8(std::string& out, char32_t c);

/// Unicode White_Space: what trimming "white space and line breaks" and the pattern class "\s"
/// mean.
bool isSpaceChar(char32_t c);
/// A tab or a space separator: white space that is not a line break.
bool isBlankChar(char32_t c);
/// "\n", "\v", "\f", "\r", U+0085, U+2028, U+2029: where "^" may follow and "." stops.
bool isLineTerminator(char32_t c);
/// The pattern class "\w".
bool isWordChar(char32_t c);
/// A word boundary of a pattern lies before `c` (the end of text when `atEnd`) after a word
/// character; combining and format characters never start one.
bool boundaryAfterWord(std::string_view text, std::size_t at);
/// A decimal digit of any script ("\d").
bool isDigitChar(char32_t c);

/// Empty after removing tabs and space separators from both ends.
bool isBlank(std::string_view text);

/// UTF-16 code units of a UTF-8 text; a malformed sequence counts one unit.
std::size_t utf16Length(std::string_view text);

} // namespace ostrakel::detail
