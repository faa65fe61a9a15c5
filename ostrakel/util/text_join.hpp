// Joining texts with a separator, and splitting a text into its lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

/// The parts with `separator` between them; no separator is written while the text so far is
/// empty, so leading empty parts leave no mark.
std::string joinText(const std::vector<std::string>& parts, std::string_view separator);

/// The lines of `text` split at line feeds; an empty text is one empty line, and a final line
/// feed gives a last empty line, so that `joinLines` gives the text back.
std::vector<std::string> splitLines(std::string_view text);

/// The lines joined by line feeds, empty lines included.
std::string joinLines(const std::vector<std::string>& lines);

} // namespace ostrakel
