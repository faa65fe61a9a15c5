// Short excerpts of outside text for error descriptions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ostrakel {

/// Outside text quoted in an error description: at most `maxCharacters` UTF-8 characters, then
/// "…" when the text was longer, so a megabyte of input never travels whole into a message or
/// a log. A cut never splits a character.
std::string excerpt(std::string_view text, std::size_t maxCharacters = 40);

} // namespace ostrakel
