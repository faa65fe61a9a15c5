// What a diver's certification allows in gases.
#include "ostrakel/gas/cert_limits.hpp"

#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/plan_settings.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrakel::CertLimits {

namespace {

/// floor(x × 100 + 1e-9); not a number gives 0.
std::int64_t wholeO2Percent(double fraction) {
    return clampedInt64(std::floor(fraction * 100 + 1e-9), std::numeric_limits<std::int64_t>::min(),
                        std::numeric_limits<std::int64_t>::max(), 0);
}

double fractionOf(std::int64_t percent) {
    return percent == 21 ? 0.21 : static_cast<double>(percent) / 100.0;
}

int rank(const Gas& gas) {
    if (std::abs(gas.fO2 - 0.5) <= 0.005 && gas.fHe <= 0) {
        return 0;
    }
    if (gas.fO2 > 0.99) {
        return 1;
    }
    return 2;
}

} // namespace

double maxNitroxDepth(const PlanSettings& settings, const DiveEnvironment& env,
                      const GasCapabilities& caps) {
    const std::int64_t certified = wholeO2Percent(caps.maxOxygenFraction);
    double best = 0;
    for (int d = 1; d <= 200; ++d) {
        const double pressure = env.pressureAtDepth(d);
        const std::int64_t percent = std::min(
            {certified, wholeO2Percent(settings.bottomPpO2Max / pressure), std::int64_t{40}});
        if (percent < 21) {
            break;
        }
        const double fO2 = fractionOf(percent);
        const double narcotic = settings.o2Narcotic ? 1.0 : std::max(0.0, 1.0 - fO2) / 0.79;
        if (env.depthAtPressure(narcotic * pressure) <= settings.endLimit + 1e-9) {
            best = d;
        }
    }
    if (caps.maxDepthM) {
        best = std::min(best, *caps.maxDepthM);
    }
    return best;
}

std::vector<DecoGasEntry> decoGases(const std::vector<DecoGasEntry>& gases,
                                    const GasCapabilities& caps, bool heliumForced) {
    std::vector<DecoGasEntry> kept;
    for (const DecoGasEntry& entry : gases) {
        const bool helium = caps.trimix || heliumForced || entry.gas.fHe <= 0;
        if (helium && entry.gas.fO2 <= caps.maxOxygenFraction + 1e-9) {
            kept.push_back(entry);
        }
    }
    if (!caps.maxDecoGases) {
        return kept;
    }
    std::vector<std::size_t> order(kept.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return rank(kept[a].gas) < rank(kept[b].gas);
    });
    const auto allowed = static_cast<std::size_t>(
        std::clamp<std::int64_t>(*caps.maxDecoGases, 0, static_cast<std::int64_t>(order.size())));
    std::vector<bool> chosen(kept.size(), false);
    for (std::size_t i = 0; i < allowed; ++i) {
        chosen[order[i]] = true;
    }
    std::vector<DecoGasEntry> result;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (chosen[i]) {
            result.push_back(kept[i]);
        }
    }
    return result;
}

std::optional<Gas> nitrox(double depth, double ppO2, const DiveEnvironment& env, double maxO2,
                          std::int64_t capPercent) {
    const std::int64_t percent = std::min(
        {capPercent, wholeO2Percent(maxO2), wholeO2Percent(ppO2 / env.pressureAtDepth(depth))});
    if (percent < 21) {
        return std::nullopt;
    }
    return Gas(fractionOf(percent), 0.0);
}

} // namespace ostrakel::CertLimits

std::size_t std::hash<ostrakel::CertCapabilities>::operator()(
    const ostrakel::CertCapabilities& caps) const noexcept {
    std::size_t seed = 0;
    ostrakel::hashOptionalDouble(seed, caps.maxDepthM);
    ostrakel::hashCombine(seed, caps.trimix ? 1u : 0u);
    ostrakel::hashCombine(seed, ostrakel::hashDouble(caps.maxOxygenFraction));
    ostrakel::hashOptional(seed, caps.maxDecoGases);
    ostrakel::hashCombine(seed, caps.ccr ? 1u : 0u);
    return seed;
}
