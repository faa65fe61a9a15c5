// The community texts the pin review renders, and the citation line of one atlas value.
#pragma once

#include "ostrakel/text/text_arg.hpp"

#include <string>
#include <string_view>

namespace ostrakel {
struct AtlasDatum;
}

namespace ostrakel::detail {

/// The text of `key` in the interface language: Russian for "ru", English for every other
/// language, Russian where English has none, else the key itself. Arguments fill "{0}", "{1}"
/// ... one after the other, so a placeholder brought in by an earlier argument is filled too.
std::string atlasText(std::string_view key, TextArgs args = {});
template <class... A> std::string atlasText(std::string_view key, const A&... args) {
    const TextArg list[] = {TextArg(args)...};
    return atlasText(key, TextArgs(list));
}

/// Full Unicode upper-casing with the root locale.
std::string atlasUpperCased(std::string_view text);

/// The label of an atlas key's field part ("section.depthM" → depth, "text.x" → text and topic).
std::string atlasFieldName(std::string_view field);

/// Source, survey authors, licence, review and atlas revision of a value, joined by " · ";
/// the revision line alone for a value without provenance, revision 0 without a value.
std::string atlasCitation(const AtlasDatum* datum);

} // namespace ostrakel::detail
