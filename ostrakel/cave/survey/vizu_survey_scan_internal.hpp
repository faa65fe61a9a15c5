// Linear scanners that give the leftmost matches of the survey readers' fixed patterns.
#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace ostrakel::detail {

// Each scanner answers as its pattern would (white space, digits, word boundaries and line
// starts with their Unicode meaning) but reads each character a bounded number of times, so
// no line, however long, costs more than linear time.

/// (?m)^\s*LEAD(WORD1|WORD2|...)\b
bool lineStartWord(std::string_view text, std::string_view lead,
                   std::initializer_list<std::string_view> words);
/// (?m)^\s*param\s+(deca|topof|diving|prof)\b
bool troParamLine(std::string_view text);
/// (?m)^[MD]\s+-?\d+(\.\d+)?\s+-?\d+(\.\d+)?\s+-?\d+(\.\d+)?\s+S\S
bool plotLine(std::string_view text);
/// Every match of \(.*?\)|\[.*?\] removed.
std::string withoutBracketed(std::string_view text);
/// ^\s*FROM\s+TO\s+
bool compassColumnHeader(std::string_view line);
/// The letters captured by #\|([A-Za-z]*)#?\|? at its leftmost match.
std::optional<std::string> compassFlags(std::string_view line);
/// Every match of "([^"\\]|\\.)*" replaced by one space.
std::string blankQuoted(std::string_view line);
/// The three numbers of \sD\s+(\d+)\s+(\d+)\s+(\d+) at its leftmost match.
std::optional<std::array<std::string, 3>> plotDate(std::string_view line);
/// <[^>]*>, then \*[^*]*\*, then \([^)]*\), then (?i)\s#s(eg(ment)?)?\s.*$, each match
/// replaced by one space.
std::string wallsCleanup(std::string_view line);

} // namespace ostrakel::detail
