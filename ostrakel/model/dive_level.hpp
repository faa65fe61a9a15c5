// One bottom level of a plan: a depth held for a time on one cylinder.
#pragma once

#include "ostrakel/util/uuid.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace ostrakel {

/// Values are stored unchanged, without range tests.
struct DiveLevel {
    Uuid id; ///< identity in lists
    double depthM;
    /// The level's share of the run time counted from leaving the previous level's depth (the
    /// surface for the first level), so it includes the travel to this depth.
    double durationMin;
    std::int64_t cylinderIndex; ///< position in the plan's cylinders
    /// The level's own travel rate towards its depth; only cave-leg levels use it, and only a
    /// positive value counts.
    std::optional<double> travelRateMpm;
    /// The cave leg this level was compiled from; any level with one makes the plan a cave dive.
    std::optional<std::int64_t> vizuLeg;

    DiveLevel(Uuid id_, double depthM_, double durationMin_, std::int64_t cylinderIndex_,
              std::optional<double> travelRateMpm_ = std::nullopt,
              std::optional<std::int64_t> vizuLeg_ = std::nullopt)
        : id(id_), depthM(depthM_), durationMin(durationMin_), cylinderIndex(cylinderIndex_),
          travelRateMpm(travelRateMpm_), vizuLeg(vizuLeg_) {}

    friend bool operator==(const DiveLevel&, const DiveLevel&) = default;
};

/// Every field under its own name, the identifier in upper-case text form; an absent travel
/// rate or cave leg is left out. Throws `EncodingError` for a non-finite number.
nlohmann::json toJson(const DiveLevel& level);
/// Strict: "id", "depthM", "durationMin" and "cylinderIndex" required with their kinds;
/// "travelRateMpm" and "vizuLeg" may be missing or null. Throws `DecodingError` naming the
/// member.
DiveLevel diveLevelFromJson(const nlohmann::json& json);

} // namespace ostrakel

template <> struct std::hash<ostrakel::DiveLevel> {
    std::size_t operator()(const ostrakel::DiveLevel& level) const noexcept;
};
