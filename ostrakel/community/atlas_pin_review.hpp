// The review of what changed in the atlas under a pinned plan route: navigation items that
// may be adopted or kept, and reference changes shown for information.
#pragma once

#include "ostrakel/caveplan/atlas_pin.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

struct AtlasCache;
struct PlanInput;

namespace AtlasPins {

/// Valid ranges of adoptable values, bounds included.
inline constexpr double maxAdoptableDepthM = 300;
inline constexpr double maxAdoptableLengthM = 50000;

/// One changed navigation value as shown to the user.
struct ReviewItem {
    AtlasChange change{};
    std::string field{}; ///< the key's field without a leading "section."
    /// Position of the linked plan section in the route's sections; none when not linked.
    std::optional<std::int64_t> sectionIndex{};
    std::string sectionName{};
    std::optional<double> planValue{};  ///< metres, for depth and length only
    std::optional<double> atlasValue{}; ///< metres, when the atlas value is a usable number
    std::string citation{};             ///< empty when the value left the cache
    bool adoptable = false;
    /// Why the value cannot be adopted: "R_NOT_IN_PLAN", "R_CONNECTION", "R_REMOVED",
    /// "R_NOT_NUMBER" or "R_RANGE"; none when adoptable.
    std::optional<std::string> reasonKey{};

    bool alert() const { return change.isAlert(); }

    bool operator==(const ReviewItem&) const = default;
};

struct Review {
    AtlasPin pin{}; ///< the plan's pin as reviewed
    std::int64_t cacheSeq = 0;
    std::vector<ReviewItem> navigation{}; ///< in diff order
    std::vector<AtlasChange> reference{}; ///< in diff order

    bool alert() const;
    /// The adoptable items, in order: those that need an answer.
    std::vector<ReviewItem> decisions() const;
    bool isEmpty() const { return navigation.empty() && reference.empty(); }

    bool operator==(const Review&) const = default;
};

/// The review of the plan's pin against the cache; none for a plan without cave plan, atlas
/// route or pin.
std::optional<Review> review(const PlanInput& plan, const AtlasCache& cache);

} // namespace AtlasPins
} // namespace ostrakel

template <> struct std::hash<ostrakel::AtlasPins::ReviewItem> {
    std::size_t operator()(const ostrakel::AtlasPins::ReviewItem& item) const noexcept;
};

template <> struct std::hash<ostrakel::AtlasPins::Review> {
    std::size_t operator()(const ostrakel::AtlasPins::Review& review) const noexcept;
};
