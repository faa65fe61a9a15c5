// The name of a sample plan as its depth changes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ostrakel {

struct PlanInput;

/// The depth a sample's name states: the plan's deepest level. A cave plan's first level is its
/// entry, which names no dive. None without a level of known depth (a cave line not drawn yet).
std::optional<double> sampleNameDepthM(const PlanInput& plan);

/// The depth, in metres, a sample's name states in either unit system ("Tx 148 ft" states
/// 45.11 m); none for any other name.
std::optional<double> sampleNameStatedDepthM(std::string_view name);

/// The name after the plan's depth went from `fromM` to `toM`, when `name` is a sample's name
/// stating `fromM` in either unit system ("Tx 45 m" becomes "Tx 60 m", its unit label kept);
/// none for any other name, which is the diver's own and never changed.
std::optional<std::string> sampleNameAtDepth(std::string_view name, double fromM, double toM);

/// A sample plan's name as the diver reads it: the depth in the units of the moment and the unit
/// word of the language ("Tx 45 м"); none for any other name.
std::optional<std::string> shownSampleName(const PlanInput& plan);

} // namespace ostrakel
