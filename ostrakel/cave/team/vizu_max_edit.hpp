// Edits of the dive team, scooter, bailout mode, scrubber, leg and slate settings of a cave plan.
#pragma once

#include "ostrakel/caveplan/vizu_team.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

struct PlanInput;

/// Every edit returns the recompiled input with the changed cave plan; an input without a cave
/// plan comes back unchanged. A team holds at most `VizuDiver::max` divers: an empty list is
/// stored as no team, a longer one is cut.
namespace VizuMaxEdit {

/// The planning diver from the plan's own settings and cylinders: a new id, the name cut to 40
/// characters, the breathing rate held within 5 to 60 L/min, at most 8 cylinders.
VizuDiver selfDiver(const PlanInput& input, const std::string& name);

PlanInput setTeam(const PlanInput& input, const std::optional<std::vector<VizuDiver>>& team);
/// Appends the planning diver named by the first free letter A to D; unchanged when full.
PlanInput addDiver(const PlanInput& input);
PlanInput removeDiver(const PlanInput& input, const std::string& id);
/// On keeps present settings or sets the defaults; off discards them.
PlanInput setDpv(const PlanInput& input, bool on);
PlanInput setBailoutMode(const PlanInput& input, VizuBailoutMode mode);
/// An absent argument keeps its current value (defaults a5 and emergency on).
PlanInput setSlate(const PlanInput& input, std::optional<VizuSlateFormat> format,
                   std::optional<bool> emergency);
/// Speed and scooter use of the leg that ends at point `leg`; the entry point and indexes off
/// the line change nothing.
PlanInput setLeg(const PlanInput& input, std::int64_t leg, std::optional<double> speedMpm,
                 std::optional<bool> dpv);
/// Minutes held within 10 to 1000; a value that is not a number becomes 10.
PlanInput setScrubber(const PlanInput& input, double minutes);

} // namespace VizuMaxEdit

} // namespace ostrakel
