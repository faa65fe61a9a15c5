// The wet notes of a computed plan and its four total lines.
#pragma once

#include "ostrakel/text/text_id.hpp"

#include <string>
#include <vector>

namespace ostrakel {

struct PlanInput;
struct PlanResult;

namespace Vizu {
struct VizuResult;
} // namespace Vizu

/// Catalogue texts of the wet notes and the totals.
namespace WetNotesText {
inline constexpr TextId descent{44};
inline constexpr TextId ascent{46};
inline constexpr TextId loopSwitch{219};
inline constexpr TextId failed{292}; ///< {0} error text
/// Label the cylinders follow directly; also the prefix of the slate's grouped gas use.
inline constexpr TextId cylinders{293};
inline constexpr TextId cylinder{294}; ///< {0} gas, {1} litres, {2} whole bar
/// {0} gas, {1} size in cubic feet, {2} pressure, each with its unit.
inline constexpr TextId cylinderImperial{12651};
inline constexpr TextId cylinderOff{295};
inline constexpr TextId environment{298}; ///< {0} altitude in whole metres, {1} density
inline constexpr TextId header{299};
inline constexpr TextId level{300};
inline constexpr TextId gasSwitch{301};
inline constexpr TextId stop{302};
inline constexpr TextId airBreak{303};
/// {0} run time, {1} decompression, {2} stops, {3} CNS %, {4} OTU.
inline constexpr TextId totals{304};
inline constexpr TextId diluent{306}; ///< {0} litres
inline constexpr TextId safetyStop{385};
inline constexpr TextId suit{541};           ///< {0} suit, {1} weights kg
inline constexpr TextId suitImperial{12652}; ///< {0} suit, {1} weights lb
inline constexpr TextId check{832};
} // namespace WetNotesText

namespace PlanFormatter {

/// The whole plan as plain text lines joined with "\n": name and model, cylinders,
/// environment, suit, every step, totals (the cave's time lines when `cave` is given), gas
/// left, rebreather diluent and warnings. A failed plan gives its error line alone.
std::string wetNotes(const PlanInput& input, const PlanResult& result,
                     const Vizu::VizuResult* cave);

/// Bottom time with descent, decompression, stops and run time.
std::vector<std::string> totals(const PlanResult& result);
/// Run time less decompression time.
double bottomTimeMinutes(const PlanResult& result);
/// The open-water descents of the schedule; descents inside the cave do not count.
double descentMinutes(const PlanResult& result);

} // namespace PlanFormatter

} // namespace ostrakel
