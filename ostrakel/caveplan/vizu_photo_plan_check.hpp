// What keeps a cave plan traced from a map photo from being calculated, and its gate text.
#pragma once

#include "ostrakel/caveplan/vizu_limits.hpp"
#include "ostrakel/caveplan/vizu_photo_plan.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

struct VizuPlan;

namespace VizuPhotoPlan {

/// The limits of values read from a photo.
inline constexpr double maxMPerPx = 100;
inline constexpr double maxDepthM = 300;
inline constexpr double maxDistanceM = vizuMaxDistanceM;

/// Kinds of problems, in the order they are reported for one draft.
enum class Blocker {
    NO_POINTS,
    NO_SCALE,
    BAD_SCALE,
    NO_DEPTH,
    BAD_DEPTH,
    DEPTH_UNCONFIRMED,
    BAD_DISTANCE,
    DISTANCE_UNCONFIRMED,
    POINT_NOT_IN_DRAFT,
    NO_DRAFT,
};

struct Problem {
    Blocker kind;
    std::optional<std::string> pointId{}; ///< the plan point concerned, when there is one

    bool operator==(const Problem&) const = default;
};

/// The problems of a draft in order: points, scale, each point's depth then distance, then each
/// plan point id (when given) that has no point draft.
std::vector<Problem> blockers(const Draft& draft,
                              std::optional<std::span<const std::string>> planPointIds = {});
bool canCalculate(const Draft& draft,
                  std::optional<std::span<const std::string>> planPointIds = {});
/// Nothing without a photo; `NO_DRAFT` for a photo without a draft; else `blockers`.
std::vector<Problem> gate(bool photoMade, const Draft* draft,
                          std::optional<std::span<const std::string>> planPointIds = {});

/// The plan's draft as it applies now: the plan's points in the plan's order, with every depth
/// or distance the diver has since changed by more than 0.05 m taken as a confirmed value of
/// the diver's own. Nothing for a plan without a draft.
std::optional<Draft> effective(const VizuPlan& plan);
/// The problems of the effective draft; a plan without points reports no `NO_POINTS`.
std::vector<Problem> planBlockers(const VizuPlan& plan);
/// The rendered text of the first problem of `planBlockers`, or nothing.
std::optional<std::string> gateText(const VizuPlan& plan);
/// The rendered text of one problem of `plan`, naming its point by number.
std::string problemText(const VizuPlan& plan, const Problem& problem);
/// What `problemText` is rendered from: a key of the table "vizu-photo-plan-text" and the
/// point's number (counted from 1) for the keys that name one.
struct ProblemKey {
    std::string_view key;
    std::optional<std::int64_t> point{};
};
ProblemKey problemKey(const VizuPlan& plan, const Problem& problem);
/// `problemKey` of the first problem of `planBlockers`, or nothing.
std::optional<ProblemKey> gateKey(const VizuPlan& plan);
/// Point drafts that still hold a depth or a distance read from the photo.
std::size_t photoCount(const Draft& draft);

} // namespace VizuPhotoPlan

template <> struct RawEnum<VizuPhotoPlan::Blocker> {
    using B = VizuPhotoPlan::Blocker;
    static constexpr std::array cases{
        std::pair{B::NO_POINTS, std::string_view{"NO_POINTS"}},
        std::pair{B::NO_SCALE, std::string_view{"NO_SCALE"}},
        std::pair{B::BAD_SCALE, std::string_view{"BAD_SCALE"}},
        std::pair{B::NO_DEPTH, std::string_view{"NO_DEPTH"}},
        std::pair{B::BAD_DEPTH, std::string_view{"BAD_DEPTH"}},
        std::pair{B::DEPTH_UNCONFIRMED, std::string_view{"DEPTH_UNCONFIRMED"}},
        std::pair{B::BAD_DISTANCE, std::string_view{"BAD_DISTANCE"}},
        std::pair{B::DISTANCE_UNCONFIRMED, std::string_view{"DISTANCE_UNCONFIRMED"}},
        std::pair{B::POINT_NOT_IN_DRAFT, std::string_view{"POINT_NOT_IN_DRAFT"}},
        std::pair{B::NO_DRAFT, std::string_view{"NO_DRAFT"}},
    };
    static constexpr bool enumerable = true;
};

} // namespace ostrakel
