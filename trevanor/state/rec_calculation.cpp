// The whole recreational series calculated at once, away from the screens.
#include "trevanor/state/rec_calculation.hpp"

#include "ostrakel/deco/planner.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/rec_basis.hpp"
#include "ostrakel/deco/repetitive.hpp"
#include "ostrakel/util/cancellation.hpp"

#include <array>
#include <cmath>

namespace trevanor {

namespace {

/// 30 to 130 ft: the metric rows' span (9 to 40 m) in round tens of feet.
constexpr std::array<double, 11> feetRows{30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130};

} // namespace

// Metric rows are copied from the library's own table depths. Imperial rows start as round feet
// and are converted, so the 60 ft row comes back as about 18.3 m and callers get metres either
// way.
std::vector<double> recTableDepths(ostrakel::UnitSystem units) {
    switch (units) {
    case ostrakel::UnitSystem::metric:
        return {ostrakel::Repetitive::tableDepths.begin(), ostrakel::Repetitive::tableDepths.end()};
    case ostrakel::UnitSystem::imperial: {
        std::vector<double> out;
        out.reserve(feetRows.size());
        for (const double feet : feetRows) {
            out.push_back(ostrakel::Units::metricFromDisplay(feet, ostrakel::UnitQuantity::depth,
                                                             ostrakel::UnitSystem::imperial));
        }
        return out;
    }
    }
    return {};
}

// Plans the dives front to back, with `previous` holding what each dive leaves for the next. Every
// pass adds one entry to each of the four per-dive lists, on the failure path too, so one index
// means the same dive in all of them. An empty series still gets its first-dive table.
RecOutput calculateRec(const RecState& state, const RecGasMax& gasMax, ostrakel::UnitSystem units) {
    const auto token = ostrakel::CancellationToken::current();
    const auto settings = recSettings(state);
    const auto env = state.env();
    const ostrakel::Gas gas(static_cast<double>(state.gasO2) / 100.0, 0.0);
    const bool bottomBasis = ostrakel::RecBasis::isBottom(state.timeBasis, state.descentRate);

    RecOutput out;
    std::optional<ostrakel::PreviousDive> previous;
    for (std::size_t i = 0; i < state.dives.size(); ++i) {
        token.throwIfCancelled();
        const RecDive& dive = state.dives[i];
        // Looking at the last result is enough: the copy pushed here carries the error on, so when
        // dive 2 of 4 fails, dives 3 and 4 both come this way.
        if (!out.results.empty() && out.results.back().error) {
            out.results.push_back(out.results.back());
            out.ndls.push_back(0);
            out.minIntervals.emplace_back();
            out.gasMax.emplace_back();
            continue;
        }
        // The interval search takes the typed time: it asks when this dive, as the diver
        // means it, fits within its limit.
        out.minIntervals.push_back(
            i == 0 ? std::nullopt
                   : ostrakel::Repetitive::minimumSurfaceInterval(
                         out.results.back(), dive.depthM, dive.durationMin, gas, settings, env));
        const auto input = recPlanInput(state, i, previous);
        out.results.push_back(ostrakel::Planning::plan(input));
        const auto& result = out.results.back();
        std::int64_t ndl = 0;
        if (!result.error) {
            ndl = ostrakel::Trevanorner::ndl(dive.depthM, gas, settings, env, previous).value_or(0);
        }
        out.ndls.push_back(ndl);
        // An empty `gasMax` tests false here; calling it would throw `std::bad_function_call`.
        out.gasMax.push_back(!result.error && ndl >= 1 && gasMax ? gasMax(input, ndl, bottomBasis)
                                                                 : std::nullopt);
        // The interval is stored on the dive it precedes, so the carry-over from dive i reads dive
        // i + 1. The last dive takes 0, which no further pass uses.
        const double nextInterval =
            i + 1 < state.dives.size() ? state.dives[i + 1].surfaceIntervalMin : 0.0;
        previous = ostrakel::Repetitive::carryOver(result, nextInterval);
    }

    token.throwIfCancelled();
    out.tableDepthsM = recTableDepths(units);
    out.table = ostrakel::Repetitive::ndlTable(settings, env, std::nullopt, out.tableDepthsM,
                                               ostrakel::Repetitive::tableGases)
                    .minutes;
    if (!out.results.empty() && !out.results.back().error) {
        // NaN or a negative interval counts as 0, so -5 gives the table for diving again at once.
        const double interval = std::isnan(state.nextIntervalMin) || state.nextIntervalMin < 0
                                    ? 0.0
                                    : state.nextIntervalMin;
        if (auto after = ostrakel::Repetitive::carryOver(out.results.back(), interval)) {
            token.throwIfCancelled();
            out.nextTable = ostrakel::Repetitive::ndlTable(settings, env, after, out.tableDepthsM,
                                                           ostrakel::Repetitive::tableGases)
                                .minutes;
        }
    }
    // A run cancelled during the last table throws here rather than return its output.
    token.throwIfCancelled();
    return out;
}

} // namespace trevanor
