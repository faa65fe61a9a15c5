// The extended-limits analysis of a calculated out-and-back cave plan: legs and currents,
// scooters and their batteries, rebreather bailout plans and scrubber, the dive team by phase.
#pragma once

#include "ostrakel/cave/engine/vizu_engine_hooks.hpp"
#include "ostrakel/caveplan/vizu_team.hpp"
#include "ostrakel/caveroute/vizu_max_result.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/model/plan_warning.hpp"
#include "ostrakel/model/team_member.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

struct PlanInput;
struct VizuPlan;

namespace Vizu {
class Run;
}

/// Nothing here fails: findings come back as warnings and row flags, a failed scenario run as
/// its row's error text. `prepared` is the engine's prepared input; its cave plan is present.
namespace VizuMax {

/// The whole analysis; `team` is the dive team the engine calculated with, `bailoutRows` the
/// rows its rebreather checks made per mode (absent when they did not run).
Result analyze(const PlanInput& input, const PlanInput& prepared, const Vizu::VizuResult& result,
               const Vizu::Run& run, const std::optional<std::vector<TeamMember>>& team,
               bool checks, const std::optional<Vizu::RowsByMode>& bailoutRows);

/// `hooks` with the analysis attached to every out-and-back calculation.
Vizu::EngineHooks withAnalysis(Vizu::EngineHooks hooks = {});

// Legs and currents.

/// One row per leg in line order; empty for a line of fewer than two points.
std::vector<LegRow> legs(const PlanInput& prepared, const VizuPlan& cave, const Vizu::Run& run);
/// Appends the upstream, downstream and leg-speed notes.
void currentNotes(const VizuPlan& cave, const std::vector<LegRow>& legs,
                  std::vector<PlanWarning>& warnings);
/// The turn distance the currents force on the back gas when it is more than 1 m short of the
/// engine's turn (with a warning); absent otherwise and for the half-plus-15 rule.
std::optional<double> currentTurn(const PlanInput& prepared, const VizuPlan& cave,
                                  const Vizu::Run& run, const Vizu::VizuResult& result,
                                  std::vector<PlanWarning>& warnings);
/// Run time at which `distanceM` is passed going in; beyond the target, the arrival there.
double timeIn(const Vizu::Run& run, const VizuPlan& cave, double distanceM);
/// Run time at which `distanceM` is passed coming out; short of the entrance, the exit.
double timeOut(const Vizu::Run& run, const VizuPlan& cave, double distanceM);
/// Open-circuit litres breathed between two run times.
double ocLitres(const Vizu::Run& run, double from, double to);

// Scooters.

DpvInfo dpv(const PlanInput& input, const PlanInput& prepared, const VizuPlan& cave,
            const Vizu::Run& run, bool checks, std::vector<PlanWarning>& warnings);
/// The exit rule of a scooter dive that turns `turnM` from the entry: twice the gas of the way
/// out from there (swum, without a spare scooter) against the gas left on reaching it. Sets
/// `info.ruleNeedL` and `ruleHaveL`; the warning when the gas falls short. Nothing for a
/// rebreather or a way out that cannot be planned.
std::optional<PlanWarning> dpvExitRule(const PlanInput& prepared, const VizuPlan& cave,
                                       const Vizu::Run& run, double turnM, DpvInfo& info);
/// One failure scenario at `point` (inbound: the dive turns at `distanceM`).
DpvRow dpvRow(const PlanInput& input, const PlanInput& prepared, const VizuPlan& cave,
              std::int64_t point, bool inbound, double distanceM);
/// Scooter minutes from the entrance to `distanceM`; 0 without scooter settings.
double dpvMinutesIn(const PlanInput& prepared, const VizuPlan& cave, double distanceM);
/// Scooter minutes from point `from` (absent: the target) back to the entrance, with the legs
/// after a failure towed or swum; `onlyFail` counts those legs alone.
double dpvMinutesOut(const PlanInput& prepared, const VizuPlan& cave,
                     std::optional<std::int64_t> from, std::optional<VizuRoute::DpvFail> fail,
                     bool onlyFail);
/// Without repeats, first occurrences in order.
std::vector<std::int64_t> ordered(const std::vector<std::int64_t>& indices);

// The dive team.

/// The diver as a team member: identity, name, breathing rate and cylinders.
TeamMember member(const VizuDiver& diver);
/// The diver's own mode, else the plan's, is the rebreather.
bool isCCR(const VizuDiver& diver, const PlanInput& input);

/// Phases and turn of a team of two or more divers.
TeamInfo teamInfo(const PlanInput& input, const PlanInput& prepared, const VizuPlan& cave,
                  const Vizu::Run& run, const Vizu::VizuResult& result,
                  const std::vector<VizuDiver>& team, bool checks,
                  std::vector<PlanWarning>& warnings);
std::string phaseName(TeamPhase phase);
/// The farthest distance of the line at which `used` stays within `limit`, to 0.05 m.
double farthest(const VizuPlan& cave, double limit, const std::function<double(double)>& used);

/// Where along the route a scenario row lies.
std::string where_(const VizuPlan& plan, std::int64_t point, bool inbound);
std::string modeName(VizuBailoutMode mode);
std::string scrubberSourceName(ScrubberSource source);

} // namespace VizuMax

} // namespace ostrakel
