// The whole recreational series calculated at once, away from the screens.
#pragma once

#include "trevanor/state/rec_state.hpp"

#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/text/units.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace trevanor {

/// Per dive (each list as long as the series) and the two no-stop tables.
struct RecOutput {
    std::vector<ostrakel::PlanResult> results;
    std::vector<std::int64_t> ndls;                        ///< 0 for a failed dive
    std::vector<std::optional<std::int64_t>> minIntervals; ///< none for the first dive
    std::vector<std::optional<std::int64_t>> gasMax;
    std::map<std::string, std::int64_t, std::less<>> table;     ///< for a first dive
    std::map<std::string, std::int64_t, std::less<>> nextTable; ///< after the series
    std::vector<double> tableDepthsM; ///< the rows both tables were worked out for
};

/// The rows of the no-stop tables, in metres: whole metres, or whole feet in imperial, so that
/// every row is a round depth in the diver's units and its limit is the limit of that depth.
std::vector<double> recTableDepths(ostrakel::UnitSystem units);

/// The bottom minutes the gas allows within the no-stop limit of a planned dive; none when not
/// worked out. Given by the caller so that the calculation stays a function of its inputs.
using RecGasMax = std::function<std::optional<std::int64_t>(const ostrakel::PlanInput& input,
                                                            std::int64_t ndl, bool bottomBasis)>;

/// Plans every dive in order, each after the one before; once a dive fails, every later dive
/// repeats that failure with a no-stop limit of 0. Polls the calling thread's cancellation
/// token between dives and tables. The tables take the rows of `units`.
RecOutput calculateRec(const RecState& state, const RecGasMax& gasMax, ostrakel::UnitSystem units);

} // namespace trevanor
