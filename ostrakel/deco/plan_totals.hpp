// The four total lines of a computed plan and the times they are made of.
#pragma once

#include <string>
#include <vector>

namespace ostrakel {

struct PlanInput;
struct PlanResult;

namespace PlanFormatter {

/// Bottom time with descent, decompression, stops and run time.
std::vector<std::string> totals(const PlanResult& result);
/// Run time less decompression time: the bottom time, from leaving the surface until the
/// ascent starts, descents included. Every output that names a plan's bottom time names this.
double bottomTimeMinutes(const PlanResult& result);
/// The same bottom time before the plan is run: its levels' minutes, descents included, taken
/// up to the whole minute the ascent starts on. 0 without levels or for minutes that are not
/// finite.
double bottomTimeMinutes(const PlanInput& plan);
/// The levels' minutes as they are, not taken up: 0 where `bottomTimeMinutes` is 0.
double levelMinutes(const PlanInput& plan);
/// The minutes the first level is held once its depth is reached: its minutes less the descent
/// from the surface at the plan's rate. The no-stop limit counts these. 0 without levels, for
/// minutes or rates that are not finite, and never below 0.
double minutesAtDepth(const PlanInput& plan);
/// The deco figure of the slate and the notes: the time from the bottom to the surface of a plan
/// with stops; 0 without, whose ascent is no decompression.
double decoMinutes(const PlanResult& result);
/// The open-water descents of the schedule as its table shows them; descents inside the cave do
/// not count.
double descentMinutes(const PlanResult& result);

} // namespace PlanFormatter

} // namespace ostrakel
