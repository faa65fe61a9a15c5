// Comparison forms of place names: word tokens, loose spelling, transliteration, alias lists.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::PlaceNames {

inline constexpr std::size_t maxAliases = 24;

/// Lower-case word tokens without diacritics, Russian letters written in Latin; never empty
/// tokens. Invalid UTF-8 reads as replacement characters, which end a token.
std::vector<std::string> tokens(std::string_view text);
/// The comparison form of a whole name: case, diacritics and width folded, lower-cased,
/// Russian letters written in Latin, everything but letters and numbers dropped.
std::string folded(std::string_view text);
/// The token after the loose spelling steps ("sch" → "s", "ya" → "a", ...).
std::string loose(std::string_view token);
/// The loose tokens of the text, empty ones dropped.
std::vector<std::string> key(std::string_view text);
/// A query of at least 2 key characters matches a name when each of its tokens begins a token
/// of the name, or when the name's tokens from some token on, run together, begin with the
/// query run together.
bool matches(const std::vector<std::string>& names, std::string_view query);
/// The matching name ranked best: starts like the query, plain ASCII, shorter, smaller.
std::optional<std::string> matchedName(const std::vector<std::string>& names,
                                       std::string_view query);
/// The ";"-separated pieces of `raw`, trimmed and cut to 120 characters, each once regardless
/// of case and never the main name; at most 24.
std::vector<std::string> aliasesOf(std::string_view name, const std::vector<std::string>& raw);
/// The text in Cyrillic letters; nothing for text already Cyrillic or without Latin letters.
std::optional<std::string> toCyrillic(std::string_view text);

} // namespace ostrakel::PlaceNames
