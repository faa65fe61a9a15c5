// Catalogue texts of the decompression planner's failures, warnings and gas names.
#pragma once

#include "ostrakel/model/plan_warning.hpp"
#include "ostrakel/text/text_arg.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <cstdint>
#include <limits>

/// Placeholders in order; "whole" numbers are integers (rounded or truncated as the caller
/// says). A depth, pressure or cylinder is a kept figure with its unit, written as the tables
/// write it in the units of the moment; the texts name no unit of their own, so no rewriting
/// converts a figure a second time. The earlier texts that named metres stay in the catalogue
/// for warnings kept by older versions.
namespace ostrakel::PlannerText {

inline constexpr TextId air{95};             ///< the name of air in warnings
inline constexpr TextId oxygenCylinder{142}; ///< the rebreather's oxygen cylinder

// Failures of a run.
inline constexpr TextId cancelled{311};
inline constexpr TextId nothingToPlan{312}; ///< no cylinders, no levels or a bad cylinder index
inline constexpr TextId levelAscentBlocked{313};
/// {0} level depth; {1} level minutes, whole.
inline constexpr TextId travelLongerThanLevel{22700};
inline constexpr TextId invalidResult{315};

// Row checks of a run.
/// {0} gas; {1} density text; {2} depth.
inline constexpr TextId densityHigh{22701};
/// {0} gas; {1} narcotic depth; {2} limit.
inline constexpr TextId endHigh{22702};
/// {0} gas.
inline constexpr TextId hypoxicRow{318};
/// {0} CNS percent.
inline constexpr TextId cnsCritical{319};
inline constexpr TextId cnsHigh{320};
/// {0} OTU, whole.
inline constexpr TextId otuHigh{321};

// Bailout and ascent.
/// {0} depth; {1} deepest switch depth.
inline constexpr TextId bailoutGasTooShallow{22703};
inline constexpr TextId noBailoutGas{323};
inline constexpr TextId stopTimeTooLong{324};
inline constexpr TextId vpmNotSettled{325};
/// {0} old gas; {1} new gas; {2} depth; {3} nitrogen rise %; {4} helium fall %.
inline constexpr TextId switchCounterDiffusion{22704};
/// {0} new gas; {1} depth; {2} ppO2 with two decimals.
inline constexpr TextId switchPpO2High{22705};

// Bottom checks.
/// {0} gas; {1} depth; {2} ppO2 with two decimals; {3} limit with one decimal.
inline constexpr TextId bottomPpO2High{22706};
/// {0} gas; {1} surface ppO2 with two decimals; {2} depth text where it reaches 0.18 bar.
inline constexpr TextId hypoxicBottomGas{329};
/// {0} gas; {1} depth; {2} narcotic depth; {3} limit.
inline constexpr TextId bottomEndHigh{22707};
inline constexpr TextId noOpenCircuitBailout{331};
/// {0} setpoint with one decimal; {1} depth.
inline constexpr TextId setpointUnreachable{22708};
/// {0} the deepest stop breathed on the ascent's low setpoint, with its unit; {1} that setpoint
/// with one decimal.
inline constexpr TextId stopsOnLowSetpoint{29100};
/// {0} the setpoint with one decimal; {1} the deepest stop where it cannot be held, with its
/// unit; {2} the oxygen the loop holds there, two decimals.
inline constexpr TextId setpointNotHeldAtStops{29560};
/// {0} gas; {1} depth; {2} density text.
inline constexpr TextId bottomDensityLimit{22709};
inline constexpr TextId bottomDensityHigh{22710};

// Gas use.
/// {0} pressure used, as the gas texts write a need; {1} cylinder fill; {2} cylinder size at
/// that fill.
inline constexpr TextId rebreatherOxygenShort{22711};
/// {0} gas name.
inline constexpr TextId diluentLabel{336};

// Semi-closed loop rows.
/// {0} supply gas; {1} loop ppO2 with two decimals; {2} depth text.
inline constexpr TextId scrLoopHypoxic{1235};
/// {0} supply gas; {1} narcotic depth text; {2} limit depth text.
inline constexpr TextId scrLoopEndHigh{1236};

/// A whole number for a text, rounded halves away from zero; 0 when not representable.
inline std::int64_t rounded(double value) {
    return roundedInt64(value).value_or(0);
}

/// A depth as a kept figure with its unit: a 70 ft stop reads 70 ft, as in the tables, never
/// 21 m made 69 ft.
inline WarningArg depthArg(double metres) {
    return WarningArg::measure(metres, UnitQuantity::depth);
}

/// A whole number for a text with the fraction dropped (NaN: 0).
inline std::int64_t truncated(double value) {
    return clampedInt64(value, std::numeric_limits<std::int64_t>::min(),
                        std::numeric_limits<std::int64_t>::max(), 0);
}

} // namespace ostrakel::PlannerText
