// One sample of a dive profile for charts.
#pragma once

#include "ostrakel/model/tension_list.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace ostrakel {

struct ProfilePoint {
    double timeMin; ///< run time of the sample
    double depthM;
    double ceilingM; ///< decompression ceiling
    /// Nitrogen tension of each compartment, bar, when the profile records tissues.
    std::optional<TensionList> pN2;
    /// Helium tension of each compartment, bar, when the profile records tissues.
    std::optional<TensionList> pHe;

    /// Without tissue tensions. (A separate constructor: moving an empty optional list from a
    /// default argument trips a false uninitialised-use warning of GCC 12.)
    ProfilePoint(double timeMin_, double depthM_, double ceilingM_)
        : timeMin(timeMin_), depthM(depthM_), ceilingM(ceilingM_) {}
    ProfilePoint(double timeMin_, double depthM_, double ceilingM_, std::optional<TensionList> pN2_,
                 std::optional<TensionList> pHe_ = std::nullopt)
        : timeMin(timeMin_), depthM(depthM_), ceilingM(ceilingM_), pN2(std::move(pN2_)),
          pHe(std::move(pHe_)) {}

    friend bool operator==(const ProfilePoint&, const ProfilePoint&) = default;
};

/// Every field under its own name; absent tissue lists are left out. Throws `EncodingError`
/// for a non-finite number.
nlohmann::json toJson(const ProfilePoint& point);
/// Strict: "timeMin", "depthM" and "ceilingM" required; "pN2" and "pHe" may be missing or null.
/// Throws `DecodingError` naming the member.
ProfilePoint profilePointFromJson(const nlohmann::json& json);

} // namespace ostrakel

template <> struct std::hash<ostrakel::ProfilePoint> {
    std::size_t operator()(const ostrakel::ProfilePoint& point) const noexcept;
};
