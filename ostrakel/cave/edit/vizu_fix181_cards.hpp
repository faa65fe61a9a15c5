// The environment, proposed-parameter and calculation-facts cards of the cave plan form.
#pragma once

#include "ostrakel/caveplan/vizu_env_answer.hpp"
#include "ostrakel/caveplan/vizu_water.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ostrakel {

class DecoModel;
struct PlanDefaults;
struct PlanInput;

/// Readers give no value (or an empty list) for a plan input without a cave plan. Edits
/// change only the fields they name and never recompile the cave line: water and altitude
/// reach the planner through the environment. The diver's answers travel with the plan in
/// `VizuPlan::envAnswer`.
namespace VizuFix181Cards {

/// The altitudes a diver may give, metres.
inline constexpr std::pair<double, double> altitudeRange{-500.0, 6000.0};

/// The content of the environment card.
struct EnvState {
    VizuEnvAnswer answer{};
    double density = 0; ///< kg/L in use
    double altitudeM = 0;
    std::string sourceKey; ///< "SRC_PROFILE" or "SRC_DEFAULT", for the caller to render

    bool operator==(const EnvState&) const = default;
};

/// The content of the calculation facts card.
struct GearFacts {
    std::optional<std::string> rmv{}; ///< open circuit only
    std::string model;
    std::optional<std::string> modelProfile{}; ///< the profile's model when it differs
    std::optional<std::string> setpoints{};    ///< rebreather only
    std::optional<std::string> o2{};           ///< rebreather only
    std::optional<std::string> decoProposed{};

    bool operator==(const GearFacts&) const = default;
};

/// kg/L: 1.00 fresh, 1.03 salt and halocline.
double density(VizuWater water);

std::optional<EnvState> envState(const PlanInput& input, const PlanDefaults& defaults);
/// The water's density stated in the environment, and the water answered; the environment
/// counts as stated once the altitude was answered too.
PlanInput setWater(const PlanInput& input, VizuWater water);
/// The altitude set and answered; absent outside `altitudeRange` or for a value that is not
/// finite.
std::optional<PlanInput> setAltitude(const PlanInput& input, double metres);
/// The altitude answered as it stands.
PlanInput acceptAltitude(const PlanInput& input);
/// The proposed parameters accepted: their card goes.
PlanInput acceptParams(const PlanInput& input);

/// The plan still breathes the typical rates (20 and 15 L/min, the profile's too) and the
/// parameters were not accepted.
bool rmvTypical(const PlanInput& input, const PlanDefaults& defaults);
/// The lines of the proposed parameters card; empty once they were accepted.
std::vector<std::string> proposedLines(const PlanInput& input);
/// "ZHL-16C GF 30/70" or "VPM-B +2".
std::string modelLine(const DecoModel& model);
/// Bühlmann with the profile's gradient factors.
DecoModel profileModel(const PlanDefaults& defaults);
/// The input with the profile's model.
PlanInput takeProfileModel(const PlanInput& input, const PlanDefaults& defaults);
std::optional<GearFacts> gearFacts(const PlanInput& input, const PlanDefaults& defaults);

} // namespace VizuFix181Cards

} // namespace ostrakel
