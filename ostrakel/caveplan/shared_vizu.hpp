// One community cave as the account server lists it in a search.
#pragma once

#include "ostrakel/caveplan/vizu_provenance.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>

namespace ostrakel {

struct SharedVizu {
    std::string id; ///< the server's identifier of the shared cave; the record's identity
    std::string name{};
    std::optional<std::string> siteId{};
    std::string siteName{};
    std::optional<double> latitude{};  ///< degrees
    std::optional<double> longitude{}; ///< degrees
    std::int64_t stations = 0;
    double lengthM = 0;
    double maxDepthM = 0;
    std::string licence{};
    std::string author{};
    std::string surveyDate{}; ///< free text
    std::string source{};
    std::int64_t updatedAt = 0;         ///< the server's stamp, carried as received
    bool mine = false;                  ///< shared by the signed-in account
    std::optional<double> distanceKm{}; ///< from the searched position
    bool hidden = false;
    std::optional<VizuProvenance> provenance{};

    friend bool operator==(const SharedVizu&, const SharedVizu&) = default;
};

/// Every field under its name, absent optional ones left out. Throws `EncodingError` for a
/// number that is not finite.
nlohmann::ordered_json toJson(const SharedVizu& cave);
/// Only "id" is required (a text); any other key missing, null or of another kind, and a
/// "provenance" that does not read, takes its default. Throws `DecodingError`.
SharedVizu fromJson(const nlohmann::json& json, std::type_identity<SharedVizu>);

} // namespace ostrakel

template <> struct std::hash<ostrakel::SharedVizu> {
    std::size_t operator()(const ostrakel::SharedVizu& cave) const noexcept;
};
