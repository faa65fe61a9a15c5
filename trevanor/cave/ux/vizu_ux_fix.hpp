// What the cave check and result screens say about a calculated dive: summary, slider, legend.
#pragma once

#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_track_text.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/guided/plan_summary.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trevanor::VizuUxFix {

/// The track's summary lines, the breathing-order line worded for the slider; empty for a
/// track without summary.
std::vector<ostrakel::VizuTrackText::Line> summary(const ostrakel::VizuTrack& track);
/// Time, distance and depth, the cylinders (an untouched extra cylinder left out), and the red
/// zone, joined by commas.
std::string sliderValue(const ostrakel::VizuTrack& track, const ostrakel::VizuTrack::State& state,
                        const ostrakel::VizuPlan& cave);
/// The first red interval (start and end minutes) and the stages dropped beyond the entry;
/// none when neither is there.
std::optional<std::string> legend(const ostrakel::VizuTrack& track,
                                  const std::vector<std::pair<double, double>>& reds,
                                  double totalMin);
/// The first danger warning of a red verdict, unless its headline already quotes it.
std::optional<std::string> dangerReason(const ostrakel::VizuVerdict::Verdict& verdict,
                                        const ostrakel::Vizu::VizuResult& result);

} // namespace trevanor::VizuUxFix

namespace trevanor::VizuUxWarning {

/// The display text of a planner warning code; a reserve shortfall ("Reserve(id,-12)") reads
/// as the gas missing, every other code as the guided planner words it. The code keeps whole
/// bar; the summary's gas line of the same cylinder, when given, gives the exact shortfall, so
/// the figure in psi is the one the gas lines and the chart name.
std::string text(std::string_view code, const ostrakel::PlanCodes::Names& names,
                 const std::vector<ostrakel::PlanCylinderGas>& gas = {});

} // namespace trevanor::VizuUxWarning
