// No-stop limit tables, repetitive dives and the surface interval before the next dive.
#pragma once

#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/model/plan_settings.hpp"
#include "ostrakel/model/previous_dive.hpp"
#include "ostrakel/physics/gas.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

/// Pure functions of their arguments. They poll the calling thread's calculation token
/// (`CancellationToken::current()`) between no-stop computations.
namespace ostrakel::Repetitive {

/// The default depth rows of the no-stop table, m.
inline constexpr std::array<double, 11> tableDepths{9, 12, 15, 18, 21, 24, 27, 30, 33, 36, 40};
/// The default nitrox columns, oxygen percent.
inline constexpr std::array<std::int64_t, 5> tableGases{21, 28, 32, 36, 40};
/// Longest surface interval searched (one day), minutes.
inline constexpr std::int64_t maxIntervalMin = 1440;
/// Resolution of the surface-interval search, minutes.
inline constexpr std::int64_t intervalStepMin = 5;

/// No-stop limits by depth and nitrox mix. A cell whose gas exceeds ppO2 1.4 at the depth has no
/// entry anywhere; a cell whose limit could not be computed (the plan check refused the
/// settings, environment, previous dive, depth or mix) is listed in `failed`, never shown as
/// 0 minutes.
struct NdlTable {
    struct Cell {
        double depthM = 0;
        std::int64_t o2Percent = 0;

        friend bool operator==(const Cell&, const Cell&) = default;
    };

    /// `tableKey(depth, o2)` → whole minutes.
    std::map<std::string, std::int64_t, std::less<>> minutes;
    std::vector<Cell> failed; ///< in table order
    /// False when the calculation was cancelled: `minutes` and `failed` then hold only the cells
    /// before the first one left out, in table order.
    bool complete = true;

    friend bool operator==(const NdlTable&, const NdlTable&) = default;
};

/// The table key of a cell: the depth truncated toward zero, "-", the oxygen percentage
/// ("30-32"). Nothing for a depth that is not a finite number.
std::optional<std::string> tableKey(double depthM, std::int64_t o2Percent);

/// The previous dive a repetitive dive starts from: `result`'s end tissues, CNS and OTU and the
/// surface interval (negative or not a number reads as 0). Nothing for a failed plan: its
/// tissues are placeholders, and a repetitive dive must never start from them as if clean.
std::optional<PreviousDive> carryOver(const PlanResult& result, double intervalMin);

/// The no-stop limit of every (depth, oxygen percentage) pair, depths outermost, the rows
/// computed in parallel on a small pool when that pays. Depths in metres.
NdlTable ndlTable(const PlanSettings& settings, const DiveEnvironment& env,
                  const std::optional<PreviousDive>& previous, std::span<const double> depths,
                  std::span<const std::int64_t> gases);

/// The shortest surface interval, a multiple of `intervalStepMin`, after which a dive of
/// `durationMin` at `depthM` on `gas` fits within its no-stop limit: 0 when it already fits or
/// is empty. Nothing when a day's interval is not enough, when the search was cancelled, when
/// `after` is a failed plan or when no limit can be computed for the dive. Assumes the limit
/// never shrinks as the interval grows.
std::optional<std::int64_t> minimumSurfaceInterval(const PlanResult& after, double depthM,
                                                   double durationMin, const Gas& gas,
                                                   const PlanSettings& settings,
                                                   const DiveEnvironment& env);

/// The entry at `index` is more than 0.01 m deeper than the one before it (false for index 0
/// and for an index outside the list).
bool isDeeperThanPrevious(std::span<const double> depths, std::int64_t index);

} // namespace ostrakel::Repetitive
