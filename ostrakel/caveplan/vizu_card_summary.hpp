// One row of a community cave card list, as the account server answers a card search.
#pragma once

#include "ostrakel/caveplan/vizu_card.hpp"
#include "ostrakel/caveplan/vizu_rules.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

namespace ostrakel {

/// Rows exist only as read from a reply.
struct VizuCardSummary {
    std::string id; ///< the card's identifier; the row's identity in lists
    std::string name{};
    std::string siteName{};
    std::optional<std::string> siteId{};
    double latitude = 0;  ///< degrees
    double longitude = 0; ///< degrees
    std::optional<std::string> country{};
    VizuEntryType entryType = VizuEntryType::other;
    VizuCardStatus status = VizuCardStatus::draft;
    std::optional<VizuRuleLevel> requiredLevel{};
    std::optional<double> maxDepthM{};
    std::int64_t points = 0;                    ///< how many points the card's line has
    std::optional<std::string> lastConfirmed{}; ///< a date text
    std::int64_t confirmations = 0;
    std::int64_t version = 0;
    std::int64_t updatedAt = 0;         ///< the server's stamp; carried, not interpreted
    std::optional<double> distanceKm{}; ///< from the searched position, when the server gives it
    std::optional<std::string> attribution{};

    friend bool operator==(const VizuCardSummary&, const VizuCardSummary&) = default;
};

nlohmann::ordered_json toJson(const VizuCardSummary& row);
/// "id" is required as a text; every other key is read tolerantly as in a card. Throws
/// `DecodingError` when the value is not an object or has no text "id".
VizuCardSummary fromJson(const nlohmann::json& json, std::type_identity<VizuCardSummary>);

} // namespace ostrakel
