// The answer of a cave calculation: point rows, the turn, stages, scenarios, times, warnings.
#pragma once

#include "ostrakel/caveplan/vizu_enums.hpp"
#include "ostrakel/caveplan/vizu_team.hpp"
#include "ostrakel/caveroute/vizu_ccr_turn.hpp"
#include "ostrakel/caveroute/vizu_itinerary_records.hpp"
#include "ostrakel/caveroute/vizu_max_result.hpp"
#include "ostrakel/caveroute/vizu_scenario.hpp"
#include "ostrakel/caveroute/vizu_through_info.hpp"
#include "ostrakel/caveroute/vizu_times.hpp"
#include "ostrakel/caveroute/vizu_turn_limit.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/model/plan_warning.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ostrakel {
struct VizuPlan;
}

/// Distances and depths in metres, times in minutes of run time, pressures in bar, gas in
/// surface litres. Point indexes count the cave plan's points, stage indexes its stages,
/// cylinder indexes the input's cylinders; -1 means none.
namespace ostrakel::Vizu {

class Run;

enum class EventKind { drop, pickup, turn };

/// Something that happens at a point: a stage dropped going in, picked up coming out, or the
/// turn (stage -1).
struct Event {
    EventKind kind = EventKind::turn;
    std::int64_t stage = -1;

    bool operator==(const Event&) const = default;
};

struct PointRow {
    std::int64_t index = 0;
    std::string name{};
    VizuPointKind kind = VizuPointKind::point;
    double distanceM = 0;
    double depthM = 0;
    double rtIn = 0;
    double rtOut = 0;
    std::vector<double> barIn{}; ///< one per cylinder of the input as entered
    std::vector<double> barOut{};
    std::vector<Event> events{};

    bool operator==(const PointRow&) const = default;
};

/// The turn of one back cylinder.
struct CylinderTurn {
    std::int64_t cylinderIndex = -1;
    double turnBar = 0;
    double actualBar = 0;
    double ruleBar = 0; ///< before the rock-bottom step, which may raise `turnBar` only

    /// `ruleBar` equal to `turnBar` unless given.
    static CylinderTurn make(std::int64_t cylinderIndex, double turnBar, double actualBar,
                             std::optional<double> ruleBar = std::nullopt);
    /// The turn pressure as shown: whole bar, rounded up after 1e-9 is taken off.
    double shownBar() const;

    bool operator==(const CylinderTurn&) const = default;
};

/// The turn of the back gas of an open-circuit plan.
struct TurnInfo {
    TurnRule rule = TurnRule::thirds;
    std::vector<CylinderTurn> cylinders{};
    double allowedL = 0;
    double usedL = 0;
    double maxPenetrationM = 0;
    double maxPenetrationRt = 0;
    bool beforeTarget = false;
    double extraM = 0;
    double extraMin = 0;
    TurnLimit limit = TurnLimit::rule;
    double ruleM = 0;
    double ruleRt = 0;
    std::optional<double> rockBottomM{};
    bool rockBottomChecked = false;

    /// The diver reaches the target but the time there uses more than the allowance.
    bool holdLimited() const { return !beforeTarget && usedL > allowedL + 1e-6; }

    bool operator==(const TurnInfo&) const = default;
};

struct StageInfo {
    std::int64_t stage = 0;
    std::int64_t cylinderIndex = -1;
    std::int64_t dropPoint = -1;
    double ruleBar = 0;
    double actualBar = 0;
    double dropRt = 0;
    double pickupRt = 0;
    double pairNeedL = 0;
    double pairLeftBar = 0;
    std::optional<double> carryToM{};

    /// Breathed below its rule pressure before the drop.
    bool overBreathed() const { return actualBar < ruleBar - 1e-9; }

    bool operator==(const StageInfo&) const = default;
};

struct MemberTurn {
    std::string memberId{};
    std::string name{};
    std::optional<double> turnBar{};
    std::vector<std::optional<double>> stageDropBars{};

    bool operator==(const MemberTurn&) const = default;
};

struct BailoutRange {
    RangeInfo single{};
    std::optional<RangeInfo> team{};
    std::optional<RangeInfo> hybrid{};

    /// The range of `mode`; `single` where that mode's range is absent.
    const RangeInfo& of(VizuBailoutMode mode) const;

    bool operator==(const BailoutRange&) const = default;
};

struct LostStage {
    std::int64_t stage = 0;
    std::optional<double> entryBar{};
    double margin = 0;
    std::optional<RangeInfo> range{};
    bool ok = false;

    bool operator==(const LostStage&) const = default;
};

/// The balance of a sidemount pair.
struct Sidemount {
    std::pair<std::int64_t, std::int64_t> cylinders{-1, -1};
    std::pair<double, double> turns{0, 0};
    std::vector<double> ladder{}; ///< the pressures at which the diver changes sides, at most 40
    bool coarse = false;

    bool operator==(const Sidemount&) const = default;
};

/// The answer of one cave calculation. A failed calculation has `error` set, that text as a
/// danger warning, no rows and zero times.
struct VizuResult {
    PlanResult plan;
    std::vector<PointRow> points{};
    std::optional<TurnInfo> turn{};
    std::vector<StageInfo> stages{};
    std::optional<std::vector<MemberTurn>> matching{};
    std::optional<std::vector<ScenarioRow>> outOfGas{};
    std::optional<std::vector<ScenarioRow>> bailout{};
    std::optional<BailoutRange> bailoutRange{};
    /// A rebreather plan's turn, set with its checks; `turn` stays the open circuit's.
    std::optional<CcrTurn> ccrTurn{};
    std::vector<LostStage> lostStages{};
    std::optional<Sidemount> sidemount{};
    Times times{};
    std::vector<PlanWarning> warnings{};
    PlanInput input; ///< the input of the main run; on failure the input given
    std::optional<std::string> error{};
    std::optional<VizuMax::Result> max{};
    bool checked = false;
    /// Of a checked out-and-back plan that its time at the target fails: the farthest turn
    /// that passes with that time held there, which every output names as the turn.
    std::optional<double> heldTurnM{};
    /// The turn of that plan turned at `heldTurnM`, its time at the target held there: the
    /// pressures and minute named beside that turn. Set only with `heldTurnM`.
    std::optional<TurnInfo> heldTurn{};
    /// That plan's own calculation, of which `heldTurn` is the turn: the figures of the dive as
    /// the diver makes it. Set only with `heldTurnM`.
    std::shared_ptr<const VizuResult> heldPlan{};
    std::vector<VizuItinerary::Row> itinerary{};
    std::optional<VizuItinerary::Check> stageCheck{};
    std::optional<VizuThrough::Info> through{};
    std::shared_ptr<const Run> mainRun{}; ///< kept for replaying the dive; never changed
    /// The dive the diver makes when `turn` comes short of the target: the line cut at the
    /// turn, turned on arrival. The gas the way out needs before the turn is judged on it, not
    /// on the way out of the dive to the target. Absent when the dive reaches its target.
    std::shared_ptr<const Run> turnRun{};
    std::optional<PlanInput> source{}; ///< the input asked for; absent on failure
    /// `std::hash` of the input the calculation was asked for, on every result, failures
    /// included, so that a result of an older input is never shown as the current one.
    std::size_t inputHash = 0;

    /// Whether this result was computed for `input` (the input as it was handed to the
    /// calculation, before any filling of assumed depths).
    bool isFor(const PlanInput& input) const;
};

/// The distance reached at run time `minutes` on the way in, and whether that lies beyond the
/// arrival at the last point.
std::pair<double, bool> distanceAt(const VizuPlan& cave, const VizuResult& result, double minutes);

} // namespace ostrakel::Vizu

namespace ostrakel {

template <> struct RawEnum<Vizu::EventKind> {
    static constexpr std::array cases{
        std::pair{Vizu::EventKind::drop, std::string_view{"drop"}},
        std::pair{Vizu::EventKind::pickup, std::string_view{"pickup"}},
        std::pair{Vizu::EventKind::turn, std::string_view{"turn"}},
    };
    static constexpr bool enumerable = false;
};

} // namespace ostrakel
