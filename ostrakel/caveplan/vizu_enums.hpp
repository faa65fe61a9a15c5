// The small enumerations of the cave plan: point roles, turn and stage rules, zones, twinsets.
#pragma once

#include "ostrakel/util/raw_enum.hpp"

#include <optional>

namespace ostrakel {

/// Role of a point on the cave line.
enum class VizuPointKind { entry, point, restriction, sump, target };

/// Rule that sets the turn pressure. `fifth` is stored in a form older readers take for
/// `custom` 0.2 (see the cave plan's JSON form).
enum class TurnRule { thirds, quarter, sixth, halfPlus15, custom, fifth };

/// Rule that sets the drop pressure of a stage.
enum class StageRule { thirds, half, halfPlus7, custom };

/// A stretch of line that stages may not pass (`noPass`) or may not be dropped in (`noDrop`).
enum class StageZoneKind { noPass, noDrop };

/// Kind of the back-mounted twinset; offers no list of all cases.
enum class VizuTwinset { isolator, independent, unspecified };

template <> struct RawEnum<VizuPointKind> {
    static constexpr std::array cases{
        std::pair{VizuPointKind::entry, std::string_view{"entry"}},
        std::pair{VizuPointKind::point, std::string_view{"point"}},
        std::pair{VizuPointKind::restriction, std::string_view{"restriction"}},
        std::pair{VizuPointKind::sump, std::string_view{"sump"}},
        std::pair{VizuPointKind::target, std::string_view{"target"}},
    };
    static constexpr bool enumerable = true;
};

template <> struct RawEnum<TurnRule> {
    static constexpr std::array cases{
        std::pair{TurnRule::thirds, std::string_view{"thirds"}},
        std::pair{TurnRule::quarter, std::string_view{"quarter"}},
        std::pair{TurnRule::sixth, std::string_view{"sixth"}},
        std::pair{TurnRule::halfPlus15, std::string_view{"halfPlus15"}},
        std::pair{TurnRule::custom, std::string_view{"custom"}},
        std::pair{TurnRule::fifth, std::string_view{"fifth"}},
    };
    static constexpr bool enumerable = true;
};

template <> struct RawEnum<StageRule> {
    static constexpr std::array cases{
        std::pair{StageRule::thirds, std::string_view{"thirds"}},
        std::pair{StageRule::half, std::string_view{"half"}},
        std::pair{StageRule::halfPlus7, std::string_view{"halfPlus7"}},
        std::pair{StageRule::custom, std::string_view{"custom"}},
    };
    static constexpr bool enumerable = true;
};

/// What screens and notices know of the turn rules beyond their pressures.
namespace TurnRules {

/// The rules a diver may choose, in the order offered; the retired `halfPlus15` is not among
/// them, though a plan that holds it is read, computed and written like any other.
inline constexpr std::array<TurnRule, 5> offered = {
    TurnRule::thirds, TurnRule::quarter, TurnRule::fifth, TurnRule::sixth, TurnRule::custom};

constexpr bool retired(TurnRule rule) {
    return rule == TurnRule::halfPlus15;
}

/// Key of the notice for a plan that still holds the retired rule ("vizu-extra-text").
inline constexpr std::string_view retiredNoticeKey = "TURN_HALF15_RETIRED";

/// The largest custom share that is not soft: one third.
inline constexpr double maxCustomShare = 1.0 / 3.0;

/// Key of the notice for a soft custom share ("vizu-extra-text"; {0}: the whole percentage).
inline constexpr std::string_view softNoticeKey = "TURN_CUSTOM_SOFT";

/// A custom share above one third by more than 1e-9 uses more gas on the way in than the
/// third rule allows.
constexpr bool softShare(std::optional<double> share) {
    return share.has_value() && *share > maxCustomShare + 1e-9;
}

} // namespace TurnRules

template <> struct RawEnum<StageZoneKind> {
    static constexpr std::array cases{
        std::pair{StageZoneKind::noPass, std::string_view{"noPass"}},
        std::pair{StageZoneKind::noDrop, std::string_view{"noDrop"}},
    };
    static constexpr bool enumerable = true;
};

template <> struct RawEnum<VizuTwinset> {
    static constexpr std::array cases{
        std::pair{VizuTwinset::isolator, std::string_view{"isolator"}},
        std::pair{VizuTwinset::independent, std::string_view{"independent"}},
        std::pair{VizuTwinset::unspecified, std::string_view{"unspecified"}},
    };
    static constexpr bool enumerable = false;
};

} // namespace ostrakel
