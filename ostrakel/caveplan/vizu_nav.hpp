// The navigation record: how a planned route runs through a surveyed cave.
#pragma once

#include "ostrakel/caveplan/vizu_profile_kinds.hpp"
#include "ostrakel/caveplan/vizu_provenance.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace ostrakel {

/// What happens at a station of the route.
enum class VizuNavJumpKind { jump, gap, tee, junction };

template <> struct RawEnum<VizuNavJumpKind> {
    static constexpr std::array cases{
        std::pair{VizuNavJumpKind::jump, std::string_view{"jump"}},
        std::pair{VizuNavJumpKind::gap, std::string_view{"gap"}},
        std::pair{VizuNavJumpKind::tee, std::string_view{"tee"}},
        std::pair{VizuNavJumpKind::junction, std::string_view{"junction"}},
    };
    static constexpr bool enumerable = true;
};

/// A stretch of the route along one survey line.
struct VizuNavRun {
    std::string line{};
    VizuLegKind kind = VizuLegKind::line;
    std::string fromName{};
    std::string toName{};
    double startM = 0;
    double endM = 0;
    double fromDepthM = 0;
    double toDepthM = 0;
    std::vector<VizuFeatureKind> features{}; ///< distinct, in order of first appearance

    bool operator==(const VizuNavRun&) const = default;
};

/// A line change, jump or gap leg, or junction at a station.
struct VizuNavJump {
    VizuNavJumpKind kind = VizuNavJumpKind::jump;
    std::string atName{};
    double atM = 0;
    double depthM = 0;
    std::string fromLine{};
    std::string toLine{};
    std::optional<VizuSide> side{};
    std::optional<double> lengthM{};

    bool operator==(const VizuNavJump&) const = default;
};

/// One point of the sampled plan-view track.
struct VizuNavXY {
    double distanceM = 0; ///< required
    double x = 0;         ///< required: east of the route's first station
    double y = 0;         ///< required: north of the route's first station
    double depthM = 0;

    bool operator==(const VizuNavXY&) const = default;
};

struct VizuNav {
    std::string profileId{}; ///< the surveyed cave the route was planned on
    std::optional<std::string> siteId{};
    std::string vizuName{};
    std::string entranceId{};
    std::string targetId{};
    std::vector<std::string> via{};
    std::vector<VizuNavRun> runs{};
    std::vector<VizuNavJump> jumps{};
    double lengthM = 0;
    std::vector<VizuNavXY> path{};
    bool noGuideline = false;
    bool primaryReel = false;
    std::optional<VizuProvenance> provenance{};

    bool operator==(const VizuNav&) const = default;
};

/// Runs and jumps read every key tolerantly (an unknown kind gives the default kind, an unknown
/// side none). A track point needs "distanceM", "x" and "y" (`DecodingError`).
nlohmann::ordered_json toJson(const VizuNavRun& run);
VizuNavRun fromJson(const nlohmann::json& json, std::type_identity<VizuNavRun>);
nlohmann::ordered_json toJson(const VizuNavJump& jump);
VizuNavJump fromJson(const nlohmann::json& json, std::type_identity<VizuNavJump>);
nlohmann::ordered_json toJson(const VizuNavXY& point);
VizuNavXY fromJson(const nlohmann::json& json, std::type_identity<VizuNavXY>);

/// Every key is read tolerantly and every list as a whole (one unreadable element empties that
/// list only), except "provenance": present and unreadable, it fails the record.
nlohmann::ordered_json toJson(const VizuNav& nav);
VizuNav fromJson(const nlohmann::json& json, std::type_identity<VizuNav>);

} // namespace ostrakel
