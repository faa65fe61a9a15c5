// The proposed stages a plan leaves below their reserve, and the sizes on offer that keep it.
#include "ostrakel/cave/route/vizu_stage_reserve.hpp"

#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/route/vizu_stage_advisor.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/util/cancellation.hpp"
#include "ostrakel/util/text_case.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::VizuStageReserve {

namespace {

/// The cylinder identifier Apply all gives the stage of `proposal`.
std::string stageCylinderId(const VizuStageAdvisor::Proposal& proposal, const PlanInput& input) {
    // Has to arrive at the id applyAll ends up with: the old one while the cylinder to take over
    // is still in `input`, else a new one derived from that same `input`. Lower case lets
    // shortStages compare with a plain ==.
    if (proposal.replacesCylinderId && std::ranges::any_of(input.cylinders, [&](const Cylinder& c) {
            return VizuRoute::sameId(c.id, *proposal.replacesCylinderId);
        })) {
        return lowerCased(*proposal.replacesCylinderId);
    }
    return VizuStageAdvisor::newCylinderId(input, proposal.index).lowercaseText();
}

// Picks the smallest size on offer whose gas above the reserve covers what the plan breathed. With
// 900 L used, 12 L at 230 bar and a reserve of 100 bar keeps 1560 L and qualifies.
std::optional<StageSize> sizeHolding(const ShortStage& stage, const VizuPlan& vizu,
                                     const std::vector<StageSize>& sizes) {
    const GasRemaining::Row& row = stage.row;
    std::optional<StageSize> best;
    for (const StageSize& size : sizes) {
        const double reserve = vizu.stageReservePressure(size.fillBar, stage.rule, stage.fraction);
        const double keeps = size.volumeL * (size.fillBar - reserve);
        // A size must also hold more gas than the present one, so repeated calls of grow only ever
        // move upwards and run out of sizes in the end.
        if (!std::isfinite(keeps) || keeps + 1e-6 < row.usedL ||
            size.volumeL * size.fillBar <= row.volumeL * row.startBar + 1e-9) {
            continue;
        }
        if (!best || size.volumeL * size.fillBar < best->volumeL * best->fillBar) {
            best = size;
        }
    }
    return best;
}

} // namespace

// `input` is the plan before the advice was applied, as the ids are derived from it, while
// `result` is the calculated plan with the advice in it. A failed calculation yields an empty
// list.
std::vector<ShortStage> shortStages(const VizuStageAdvisor::StageAdvice& advice,
                                    const PlanInput& input, const Vizu::VizuResult& result) {
    std::vector<ShortStage> out;
    if (result.error || !result.input.vizu) {
        return out;
    }
    const auto rows = GasRemaining::rows(result.input, result.plan, GasRemaining::Scenario::plan);
    for (std::size_t i = 0; i < advice.proposals.size(); ++i) {
        const std::string id = stageCylinderId(advice.proposals[i], input);
        const auto row = std::ranges::find_if(
            rows, [&](const GasRemaining::Row& r) { return lowerCased(r.id) == id; });
        if (row != rows.end() && row->breathed && row->belowReserve() &&
            row->reserveKind == GasRemaining::ReserveKind::stage) {
            const auto& stages = result.input.vizu->stages;
            const auto stage = std::ranges::find_if(
                stages, [&](const VizuStage& st) { return lowerCased(st.cylinderId) == id; });
            // The first value is the proposal's place in the advice, which grow uses as an index,
            // so the proposals must not be reordered in between.
            out.push_back({i, *row, stage != stages.end() ? stage->rule : std::nullopt,
                           stage != stages.end() ? stage->dropFraction : std::nullopt});
        }
    }
    return out;
}

// Returns false when no short stage found a larger size, so another round would change nothing.
// Resizing keeps the drops where they are; whether the reserve now holds shows only after a new
// calculation through applied.
bool grow(VizuStageAdvisor::StageAdvice& advice, const std::vector<ShortStage>& shortOnes,
          const VizuPlan& vizu) {
    const std::vector<StageSize> sizes = vizu.stageSizes ? *vizu.stageSizes : StageSize::defaults();
    bool grown = false;
    for (const ShortStage& stage : shortOnes) {
        if (const auto size = sizeHolding(stage, vizu, sizes)) {
            auto& proposal = advice.proposals[stage.at];
            proposal = VizuStageAdvisor::resized(proposal, *size, vizu);
            grown = true;
        }
    }
    return grown;
}

Vizu::VizuResult applied(const VizuStageAdvisor::StageAdvice& advice, const PlanInput& input,
                         const std::optional<std::vector<TeamMember>>& team) {
    // Checked before the calculation starts, so a cancelled run stops here by an exception.
    CancellationToken::current().throwIfCancelled();
    Vizu::CalcOptions options;
    options.team = team;
    options.ndl = true;
    return Vizu::plan(VizuStageAdvisor::applyAll(advice, input), options);
}

} // namespace ostrakel::VizuStageReserve
