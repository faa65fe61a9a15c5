// A community cave card as content to propose: differences, drafts, site keys, the check
// before sending and the texts of the server's refusals.
#pragma once

#include "ostrakel/caveplan/vizu_card.hpp"
#include "ostrakel/places/dive_site.hpp"
#include "ostrakel/util/any_json.hpp"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel::VizuCards {

inline constexpr std::size_t maxPoints = 40;
inline constexpr std::size_t maxSumps = 20;
inline constexpr std::size_t maxSources = 10;

/// Facts compared as values: null counts as absent, numbers numerically (NaN never equal),
/// maps by key whatever their order.
bool same(const AnyJSON* a, const AnyJSON* b);
/// (fact key, edited value) of every fact that differs, in fact-key order; a whole nested
/// value when anything inside it differs.
std::vector<std::pair<std::string, AnyJSON>> diff(const VizuCard& base, const VizuCard& edited);
/// A new draft card for a site: its name, region and rounded position, one personal source.
VizuCard draft(const DiveSite& site, std::string_view lang);
/// The OpenStreetMap and Wikidata identifiers kept in the site's notes, when well formed.
std::pair<std::optional<std::string>, std::optional<std::string>> placeKeys(const DiveSite& site);
/// A real "yyyy-MM-dd" day from 1950 on, at most two days after `now`.
bool validDate(const std::optional<std::string>& text,
               std::chrono::system_clock::time_point now = std::chrono::system_clock::now());
/// The first problem that keeps the card from being sent, as a user text; none when it may go.
std::optional<std::string> validationError(const VizuCard& card);
/// The user text of a server error code; unknown codes name themselves in the general text.
std::string errorText(std::string_view code);

} // namespace ostrakel::VizuCards
