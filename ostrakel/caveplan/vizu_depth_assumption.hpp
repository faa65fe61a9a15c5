// How the depths of points the diver has not given are assumed.
#pragma once

#include "ostrakel/util/raw_enum.hpp"

#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <type_traits>

namespace ostrakel {

/// `max`: unknown points lie at the given maximum depth; `avg`: at the given average depth with
/// the entry at the surface; `points`: depths are given point by point.
enum class VizuDepthMode { max, avg, points };

template <> struct RawEnum<VizuDepthMode> {
    static constexpr std::array cases{
        std::pair{VizuDepthMode::max, std::string_view{"max"}},
        std::pair{VizuDepthMode::avg, std::string_view{"avg"}},
        std::pair{VizuDepthMode::points, std::string_view{"points"}},
    };
    static constexpr bool enumerable = true;
};

struct VizuDepthAssumption {
    VizuDepthMode mode = VizuDepthMode::max; ///< required
    std::optional<double> depthM{};          ///< used by `max` and `avg`

    bool operator==(const VizuDepthAssumption&) const = default;
};

/// "mode" is required and must be a known raw text (`DecodingError`); "depthM" that is missing,
/// null or not a number reads as absent.
nlohmann::ordered_json toJson(const VizuDepthAssumption& assumption);
VizuDepthAssumption fromJson(const nlohmann::json& json, std::type_identity<VizuDepthAssumption>);

} // namespace ostrakel
