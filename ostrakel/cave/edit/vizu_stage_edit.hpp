// Edits beside the line's points: stages and their drop points, the route kind, leg currents.
#pragma once

#include "ostrakel/caveplan/vizu_route_kind.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace ostrakel {

struct PlanInput;
struct VizuPoint;

namespace VizuEdit {

/// The direction of a leg's current: none, against the way in, against the way out.
enum class Current { none, againstIn, againstOut };
/// The strength of a current, weakest first.
enum class Strength { weak, medium, strong };

/// The time factor a strength stands for: 1.25, 1.5, 2.
double factor(Strength strength);

/// Marks the cylinder `cylinderId` (compared regardless of case) as a stage dropped at
/// `dropPointId`, keeping what its entry already held, or with `isStage` false removes every
/// entry of it. A new stage is breathed both ways unless it is an open-circuit deco gas; the
/// entry cache depth follows the drop point. Stages stay in order of drop distance (stable;
/// those without a drop point last).
PlanInput setStage(const PlanInput& input, std::string_view cylinderId, bool isStage,
                   const std::optional<std::string>& dropPointId);
/// Whether the cylinder at `cylinderIndex` may be offered as a stage: one already is; on a
/// rebreather a deco or bailout cylinder; on open circuit any but a diluent, the back cylinder
/// or a side of the sidemount pair.
bool canBeStage(const PlanInput& input, std::int64_t cylinderIndex);
/// The name a stage choice gives the cylinder at `cylinderIndex`: its gas and size, and when
/// another offered cylinder reads the same, its stage label ("S1 · EAN50 7 L") or, before it
/// is a stage, its place among the look-alikes ("EAN50 7 L (2)"). Empty outside the list.
std::string stageChoiceName(const PlanInput& input, std::int64_t cylinderIndex);
/// The route kind chosen; a traverse or circuit has no hold at the target. Unchanged with an
/// atlas route or when the kind is already the plan's.
PlanInput setRouteKind(const PlanInput& input, VizuRouteKind kind);

/// The current of the leg ending at `point`: the way in is tested first; the nearest strength
/// (ties to the weaker); `none` without a strength for factors up to 1.000000001.
std::pair<Current, std::optional<Strength>> currentOf(const VizuPoint& point);
/// `point` with the factors of that current and strength; every other field unchanged.
VizuPoint withCurrent(const VizuPoint& point, Current current, Strength strength);

} // namespace VizuEdit

template <> struct RawEnum<VizuEdit::Current> {
    static constexpr std::array cases{
        std::pair{VizuEdit::Current::none, std::string_view{"none"}},
        std::pair{VizuEdit::Current::againstIn, std::string_view{"againstIn"}},
        std::pair{VizuEdit::Current::againstOut, std::string_view{"againstOut"}},
    };
    static constexpr bool enumerable = true;
};

template <> struct RawEnum<VizuEdit::Strength> {
    static constexpr std::array cases{
        std::pair{VizuEdit::Strength::weak, std::string_view{"weak"}},
        std::pair{VizuEdit::Strength::medium, std::string_view{"medium"}},
        std::pair{VizuEdit::Strength::strong, std::string_view{"strong"}},
    };
    static constexpr bool enumerable = true;
};

} // namespace ostrakel
