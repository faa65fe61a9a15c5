// Process-wide cache of compiled regular expressions (ICU syntax), one per pattern text.
#pragma once

#include "ostrakel/util/error.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

/// A pattern of the program does not compile: a programmer error, never an input fault.
class PatternError : public Error {
public:
    using Error::Error;
};

/// A match ran past the step limit (a pathological text for its pattern): the text is
/// outside input and must be refused, not taken as matching or not matching.
class PatternTimeoutError : public Error {
public:
    using Error::Error;
};

namespace Patterns {

/// Steps of the match engine one search may take (on the order of a millisecond each).
inline constexpr int stepLimit = 2000;

/// True when `pattern` matches somewhere in the UTF-8 `text`. The pattern is compiled once per
/// process (no options: case-sensitive, default anchoring); the cache lock is held only for the
/// lookup, never while matching. Throws `PatternError` when the pattern does not compile and
/// `PatternTimeoutError` when the search runs past `stepLimit` or the text is longer than
/// 2^31 − 1 bytes.
bool find(std::string_view pattern, std::string_view text);

/// True when `pattern` covers the whole of `text`: it is searched as "\A(?:pattern)\z", so a
/// trailing line feed is not forgiven.
bool matchesWhole(std::string_view pattern, std::string_view text);

/// The pieces of `text` between the matches of `pattern`, in order, the matches themselves
/// dropped: n matches give n + 1 pieces, empty ones included. Throws as `find` does.
std::vector<std::string> split(std::string_view pattern, std::string_view text);

/// `text` with every match of `pattern` replaced by the literal `replacement`. Throws as `find`
/// does.
std::string replaceAll(std::string_view pattern, std::string_view text,
                       std::string_view replacement);

/// `text` with every match of `pattern` replaced by `templ`, in which "$1" stands for the
/// first capture group. Throws as `find` does.
std::string replaceAllGroups(std::string_view pattern, std::string_view text,
                             std::string_view templ);

/// The first match of a pattern: the text before it, after it, and its capture groups (group 0
/// first; an unmatched group is empty).
struct Match {
    std::string before;
    std::string after;
    std::vector<std::string> groups;
};

/// The first match of `pattern` in `text`, or none. Throws as `find` does.
std::optional<Match> firstMatch(std::string_view pattern, std::string_view text);

/// One match among all of a pattern's: where it stands (UTF-16 code units, as the matcher
/// counts them) and its capture groups (group 0 first; none for a group that took no part).
struct Found {
    std::int32_t start = 0;
    std::int32_t end = 0;
    std::vector<std::optional<std::string>> groups;
};

/// Every match of `pattern` in `text`, in text order, without overlap. Throws as `find` does.
std::vector<Found> allMatches(std::string_view pattern, std::string_view text);

/// The number of distinct patterns compiled so far.
std::size_t cachedCount();

} // namespace Patterns

} // namespace ostrakel
