// Candidate positions for a new own place from the diver's own evidence, and the site built
// from the chosen one.
#pragma once

#include "ostrakel/caveplan/place_fix.hpp"
#include "ostrakel/places/dive_site.hpp"
#include "ostrakel/places/dive_sites.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ostrakel::PlaceCapture {

inline constexpr std::int64_t phoneFreshMs = 600000;
inline constexpr std::int64_t recordOldMs = 86400000;
inline constexpr double differM = 50.0;
inline constexpr std::size_t maxRecords = 3;

enum class Kind { vizu, site };

struct Candidate {
    PlaceFix fix;
    std::optional<std::int64_t> ageMs{};
    bool old = false;
    bool operator==(const Candidate&) const = default;
};

enum class Missing { noPermission, noLocation, stale, noRecord, invalid };

/// A candidate, or why the computer's location gave none.
using PhoneFix = std::variant<Candidate, Missing>;

PhoneFix phone(std::optional<double> latitude, std::optional<double> longitude,
               std::optional<std::int64_t> time, std::optional<double> accuracyM, std::int64_t now,
               bool permitted);
std::optional<PlaceFix> picked(double latitude, double longitude);
double distanceM(const PlaceFix& a, const PlaceFix& b);
/// Further apart than 50 m and than their accuracies together explain.
bool differ(const PlaceFix& a, const PlaceFix& b);
/// Nothing when `chosen` is not valid.
std::optional<DiveSite> site(Kind kind, std::string_view name, const PlaceFix& chosen,
                             const std::vector<PlaceFix>& others, std::string_view neutralName,
                             std::string_view region, Date now);
std::int64_t epochMs(Date date);
/// Milliseconds from `time` to `now`; reading times come from devices and files, so an age
/// that does not fit is held at the nearest limit.
std::int64_t ageOf(std::int64_t now, std::int64_t time);

} // namespace ostrakel::PlaceCapture
