// Small text helpers shared by the place readers: trimming and cutting by Unicode rules.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::detail {

/// Trims Unicode white space and line breaks from both ends.
std::string trimmedWhite(std::string_view text);
/// Without the space separators and tabs at both ends; line breaks stay.
std::string_view trimmedSpaces(std::string_view text);
/// Splits at every `separator`, keeping empty pieces.
std::vector<std::string> splitAll(std::string_view text, char separator);
/// The bytes as UTF-8, invalid sequences replaced by U+FFFD.
std::string validUtf8(std::string_view bytes);
/// Only ASCII letters, at most three; "zh-Hant" gives "zhH".
std::string queryLanguage(std::string_view language);

} // namespace ostrakel::detail
