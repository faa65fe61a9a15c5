// Site lists in files: reading JSON lists, a Subsurface log's sites and CSV tables; writing the
// catalogue as JSON; the stored form of one site.
#pragma once

#include "ostrakel/places/dive_site.hpp"
#include "ostrakel/util/date_coding.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ostrakel {

/// A site's stored form: kept unknown texts written in place of their fields, optional keys
/// only when present, "typeChosen" only when true, dates in `dates`' form. Throws `EncodingError`
/// for numbers or dates that are not finite.
nlohmann::ordered_json toJson(const DiveSite& site, DateCoding dates = DateCoding::store);
/// The stored form read back: "id" (a UUID) and the position are required; enumerated texts
/// this build does not know are kept in `unknownRaw`; missing dates are now. A value of the
/// wrong kind is a `DecodingError`, except for "typeChosen", which then reads as not chosen.
DiveSite fromJson(const nlohmann::json& json, std::type_identity<DiveSite>,
                  DateCoding dates = DateCoding::store);

} // namespace ostrakel

namespace ostrakel::DiveSites {

/// Site files are read up to this size.
inline constexpr std::size_t maxFileBytes = 32u * 1024u * 1024u;

/// By the first character that is not blank: JSON, a Subsurface log or CSV. Nothing when the
/// bytes are neither UTF-8 nor Latin-1 text, are longer than `maxFileBytes`, or are no JSON
/// where JSON was expected; an empty list when the file holds no usable site.
std::optional<std::vector<DiveSite>> parse(std::string_view bytes);
std::optional<std::vector<DiveSite>> json(std::string_view bytes);
std::vector<DiveSite> subsurface(std::string_view text);
std::vector<DiveSite> csv(std::string_view text);
/// "&lt;", "&gt;", "&quot;", "&apos;", "&#39;" and last "&amp;" replaced.
std::string decodeXML(std::string_view text);
/// One pretty-printed JSON array of the sites' stored forms, keys sorted, dates as ISO 8601.
/// Throws `EncodingError` as `toJson` does.
std::string exportJSON(const std::vector<DiveSite>& sites);

} // namespace ostrakel::DiveSites
