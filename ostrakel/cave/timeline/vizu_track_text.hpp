// The time track of a cave dive in words: cylinders now, alerts and the summary of the dive.
#pragma once

#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/model/plan_warning.hpp"

#include <optional>
#include <string>
#include <vector>

namespace ostrakel::VizuTrackText {

struct Line {
    std::string text;
    WarningSeverity sev = WarningSeverity::info;

    bool operator==(const Line&) const = default;
};

struct CylinderLine {
    std::string text;
    VizuTrack::Role role = VizuTrack::Role::other;
    bool left = false;      ///< the cylinder lies at a cave point
    bool breathing = false; ///< the cylinder is being breathed
    bool bad = false;       ///< below empty, or back gas below its reserve

    bool operator==(const CylinderLine&) const = default;
};

/// The pressure of one cylinder now, or its shortage below -0.5 bar.
std::string nowText(const VizuTrack::CylinderState& cylinder);
/// One line per enabled cylinder of a state.
std::vector<CylinderLine> cylinders(const VizuTrack& track, const VizuTrack::State& state);
Line alert(const VizuTrack& track, const VizuTrack::Alert& alert);
/// Why stage `stage` of the plan, carried the whole dive, is never breathed in the cave: its gas
/// cannot be breathed anywhere on the line (`VizuRoute::unbreathableOnLine`), so a bottom gas is
/// carried unused and a deco gas serves only the ascent after the exit; nothing otherwise.
std::optional<std::string> unbreathableUse(const PlanInput& input, std::size_t stage);
/// A stage the plan never drops, named with its use as calculated (breathed on the way in, out,
/// both, or carried unbreathed as a reserve); nothing for a stage with a drop point or out of
/// range.
std::optional<std::string> carriedStage(const VizuTrack& track, const VizuTrack::StageLine& stage);
/// A line per stage of the planned dive: its drop and pick-up, or `carriedStage` for one never
/// dropped.
std::vector<std::string> stageLines(const VizuTrack& track);
/// Back gas against its reserve, the red zone and its cause, and the stage order shift.
std::vector<Line> summary(const VizuTrack& track);
/// The back gas, in bar, that breathing the stages in the calculation's order costs over the
/// dive the diver makes (turned short of its target, the dive cut at its turn); nothing when it
/// costs none.
std::optional<double> orderShiftBar(const VizuTrack& track);
/// An imperial plan stops on the feet grid, its way out and the out-of-gas exit that fixes a
/// rock-bottom turn too, so its turn, red zone and deco are not quite the metric plan's: the
/// sentence said where they are shown, for a plan with stops or a rock-bottom turn. It names the
/// safety stop's depth and says when a stop lies off the 10 ft grid (inside the cave, or the
/// switch at the exit, where the line lies). Nothing in metric or for a failed result.
std::optional<std::string> feetGridNote(const Vizu::VizuResult& result);
/// The turn line every output of an out-and-back dive shows: where a team, scooter or current
/// limit turns the dive before the gas limits, the pressure of the cylinder breathed on
/// reaching it, else the turn record's pressures.
std::optional<std::string> turnLine(const PlanInput& input, const Vizu::VizuResult& result);
/// The cylinders and pressures that turn line names: those of the dive turned where its time at
/// the target turns it (`VizuResult::heldTurn`); those breathed on reaching a nearer team,
/// scooter or current limit, or on reaching a turn short of the target while a cylinder the turn
/// record does not hold is breathed; else the turn record's. Empty without a turn.
std::vector<Vizu::CylinderTurn> turnCylinders(const Vizu::VizuResult& result);
/// The run time, in minutes, at which the way in first reaches a team, scooter or current limit
/// (or the red zone) that turns the dive before the gas limits; nothing when the gas limits or
/// the target set the turn.
std::optional<double> nearerTurnMin(const Vizu::VizuResult& result);
/// The run time at which the pressures of `turnCylinders` are read when they are not the turn
/// record's: the turn of the dive its time at the target turns, else `nearerTurnMin`.
std::optional<double> namedTurnMin(const Vizu::VizuResult& result);
/// Where and when the way in reaches a team, scooter or current limit that turns the dive
/// before the gas limits, in the minute the turn pressures of `turnCylinders` are read at;
/// nothing when the gas limits or the target set the turn.
std::optional<std::string> limitTurnLine(const Vizu::VizuResult& result);
/// The turn as the turn card names it (the turn line, then the limit that sets it: a nearer
/// team, scooter or current limit, else the maximum penetration) when the dive turns short of
/// its target; empty when it turns at the target or has no turn.
std::vector<std::string> shortTurnLines(const PlanInput& input, const Vizu::VizuResult& result);
/// Where the dive turns, in metres along the line, when `shortTurnLines` names a turn short of
/// the target: the distance those lines name. Nothing otherwise.
std::optional<double> shortTurnM(const PlanInput& input, const Vizu::VizuResult& result);
/// The turn line a card keeps while its plan is calculated again: `turnLine` of a result made
/// for `input`; of a result made for an earlier state of the plan, that plan's own turn line,
/// marked as the last calculation's, until the new result comes. Nothing without a turn line.
std::optional<std::string> keptTurnLine(const PlanInput& input, const Vizu::VizuResult& result);

} // namespace ostrakel::VizuTrackText
