// What the planner assumes about the loop's oxygen on a rebreather's descent, in words.
#pragma once

#include "ostrakel/text/text_id.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

struct PlanInput;
struct PlanSettings;
class DiveEnvironment;

/// Catalogue texts of the descent assumption.
namespace CcrDescentText {
inline constexpr TextId wordsBottom{2686};  ///< {0} setpoint
inline constexpr TextId wordsClamp{2687};   ///< {0} setpoint, {1} depth text, {2} ppO2
inline constexpr TextId shortBottom{2688};  ///< {0} setpoint
inline constexpr TextId shortClamp{2689};   ///< {0} setpoint, {1} depth text
inline constexpr TextId shortByDepth{2690}; ///< {0} setpoint, {1} switch depth text, {2} setpoint
} // namespace CcrDescentText

namespace CcrDescent {

/// Pressures in bar, depths in metres. A setpoint cannot be held shallower than its clamp
/// depth, where even pure oxygen stays below it.
struct Assumption {
    double setpoint; ///< flown from the surface
    bool byDepth;    ///< the setpoint changes at `switchDepthM`
    std::optional<double> switchDepthM;
    std::optional<double> thenSetpoint;
    double clampDepthM; ///< 0 when `setpoint` is reachable at the surface
    double surfacePpO2; ///< the lower of `oxygenAtSurface` and `setpoint`
    std::optional<double> thenClampDepthM;
    double oxygenAtSurface; ///< pure oxygen at the surface, less water vapour

    bool clamped() const { return clampDepthM > 1e-6; }

    friend bool operator==(const Assumption&, const Assumption&) = default;
};

/// The assumption of a closed-circuit plan; nothing for open circuit.
std::optional<Assumption> of(const PlanSettings& settings, const DiveEnvironment& env);
std::optional<Assumption> of(const PlanInput& input);

/// A depth in whole display units, rounded up (1e-9 tolerance).
std::int64_t depthUp(double depthM);
/// `depthUp`, a blank and the depth unit.
std::string depthUpText(double depthM);

/// Zero to three sentences: the setpoint flown, and where each setpoint cannot be reached.
std::vector<std::string> words(const Assumption& assumption);
/// One line for slates and editors.
std::string shortText(const Assumption& assumption);

} // namespace CcrDescent

} // namespace ostrakel
