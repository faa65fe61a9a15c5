// The question about a plan's water and altitude in the open-water flow.
#pragma once

#include <optional>
#include <string>

namespace ostrakel {

struct PlanInput;
struct PlanDefaults;

namespace OwEnv181 {

/// The question is open: the open-water interface is on (`openWaterUi`), the plan has no cave
/// part and its environment is not stated yet.
bool asks(const PlanInput& input, bool openWaterUi);
/// Where the shown density comes from: the diver's profile when the plan states a valid
/// density and the defaults carry one, else the standard.
std::string sourceKey(const PlanInput& input, const PlanDefaults& defaults);
/// The question with the plan's density, altitude and the density's source.
std::string askText(const PlanInput& input, const PlanDefaults& defaults);
/// The plan with the chosen density (rounded to three decimals, clamped to 1.0 … 1.05, the
/// water type following it; a non-finite density removes the stated one) and the question
/// closed.
PlanInput choose(const PlanInput& input, double density);
/// The plan with the question closed, water and altitude unchanged.
PlanInput accept(const PlanInput& input);
/// The plan at `metres` of altitude; nothing outside −500 … 6000 m or not finite.
std::optional<PlanInput> setAltitude(const PlanInput& input, double metres);

} // namespace OwEnv181

} // namespace ostrakel
