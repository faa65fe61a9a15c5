// The time lines of a computed cave dive: route, decompression, holds, total and the time
// still needed from the target back to the surface.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel {
struct PlanResult;
} // namespace ostrakel

namespace ostrakel::Vizu {
struct Times;
struct VizuResult;
} // namespace ostrakel::Vizu

namespace ostrakel::VizuTimePresentation {

/// The seconds a cave dive's time lines show. The turn, the exit and the surface are moments,
/// rounded to the second as the schedule rounds its run times, and every stretch is the
/// difference of the moments that bound it: the parts add up to the whole dive exactly, and
/// none reads more than a second away from what it lasts.
struct ShownTimes {
    std::int64_t inSec = 0;
    std::int64_t outSec = 0;
    std::int64_t afterExitSec = 0; ///< from the exit to the surface
    std::int64_t totalSec = 0;
    std::int64_t insideStopSec = 0; ///< stops held inside the cave, part of the route

    std::int64_t routeSec() const { return inSec + outSec; }
    /// Every stop of the dive: those held inside the cave and what follows the exit.
    std::int64_t decoSec() const { return insideStopSec + afterExitSec; }
    /// From the target to the surface: the way out with its stops and what follows the exit.
    std::int64_t fromTargetSec() const { return outSec + afterExitSec; }
    bool operator==(const ShownTimes&) const = default;
};
/// Nothing when a figure is not finite or the moments do not follow one another.
std::optional<ShownTimes> shown(const Vizu::Times& times);

/// The time to surface of `shownTimes`: every stop of the dive (`decoSec`), or on a
/// through-trip what follows the exit.
std::int64_t toSurfaceSec(const ShownTimes& shownTimes, bool through);

/// A cave dive's schedule closing on its time line's figures: `toSurfaceSec` and the whole dive
/// of `shown`, in minutes; unchanged for times that do not add up.
void closeOnShownTimes(PlanResult& schedule, const Vizu::VizuResult& result);

/// Minutes from the target to the surface on a route that returns the same way: out plus
/// decompression, when the four figures are finite, not negative and add up to the total
/// (within 1e-6 of it, relative from a total of one minute up); nothing otherwise.
std::optional<double> remainingAfterTarget(double inMin, double outMin, double decoMin,
                                           double totalMin, bool isReturnRoute);
/// The same for a result: nothing when it or its plan failed, or when its cave plan does not
/// go out and back.
std::optional<double> remainingAfterTarget(const Vizu::VizuResult& result);

/// The remaining time as a chip (compact) or as a sentence.
std::string remainingLine(const Vizu::VizuResult& result, bool compact);
/// Whether the dive may be called one without stops: only when the holds line of `totals` holds
/// none, wherever the stops lie, so the headline and that line cannot disagree.
bool noStop(const Vizu::VizuResult& result);
/// The time to surface and the whole dive as the time lines write them, in minutes and seconds;
/// the schedule's own figures when the time line does not add up or the plan failed.
struct SurfaceClocks {
    std::string toSurface;
    std::string total;
};
SurfaceClocks surfaceClocks(const Vizu::VizuResult& result);
/// Of a plan its time at the target turns short (`VizuResult::heldPlan`): where it turns, the
/// run time and time to surface of the dive turned there, as the what-if table's As planned row
/// names them, and that the other times are those of the plan as written. None for any other
/// plan, or when the held plan's times do not add up.
std::optional<std::string> heldTimesLine(const Vizu::VizuResult& result);
/// Route time, decompression, holds, total and the remaining line, in that order, the times in
/// minutes and seconds; a held plan's `heldTimesLine` after them.
std::vector<std::string> totals(const Vizu::VizuResult& result, bool compact);

} // namespace ostrakel::VizuTimePresentation
