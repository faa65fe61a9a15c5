// Place names made comparable across scripts and romanisations: tokens with Cyrillic spelt in
// Latin letters, loose spellings, and the name match of the place searches.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::PlaceNames {

/// The tokens of a text: decomposed, lower case, Cyrillic letters spelt in Latin, marks
/// dropped; letters and decimal digits build tokens, anything else ends one.
std::vector<std::string> tokens(std::string_view text);
/// A token with the loose spellings applied ("sch" → "s", "ya" → "a", …).
std::string loose(std::string token);
/// True when every loose query token begins some loose token of a name, or some run of a
/// name's tokens from one position on, joined, begins with the joined query. A query of fewer
/// than two letters after folding matches nothing.
bool matches(const std::vector<std::string>& names, std::string_view query);

} // namespace ostrakel::PlaceNames
