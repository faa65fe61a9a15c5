// The records the first-run questionnaire seeds (certification cards, an equipment kit, gases
// and breathing rates) and the short cylinder labels of the guided planner.
#pragma once

#include "ostrakel/cert/diver_certification.hpp"
#include "ostrakel/guided/onboarding_answers.hpp"
#include "ostrakel/guided/prov_enums.hpp"
#include "ostrakel/model/equipment_kit.hpp"
#include "ostrakel/physics/cylinder.hpp"
#include "ostrakel/physics/gas.hpp"
#include "ostrakel/util/date.hpp"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel {

class DiveEnvironment;
struct ModeTree;
struct PlanInput;
struct PlanSettings;

namespace OnboardingSeed {

inline constexpr std::array<std::pair<std::string_view, std::string_view>, 6> levelOf{{
    {"aow", "aow"},
    {"nx", "nitrox"},
    {"deco", "decoProc"},
    {"tx", "trimixNormoxic"},
    {"ccr", "ccrAir"},
    {"vizu", "introVizu"},
}};
inline constexpr std::int64_t maxStages = 6;

/// "aow" is "ow" unless the open-water level is "aow"; nothing for an item not in the table.
std::optional<std::string> levelKey(std::string_view item, const OnboardingAnswers& answers);
/// One card per table row whose item was picked, in table order.
std::vector<DiverCertification>
certifications(const OnboardingAnswers& answers,
               const std::function<std::string(std::string_view)>& levelName,
               std::string_view notes, Date now);
/// Trimix 21/35 with "tx", nitrox 32 with "nx" or "deco", else air.
Gas bottomGas(const OnboardingAnswers& answers);
/// The trained gas for an open-circuit dive to `depthM`: no helium while the planner's bottom
/// mix needs none (air, or the richest nitrox within the bottom ppO2 with nitrox or trimix
/// training); with trimix training and helium needed, trimix 21/35 where its oxygen and
/// narcotic depth fit the settings, else that bottom mix. Without trimix training never helium.
Gas bottomGas(const OnboardingAnswers& answers, double depthM, const PlanSettings& settings,
              const DiveEnvironment& env);
/// Nothing without a known main cylinder (or, for "ccr", a sample diluent). With a mode, the
/// open-circuit bottom cylinders carry the trained gas for that mode's first dive depth.
std::optional<EquipmentKit> kit(const OnboardingAnswers& answers, std::string_view name,
                                std::optional<ProvMode> mode = std::nullopt);
/// Default rates, or the diver's own within 5 to 60 L/min; nothing otherwise.
std::optional<std::pair<double, double>> sac(const OnboardingAnswers& answers);

} // namespace OnboardingSeed

namespace CylinderLabels {

/// The cylinder's gas and set, as every output of a plan names it.
std::string label(const Cylinder& cylinder);
/// `label` per cylinder (a rebreather's diluent named as such), repeated texts numbered.
std::vector<std::string> names(const std::vector<Cylinder>& cylinders, bool ccr);
/// Names keyed by guided cylinder id, with a rebreather's loop oxygen under "#-1".
std::map<std::string, std::string, std::less<>> of(const ModeTree& tree, const PlanInput& input);

} // namespace CylinderLabels

} // namespace ostrakel
