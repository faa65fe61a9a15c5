// The diver's choices for a route planned over a surveyed network, and the namespace's distances.
#pragma once

#include "ostrakel/caveplan/vizu_enums.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace ostrakel {

/// Which primary cylinders every diver carries.
enum class VizuPrimaries { twinset, sidemount, keep };

template <> struct RawEnum<VizuPrimaries> {
    static constexpr std::array cases{
        std::pair{VizuPrimaries::twinset, std::string_view{"twinset"}},
        std::pair{VizuPrimaries::sidemount, std::string_view{"sidemount"}},
        std::pair{VizuPrimaries::keep, std::string_view{"keep"}},
    };
    static constexpr bool enumerable = true;
};

namespace VizuRoutePlans {

inline constexpr double MAX_JUMP_M = 30;
/// A primary reel from a placed entrance longer than this is put to the diver.
inline constexpr double PRIMARY_ASK_M = 60;
/// A tap farther than this from every line places no entrance.
inline constexpr double PRIMARY_MAX_M = 200;
/// A line arrow within this distance along the route counts as present.
inline constexpr double ARROW_NEAR_M = 10;

struct Options {
    double maxJumpM = MAX_JUMP_M; ///< longest proposed jump or gap, 1 to 200
    std::int64_t divers = 2;      ///< 1 to 8
    StageRule stageRule = StageRule::half;
    TurnRule turnRule = TurnRule::quarter;
    VizuPrimaries primaries = VizuPrimaries::twinset;
    double stageVolumeL = 11.1; ///< 1 to 30
    double stageFillBar = 207;  ///< 50 to 300
    bool proposeStages = true;
    std::vector<std::string> rejected{}; ///< link keys never proposed again, at most 200
    std::vector<std::string> accepted{}; ///< ids of accepted questions, at most 500
    double tolM = 5;                     ///< how far a tap may lie from a line, 0.1 to 500
    std::int64_t maxStagesPerDiver = 2;  ///< 1 to 6

    bool operator==(const Options&) const = default;
};

/// Every field within its closed range (a value that is not a number is outside).
bool valid(const Options& options);

/// All twelve keys in declared order.
nlohmann::ordered_json toJson(const Options& options);
/// Missing keys keep their defaults; a present key of the wrong kind, null or an unknown case
/// text throws `DecodingError`.
Options fromJson(const nlohmann::json& json, std::type_identity<Options>);

} // namespace VizuRoutePlans

} // namespace ostrakel

template <> struct std::hash<ostrakel::VizuRoutePlans::Options> {
    std::size_t operator()(const ostrakel::VizuRoutePlans::Options& options) const noexcept;
};
