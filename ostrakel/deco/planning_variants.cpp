// Variants of one plan: the same dive under several models, and its contingency table.
#include "ostrakel/deco/planning_variants.hpp"

#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/planning_bailout.hpp"
#include "ostrakel/deco/planning_variants_internal.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/parallel_for.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel {

namespace {

PlanResult planVariant(const PlanInput& variant, bool emergency) {
    if (!emergency) {
        return Planning::plan(variant);
    }
    if (auto result = Planning::bailout(variant, false)) {
        return std::move(*result);
    }
    return Planning::failure(variant, I18n::text(Planning::VariantText::noBailoutPlan));
}

bool gasSuffices(const PlanResult& result) {
    return !result.error && !result.gasUsage.empty() &&
           std::all_of(result.gasUsage.begin(), result.gasUsage.end(),
                       [](const GasUsage& usage) { return usage.sufficient; }) &&
           std::none_of(result.warnings.begin(), result.warnings.end(),
                        [](const PlanWarning& warning) {
                            return warning.severity == WarningSeverity::danger;
                        });
}

} // namespace

namespace detail {

std::vector<PlanResult> compare(const PlanInput& input, const std::vector<DecoModel>& models,
                                bool emergency, std::size_t maxThreads) {
    std::vector<std::optional<PlanResult>> slots(models.size());
    parallelFor(models.size(), maxThreads, [&](std::size_t i) {
        PlanInput variant = input;
        variant.settings.model = models[i];
        slots[i].emplace(planVariant(variant, emergency));
    });
    std::vector<PlanResult> results;
    results.reserve(slots.size());
    for (auto& slot : slots) {
        results.push_back(std::move(*slot));
    }
    return results;
}

std::vector<Planning::Contingency> contingencies(const PlanInput& input,
                                                 const std::vector<double>& depthDeltas,
                                                 const std::vector<double>& timeDeltas,
                                                 bool emergency, std::size_t maxThreads) {
    if (input.levels.empty() || depthDeltas.empty() || timeDeltas.empty()) {
        return {};
    }
    const std::int64_t reserve = Planning::reserveLevel(input);
    const auto index = static_cast<std::size_t>(reserve);
    const double reserveDepth = input.levels[index].depthM;

    std::vector<Planning::Contingency> rows(depthDeltas.size() * timeDeltas.size());
    parallelFor(rows.size(), maxThreads, [&](std::size_t row) {
        const double depthDelta = depthDeltas[row / timeDeltas.size()];
        const double timeDelta = timeDeltas[row % timeDeltas.size()];
        // The deeper copy keeps the level's time at depth (and a cave leg its swim along the
        // line), so the time delta lands on the stay alone.
        PlanInput variant = input.withDepth(reserveDepth + depthDelta, reserve);
        variant.levels[index].durationMin += timeDelta;
        const PlanResult result = planVariant(variant, emergency);
        rows[row] = Planning::Contingency{.depthDelta = depthDelta,
                                          .timeDelta = timeDelta,
                                          .runtimeMin = result.runtimeMin,
                                          .decoTimeMin = result.decoTimeMin,
                                          .stopTimeMin = result.stopTimeMin,
                                          .error = result.error,
                                          .gasOK = gasSuffices(result)};
    });
    return rows;
}

} // namespace detail

namespace Planning {

std::vector<PlanResult> compare(const PlanInput& input, const std::vector<DecoModel>& models,
                                bool emergency) {
    return detail::compare(input, models, emergency, detail::variantThreads);
}

std::vector<Contingency> contingencies(const PlanInput& input,
                                       const std::vector<double>& depthDeltas,
                                       const std::vector<double>& timeDeltas, bool emergency) {
    return detail::contingencies(input, depthDeltas, timeDeltas, emergency, detail::variantThreads);
}

std::int64_t reserveLevel(const PlanInput& input) {
    const auto& levels = input.levels;
    if (levels.empty()) {
        return -1;
    }
    if (!input.vizu) {
        return static_cast<std::int64_t>(levels.size()) - 1;
    }
    // The first deepest level; a depth that is not a number never counts as deepest.
    std::size_t deepest = 0;
    for (std::size_t i = 1; i < levels.size(); ++i) {
        if (levels[i].depthM > levels[deepest].depthM ||
            (std::isnan(levels[deepest].depthM) && !std::isnan(levels[i].depthM))) {
            deepest = i;
        }
    }
    return static_cast<std::int64_t>(deepest);
}

} // namespace Planning

} // namespace ostrakel

std::size_t std::hash<ostrakel::Planning::Contingency>::operator()(
    const ostrakel::Planning::Contingency& row) const noexcept {
    using ostrakel::hashCombine;
    using ostrakel::hashDouble;
    std::size_t seed = 0;
    hashCombine(seed, hashDouble(row.depthDelta));
    hashCombine(seed, hashDouble(row.timeDelta));
    hashCombine(seed, hashDouble(row.runtimeMin));
    hashCombine(seed, hashDouble(row.decoTimeMin));
    hashCombine(seed, hashDouble(row.stopTimeMin));
    ostrakel::hashOptional(seed, row.error);
    hashCombine(seed, row.gasOK ? 1u : 0u);
    return seed;
}
