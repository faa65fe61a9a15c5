// The compared results of a cave plan, from the full cave calculation.
#include "ostrakel/help/help_impact_internal.hpp"

#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/timeline/vizu_full_engine.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/deco/vizu_ccr_checks.hpp"

#include <algorithm>

namespace ostrakel::HelpImpact::detail {

Metrics vizuMetrics(const PlanInput& input) {
    using Level = VizuVerdict::Level;
    PlanInput copy = input;
    copy.vizu.mutate().atlasRoute.reset();
    const PlanInput prepared = Vizu::compiledLevels(copy);

    Vizu::CalcOptions options;
    options.checks = false;
    options.rockBottom = true;
    options.ndl = true;
    // The plan's own notices, its assumed depths and its team are taken as a calculation does,
    // with its seams: without the rock-bottom search or the scooter analysis the plan and each
    // variant would be judged more kindly than the headline judges the plan.
    const Vizu::VizuResult result = Vizu::plan(prepared, options, VizuFullEngine::hooks());
    if (result.error) {
        return Metrics{.level = Level::red, .error = result.error};
    }
    const double fallback =
        prepared.vizu->points.empty() ? 0 : prepared.vizu->points.back().distanceM;
    Metrics m;
    m.runtimeMin = result.plan.runtimeMin;
    m.decoMin = result.plan.decoTimeMin;
    m.cnsPct = result.plan.cns;

    if (prepared.settings.mode == BreathingMode::ccr) {
        auto team = Vizu::planTeam(prepared);
        if (!team) {
            team = Vizu::defaultTeam(prepared);
        }
        const auto range =
            Vizu::bailoutRange(prepared, *team, prepared.vizu->bailout.effectiveMode());
        m.turnM = range && !range->reachesTarget ? range->distanceM : fallback;
        m.level = !range ? Level::unknown : range->reachesTarget ? Level::green : Level::red;
        return m;
    }

    const auto track = VizuTrack::of(result);
    if (result.through) {
        m.turnM = result.through->pnrM.value_or(result.through->lengthM);
    } else {
        double turn = fallback;
        if (result.turn && result.turn->beforeTarget && result.turn->maxPenetrationM > 0) {
            turn = std::min(turn, result.turn->maxPenetrationM);
        }
        if (track) {
            if (const auto red = track->redFromM()) {
                turn = std::min(turn, *red);
            }
        }
        m.turnM = turn;
    }
    // A plan red from the entry has no turn to move: its red start would read as a turn at 0.
    if (track && VizuVerdict::redFromEntry(*track)) {
        m.redFromEntry = true;
        m.turnM.reset();
    }
    if (track) {
        const auto end = track->backEndBar();
        const auto reserve = track->backReserveBar();
        if (end && reserve) {
            m.marginBar = *end - *reserve;
        }
        m.backExitBar = track->backExitBar();
        m.level = VizuVerdict::level(*track);
    } else {
        m.level = Level::unknown;
    }
    return m;
}

} // namespace ostrakel::HelpImpact::detail
