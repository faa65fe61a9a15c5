// Catalogue texts of the wet notes, their totals and the slate that shares them.
#pragma once

#include "ostrakel/text/text_id.hpp"

namespace ostrakel {

/// Catalogue texts of the wet notes and the totals.
namespace WetNotesText {
inline constexpr TextId descent{44};
inline constexpr TextId ascent{46};
inline constexpr TextId loopSwitch{219};
inline constexpr TextId failed{292}; ///< {0} error text
/// Label the cylinders follow directly; also the prefix of the slate's grouped gas use.
inline constexpr TextId cylinders{293};
/// {0} gas, {1} the set's name, {2} the fill with its unit.
inline constexpr TextId cylinder{12651};
inline constexpr TextId cylinderOff{295};
inline constexpr TextId environment{298}; ///< {0} altitude with its unit, {1} density
/// The step list's header, {0} the depth unit: times to the minute or to the second.
inline constexpr TextId header{28161};
inline constexpr TextId headerHolds{28160};
inline constexpr TextId level{300};
inline constexpr TextId gasSwitch{301};
inline constexpr TextId stop{302};
inline constexpr TextId airBreak{303};
/// {0} run time, {1} decompression, {2} stops, {3} CNS %, {4} OTU.
inline constexpr TextId totals{304};
inline constexpr TextId diluent{31340}; ///< {0} the volume with its unit
inline constexpr TextId safetyStop{385};
inline constexpr TextId suit{541};           ///< {0} suit, {1} weights kg
inline constexpr TextId suitImperial{12652}; ///< {0} suit, {1} weights lb
inline constexpr TextId suitOnly{25800};     ///< {0} suit, no weights set
inline constexpr TextId check{832};
} // namespace WetNotesText

} // namespace ostrakel
