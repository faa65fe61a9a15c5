// Rebreather bailout scenarios of a plan: the check, the scenario plans, their sentence, litres.
#pragma once

#include "ostrakel/deco/ccr_text.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/text_id.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace ostrakel {

struct PlanResult;

/// Catalogue texts of the bailout settings and the scenario sentence.
namespace BailoutText {
inline constexpr TextId rateInvalid{283};    ///< bailout breathing rate out of range, as kept
inline constexpr TextId delayInvalid{284};   ///< bailout delay out of range, as kept
inline constexpr TextId rateRange{22450};    ///< {0}, {1}: the bailout rate's bounds
inline constexpr TextId delayRange{22451};   ///< {0}, {1}: the bailout delay's bounds
inline constexpr TextId levelMissing{285};   ///< no level to bail out at
inline constexpr TextId minutesInvalid{286}; ///< bailout minute outside the level's stay
inline constexpr TextId lostCylinder{287};   ///< lost cylinder is no deco or bailout cylinder
inline constexpr TextId noLevels{288};       ///< description of a plan without levels
inline constexpr TextId atLevelEnd{290};     ///< the moment: at the end of the level
/// {0} level depth with its unit; {1} moment text; {2} delay clock.
inline constexpr TextId atLevel{291};
inline constexpr TextId afterPrefix{387}; ///< before the minutes of the moment
inline constexpr TextId afterSuffix{388}; ///< after them
} // namespace BailoutText

/// A scenario plan: the levels from `ocFrom` on are dived on open-circuit bailout.
struct BailoutScenario {
    PlanInput input;
    std::int64_t ocFrom = 0;

    friend bool operator==(const BailoutScenario&, const BailoutScenario&) = default;
};

/// Minutes of travel into level `index` (a valid index) from the level before it, or from the
/// surface for the first: down (or level) at the descent rate, up at the ascent rate.
double travelMinutes(const PlanInput& plan, std::size_t index);

/// The first problem of the bailout settings as a catalogue text; nothing when usable.
std::optional<std::string> bailoutScenarioError(const PlanInput& plan);

/// The plan cut at the bailout point of a level scenario (the lost cylinder disabled); a level
/// index outside the levels gives the plan unchanged.
PlanInput bailoutInput(const PlanInput& plan);

/// Run time of the turn point: half the level minutes, whole minutes down; 0 without levels.
double turnPointMinutes(const PlanInput& plan);

/// The way in to the turn point and the way back over the same depths, the way back on
/// bailout. Without levels: the plan unchanged, `ocFrom` 0.
BailoutScenario turnPointBailout(const PlanInput& plan);

/// The whole plan followed by the way back over every level, the way back on bailout. Without
/// levels: the plan unchanged, `ocFrom` 0.
BailoutScenario retraceBailout(const PlanInput& plan);

/// Where and when the loop fails in the scenario the settings ask for.
struct BailoutPoint {
    double depthM = 0;
    double runtimeMin = 0; ///< into the dive, as the planner ends the levels before it
    friend bool operator==(const BailoutPoint&, const BailoutPoint&) = default;
};

/// The point `bailoutDescription` names: the turn point, the chosen moment of a level, else the
/// end of the level (for an exit mode the end of the bottom time). Nothing without a level.
std::optional<BailoutPoint> bailoutPoint(const PlanInput& plan);

/// One sentence that says where and when the diver bails out. On a cave line it is the case the
/// line's check judges worst.
std::string bailoutDescription(const PlanInput& plan);
/// The same sentence for `bailout`, the plan's bailout result: on a cave line read from its
/// schedule, so that the sentence and the table name one case.
std::string bailoutDescription(const PlanInput& plan, const PlanResult& bailout);

/// Litres of the result's gas use drawn from the plan's bailout and deco cylinders.
double bailoutGasLitres(const PlanInput& plan, const PlanResult& result);

} // namespace ostrakel
