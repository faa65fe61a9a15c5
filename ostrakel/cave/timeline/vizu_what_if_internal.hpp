// The row builders of the what-if table, open to its tests.
#pragma once

#include "ostrakel/cave/timeline/vizu_what_if.hpp"

#include <set>

namespace ostrakel {

class VizuTrack;
struct VizuPlan;

namespace VizuWhatIf::detail {

using Dangers = std::set<std::string>;

/// The row of one engine result computed from `input` (a variant, or the plan itself).
Row planned(Kind kind, std::string label, const PlanInput& input, const Vizu::VizuResult* result,
            const std::optional<std::vector<TeamMember>>& team, const Dangers* dangers);
/// A row following the gated verdict of its checked result: a danger warning of that result
/// makes it red, as it makes the plan red.
Row shownBase(Row row, const Vizu::VizuResult& result);
/// `row` with at least the level of `base`, the plan's reason added when that raised it.
Row notBetterThan(Row row, const Row& base);
/// `row` of the gradient factor variant with the reasons it turns nearer or ends with less
/// back gas than `base`: a deco gas breathed for less of the way out than in `plan`, a safety
/// stop that the decompression of `plan` leaves out, on the dive or in its rock-bottom case.
Row withLessDecoReasons(Row row, const Row& base, const Vizu::VizuResult& plan,
                        const Vizu::VizuResult& variant);
/// Level weight for "better" and "worse": green, then yellow and unknown, then red.
int weight(VizuVerdict::Level level);
std::string gasReason(const PlanInput& input, const Vizu::VizuResult& result,
                      const VizuTrack* track, VizuVerdict::Level level);
std::string withDanger(std::string reason, const std::optional<std::string>& danger,
                       VizuVerdict::Level level);

/// A row's distance and what it measures.
struct Turn {
    double distanceM = 0;
    Reach reach = Reach::turn;
    bool atEntry = false; ///< the plan is red from the entry, where it turns
};
/// The distance the headline names for a result: the nearest of the turn before the target,
/// the red start and the target; on a through-trip the point of no return, else how far
/// turning back holds.
Turn baseTurn(const VizuPlan& cave, const Vizu::VizuResult& result);
/// Indices of the stages dropped at a point of the line other than the entry.
std::vector<std::int64_t> lostStages(const VizuPlan& cave);
std::vector<Row> lostRows(const PlanInput& input, const VizuPlan& cave,
                          const Vizu::VizuResult& result);
Row emergency(const PlanInput& input, const VizuPlan& cave, const Vizu::VizuResult& result);

/// Marks the worst of two or more lost-stage rows.
void markWorst(std::vector<Row>& rows);

} // namespace VizuWhatIf::detail

} // namespace ostrakel
