// What to do with an open cave plan that is not saved: keep it as a draft, and why it is not
// saved.
#pragma once

#include "trevanor/state/said.hpp"

#include "ostrakel/model/plan_input.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trevanor::VizuUxDrafts {

/// A name the diver chose: not blank, and not the default name of a new plan or of a new cave
/// plan in any of the languages (either followed by a number).
bool namedByDiver(std::string_view name);
/// `name` when the diver chose it or no name of `taken` is the same word; else the planner's
/// name it is made of (a new plan's default name, or a sample's), numbered apart from every
/// taken name ("New plan" beside a saved "New plan" becomes "New plan 2", "Tx 45 m" beside a
/// saved "Tx 45 m" "Tx 45 m 2"). A blank name stays blank.
std::string namedApart(std::string_view name, const std::vector<std::string>& taken);
/// The cave plan carries work of the diver's own: a route, stages, jumps, more than three
/// points, points of unknown depth on a drawn line, or a chosen name.
bool hasWork(const ostrakel::PlanInput& input);
/// No saved plan equals the draft (atlas routes sealed, save times ignored).
bool unsaved(const ostrakel::PlanInput& draft, const std::vector<ostrakel::PlanInput>& saved);
bool worthKeeping(const ostrakel::PlanInput& draft, const std::vector<ostrakel::PlanInput>& saved);
/// The message that a cave plan that cannot be stored was set aside as a draft, kept so that it
/// reads in the language and units it is shown in.
std::optional<Said> notSavedMessage(const ostrakel::PlanInput& input);
/// The plain reason why a cave plan cannot be stored, kept the same way.
std::optional<Said> notSavedPlain(const ostrakel::PlanInput& input);
/// An error text that reports a missing gate depth by point number, reworded to name the point;
/// any other text, or an input without a cave plan, comes back unchanged.
std::string errorWords(const ostrakel::PlanInput& input, const std::string& error);
/// The error as the result and check screens show it: a missing point depth or an empty line
/// as it is, anything else behind the calculation-error lead-in.
std::string routeError(const ostrakel::PlanInput& input, const std::string& error);
/// Ask one depth for the whole cave: a drawn line with more than one point of unknown depth.
bool asksWholeVizuDepth(const ostrakel::VizuPlan& cave);
/// The error as the path step shows it: the one missing point depth asked for by name, else
/// `routeError`.
std::string pathError(const ostrakel::PlanInput& input, const std::string& error);

} // namespace trevanor::VizuUxDrafts
