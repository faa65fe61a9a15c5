// How far each rebreather supply lasts along a cave line, and the one turn they set.
#pragma once

#include "ostrakel/caveroute/vizu_ccr_turn.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/text/text_id.hpp"

#include <optional>
#include <vector>

namespace ostrakel {
struct Cylinder;
struct PlanInput;
struct VizuPlan;
} // namespace ostrakel

namespace ostrakel::Vizu {

/// How far along the line one loop supply lasts at its planned share.
struct CcrSupply {
    CcrLimit kind = CcrLimit::scrubber;
    double distanceM = 0; ///< +∞ for a diluent share the search window cannot use up
    bool reaches = false; ///< lasts beyond the inbound arrival at the last point
    std::optional<double> minutes{};

    bool operator==(const CcrSupply&) const = default;
};

/// The supply's name as the turn line and the verdict say it.
TextId ccrLimitName(CcrLimit limit);

/// The loop's diluent: the plan's enabled back cylinder; nothing without one.
const Cylinder* ccrDiluent(const PlanInput& input, const VizuPlan& cave);

/// Scrubber, oxygen and diluent, in that order; `scrubberMin` is the scrubber's whole time.
/// Empty off the rebreather mode, without a cave plan or without result points.
std::vector<CcrSupply> ccrSupplies(const PlanInput& input, const VizuResult& result,
                                   double scrubberMin);

/// Where a rebreather plan turns: the nearest of the bailout reach of the plan's bailout mode
/// and the supplies of `ccrSupplies`, ties going to the first of that order, when it comes short
/// of the target; else the target, naming the nearest finite limit. Nothing off the rebreather
/// mode or without result points.
std::optional<CcrTurn> ccrTurn(const PlanInput& input, const VizuResult& result,
                               double scrubberMin);

} // namespace ostrakel::Vizu
