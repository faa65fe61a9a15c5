// The citation of the atlas map sheet a traced cave plan was made from, and its crop.
#pragma once

#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

namespace ostrakel::VizuAtlasMap {

/// The kept rectangle as fractions of the image's width and height from its left and top edges.
struct Crop {
    double l = 0;
    double t = 0;
    double r = 0;
    double b = 0;

    /// All four finite within 0…1, at least 0.05 wide and high (NaN is never valid).
    bool valid() const {
        const auto unit = [](double v) { return std::isfinite(v) && v >= 0 && v <= 1; };
        return unit(l) && unit(t) && unit(r) && unit(b) && r - l >= 0.05 && b - t >= 0.05;
    }

    bool operator==(const Crop&) const = default;
};

/// Exactly what was used of a map sheet: plan, page, file, time, rights and crop.
struct SourceRef {
    std::string planId{}; ///< required
    std::string title{};  ///< required
    std::optional<std::string> author{};
    std::optional<std::string> year{};
    std::optional<std::string> publisher{};
    std::string kind = "other";
    std::string purpose = "plan"; ///< "plan", "profile" or "reference"
    std::optional<std::string> url{};
    std::optional<std::string> landingUrl{};
    std::int64_t page = 1; ///< 1-based
    std::optional<std::string> sha256{};
    std::optional<std::int64_t> fetchedAt{}; ///< milliseconds since 1970-01-01 UTC
    std::string rightsMode = "link-only";
    std::optional<Crop> crop{};
    std::optional<std::string> bundledFile{};
    std::int64_t version = 1;

    bool operator==(const SourceRef&) const = default;
};

/// All four numbers are required (`DecodingError`); validity is not tested on reading.
nlohmann::ordered_json toJson(const Crop& crop);
Crop fromJson(const nlohmann::json& json, std::type_identity<Crop>);

/// Read strictly: "planId", "title", "kind", "purpose", "page", "rightsMode" and "version" must
/// be present with their kind; the others may be missing or null. Any other value of the wrong
/// kind is a `DecodingError`.
nlohmann::ordered_json toJson(const SourceRef& ref);
SourceRef fromJson(const nlohmann::json& json, std::type_identity<SourceRef>);

} // namespace ostrakel::VizuAtlasMap
