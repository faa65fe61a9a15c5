// The itinerary of an open-circuit cave dive and its gas-loss checks, with their texts.
#pragma once

#include "ostrakel/caveroute/vizu_itinerary_records.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ostrakel {

struct Gas;
struct PlanInput;
struct VizuPlan;

/// Pure functions over a calculated cave dive; texts in the current language and unit system.
namespace VizuItinerary {

using Pair = std::optional<std::pair<std::int64_t, std::int64_t>>;

/// Oxygen partial pressure allowed above a limit, bar.
inline constexpr double ppO2Tolerance = 0.05;

/// Two gases are the same mix when both fractions agree to a millionth.
std::array<std::int64_t, 2> mixKey(const Gas& gas);
/// A danger found on the way out of a run: an unsafe oxygen partial pressure after the turn,
/// else the first danger warning of the run that is not a reserve warning of its cylinders;
/// kept by catalogue id and figures.
std::optional<WarningArg> wayOutHazard(const Vizu::Run& run, const PlanInput& input);
/// The first open-circuit step after `t` breathed outside 0.18 bar to the plan's oxygen limit.
std::optional<WarningArg> unsafeSegment(const Vizu::Run& run, double t, const PlanInput& input);
/// Sets a row's hazard: its text as it reads now and its kept form.
template <class Row> void setHazard(Row& row, std::optional<WarningArg> hazard) {
    row.hazard = hazard ? std::optional<std::string>(hazard->shownText()) : std::nullopt;
    row.hazardArg = std::move(hazard);
}
/// The sidemount side name of a pair cylinder, else the cylinder's label.
std::string label(const PlanInput& input, const VizuPlan& cave, std::int64_t cylinder);
WarningArg labelArg(const PlanInput& input, const VizuPlan& cave, std::int64_t cylinder);
/// A cylinder's pressure figure, or its shortfall sentence below -0.5 bar.
std::string barC(double bar, const PlanInput& input, std::int64_t cylinder);
WarningArg barCArg(double bar, const PlanInput& input, std::int64_t cylinder);
/// `barC` of a pressure the diver turns at: taken up, as the turn line names it.
std::string turnBarC(double bar, const PlanInput& input, std::int64_t cylinder);

/// The gas-loss checks of a calculated open-circuit dive (inbound share, back gas lost at every
/// point, each decompression gas lost, stage issues and floors). Makes planner runs.
Check check(const PlanInput& input, const PlanInput& prepared, const VizuPlan& cave,
            const Vizu::Run& run, const std::vector<Vizu::PointRow>& points);
std::optional<PrimaryLoss> worstPrimary(const std::vector<PrimaryLoss>& rows);
bool depositTooDeep(double ppO2, double limit);
bool belowFloor(double bar, double floorBar);

/// Judges a run made without one decompression gas: back gas at the exit, cylinders run dry,
/// the ascent's mixes at the depths where they are needed.
DecoLoss evaluate(const PlanInput& input, const PlanInput& prepared, const VizuPlan& cave,
                  const Vizu::Run& run, std::int64_t cylinder, Pair pair, std::int64_t back,
                  double floorBar, std::int64_t last, double normalRuntime, std::int64_t stage);
/// The cylinders the diver may still use on the ascent after the cave, in index order.
std::vector<std::int64_t> ascentPool(const PlanInput& input, const VizuPlan& cave,
                                     std::int64_t lost, Pair pair);
/// The gas is breathable somewhere between `depthM` and the surface.
bool usableOnAscent(const Gas& gas, double depthM, const PlanInput& input);
bool decoOk(std::optional<double> backAtExit, double floorBar, std::int64_t shortCylinder,
            bool ascentOk);

/// The itinerary of the plan as written: the inbound rows, the turn row at the target, the
/// outbound rows back to the entry and the surface row; empty without a cave plan, for a failed
/// result or one without point rows. A turn short of the target fails the plan and cuts nothing.
std::vector<Row> rows(const PlanInput& input, const Vizu::VizuResult& result);
/// The cylinders the itinerary may list as carried, in index order: the enabled ones that are
/// not diluents, and the back cylinder `back` even when disabled.
std::vector<std::int64_t> candidates(const PlanInput& input, std::int64_t back);
/// Cylinder `cylinder`'s pressure at the surface: its start less the planner's gas use, both
/// sidemount sides booked on the first of the pair.
double surfaceBar(const PlanInput& input, const Vizu::VizuResult& result, Pair pair,
                  std::int64_t cylinder);
/// The cylinders breathed after `t` (consecutive repeats collapsed); empty on a rebreather.
std::vector<std::int64_t> ascentAfter(const PlanInput& input, const VizuPlan& cave,
                                      const Vizu::VizuResult& result, double t);

/// The warning lines of a check.
std::vector<PlanWarning> lines(const PlanInput& input, const std::optional<Check>& check);
/// Why a lost-gas scenario fails.
std::string reason(const PlanInput& input, const VizuPlan& cave, const DecoLoss& loss);
WarningArg reasonArg(const PlanInput& input, const VizuPlan& cave, const DecoLoss& loss);
/// The assumption line under the checks.
std::string assumption(const PlanInput& input, const std::optional<Check>& check);
/// The itinerary table's column titles and six cells per row.
std::vector<std::string> header();
std::vector<std::vector<std::string>> cells(const PlanInput& input, const std::vector<Row>& rows);
/// The entry-cache label of the stage on `cylinder`, if any.
std::optional<std::string> cacheLabel(const PlanInput& input, const VizuPlan& cave,
                                      std::int64_t cylinder);

} // namespace VizuItinerary

} // namespace ostrakel
