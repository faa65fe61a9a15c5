// One-line value texts of the guided planner's steps, and the depth, volume, pressure and dive
// date formats of its screens, in the current language and unit system.
#pragma once

#include "ostrakel/guided/mode_tree.hpp"
#include "ostrakel/guided/prov_enums.hpp"

#include <string>
#include <string_view>

namespace ostrakel {

class DuzeduridViewModel;

namespace NodeValue {

/// Metric arguments; converted for display in the imperial system.
std::string depth(double metres);
std::string volume(double litres);
std::string pressure(double bar);
/// "today", "tomorrow", or the stored year-month-day text unchanged.
std::string date(std::string_view answer);
/// The gas step was left without a choice: the mapping plans with the planner's proposal.
bool proposes(const ModeTree& tree);
/// The value of a step as the step tree shows it. The gas step left without a choice names the
/// proposal the cached run of the plan took, or says the planner proposes one.
std::string text(const ModeTree& tree, ProvNode node, const DuzeduridViewModel& vm);
/// The gas step left to the calculated sets holds a pick whose plan fails its check, judged
/// by the same card its value names; false for another branch or before anything judges it.
bool pickFails(const ModeTree& tree, const DuzeduridViewModel& vm);

} // namespace NodeValue

} // namespace ostrakel
