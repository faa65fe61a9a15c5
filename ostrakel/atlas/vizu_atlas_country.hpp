// A country of the atlas named in the interface language.
#pragma once

#include <string>
#include <string_view>

namespace ostrakel::VizuAtlas {

/// The catalogue names a place's country in one language (mostly English, "Россия" too); the
/// diver reads it in `language` (one of the six interface languages). A country no name of
/// any of them matches is given as written.
std::string countryName(std::string_view country, std::string_view language);
/// Two of the catalogue's names of one country: the same text, or two names of one region in
/// any of the six languages ("Czech Republic" and "Czechia", "Россия" and "Russia").
bool sameCountry(std::string_view a, std::string_view b);

} // namespace ostrakel::VizuAtlas
