// What a diver's certification allows in gases, and an agency programme's fixed mixes.
#pragma once

#include "ostrakel/physics/gas.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace ostrakel {

class DiveEnvironment;
struct PlanSettings;

/// The gas limits of a certification. The default limits nothing. Limits of any origin (the
/// diver's certificate cards included) are passed to the gas rules in this form.
struct CertCapabilities {
    std::optional<double> maxDepthM = std::nullopt;          ///< absent: no depth limit
    bool trimix = true;                                      ///< helium-bearing gases allowed
    double maxOxygenFraction = 1.0;                          ///< in any gas
    std::optional<std::int64_t> maxDecoGases = std::nullopt; ///< absent: no limit
    bool ccr = true;                                         ///< rebreather diving allowed

    friend bool operator==(const CertCapabilities&, const CertCapabilities&) = default;
};

using GasCapabilities = CertCapabilities;

/// A decompression gas with where it is switched to.
struct DecoGasEntry {
    Gas gas;
    double switchDepthM;
    std::optional<double> switchPpO2 = std::nullopt; ///< bar

    friend bool operator==(const DecoGasEntry&, const DecoGasEntry&) = default;
};

/// The standard gases of an agency programme.
struct FixedMixes {
    std::optional<Gas> bottom = std::nullopt;
    std::optional<std::vector<DecoGasEntry>> deco = std::nullopt;

    friend bool operator==(const FixedMixes&, const FixedMixes&) = default;
};

/// Whole oxygen percentages are floor(x × 100 + 1e-9), so 0.32 gives 32.
namespace CertLimits {

/// The deepest whole metre (1 to 200) at which a nitrox within the certification (at most 40 %)
/// keeps the plan's bottom ppO2 and narcotic-depth limits, capped by the certified depth; 0 when
/// none does at 1 m.
double maxNitroxDepth(const PlanSettings& settings, const DiveEnvironment& env,
                      const GasCapabilities& caps);

/// The entries the certification allows, in list order; with `maxDecoGases` the best ranked
/// (nitrox 50, then oxygen, then the rest, each in list order) up to that count. `heliumForced`
/// keeps helium-bearing gases without trimix certification.
std::vector<DecoGasEntry> decoGases(const std::vector<DecoGasEntry>& gases,
                                    const GasCapabilities& caps, bool heliumForced);

/// The richest whole-percent nitrox for a depth (m) at a ppO2 (bar) within `maxO2` and
/// `capPercent`; nothing below 21 %.
std::optional<Gas> nitrox(double depth, double ppO2, const DiveEnvironment& env, double maxO2,
                          std::int64_t capPercent);

} // namespace CertLimits

} // namespace ostrakel

template <> struct std::hash<ostrakel::CertCapabilities> {
    std::size_t operator()(const ostrakel::CertCapabilities& caps) const noexcept;
};
